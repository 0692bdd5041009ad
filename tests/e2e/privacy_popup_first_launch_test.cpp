// The game as marudo3d starts it, on a data folder of its own: the first launch shows the
// privacy popup before the first round (drawn into a real window and checked in the read-back
// picture), a click on its accept button closes it and play starts; the next launch on the
// same folder goes straight to play, and the settings screen's privacy button brings the popup
// back. Runs with SDL's offscreen driver when there is no display (CI) and under Xvfb.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/platform/native/native_plugins.h"
#include "engine/platform/player_prefs.h"
#include "engine/gfx/window/sdl_window.h"
#include "game/common/scene_name.h"
#include "plugins/privacy/privacy_popup.h"
#include "tests/e2e/game_launch.h"
#include "tests/e2e/test_window.h"
#include "tests/support/log_capture.h"

namespace {

namespace fs = std::filesystem;
using marudo::SceneName;
using plugins::PrivacyPopup;

// Launches the whole game on a private data folder and follows the consent popup through its life.
// The first test draws into a window, checks pixels of the popup, and taps through it into the
// first round. The second launches twice on one folder without a window, so that the choices
// stored by the first launch decide what the second one shows. The popup service, the native
// plugins and the application settings are shared by the process, and the fixture's destructor
// puts them back.
constexpr int kWidth = 621;
constexpr int kHeight = 1344;
// Over the play field, clear of every button of the tap-to-start screen.
constexpr engine::Vector2 kFreeSpot{310.0f, 800.0f};

using Launch = e2e::GameLaunch;

engine::Vector2 CentreOf(const engine::Component& element) { return Launch::CentreOf(element); }
// Null while no popup is open. The tests ask again after each step instead of keeping the pointer,
// because accepting closes the popup.
plugins::PrivacyPopupModal* Popup() { return PrivacyPopup::Shared()->Modal(); }

// Sums the channel differences without alpha: (50, 100, 210) against the accept button's (41, 97,
// 219) gives 9 + 3 + 9 = 21, within its limit of 30.
int Distance(engine::Color32 a, engine::Color32 b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class PrivacyPopupFirstLaunchTest : public ::testing::Test {
 protected:
  PrivacyPopupFirstLaunchTest() {
    static std::atomic<int> counter{0};
    // The process id separates programs and the counter separates tests within one. A folder left
    // by an earlier process with the same id is removed first, since stored consent in it would
    // keep the popup from showing.
    folder_ = fs::temp_directory_path() /
              ("marudo-e2e-consent-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  // The launches are locals of the tests, so they have ended before their folder is removed here.
  ~PrivacyPopupFirstLaunchTest() override {
    PrivacyPopup::Shared()->SetAutoAcceptFrames(std::nullopt);
    engine::NativePlugins::Clear();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
    engine::Application::Configure({});
  }

  std::unique_ptr<engine::SdlWindow> OpenWindow() {
    engine::SdlWindowSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.title = "privacy popup e2e test";
    std::string skipReason;
    std::unique_ptr<engine::SdlWindow> window = e2e::OpenTestWindow(settings, skipReason);
    // A missing window fails the test here; the skip in the caller then only ends the test body.
    if (!window) ADD_FAILURE() << skipReason;
    if (window) window->PumpEvents();
    return window;
  }

  testsupport::LogCapture log_;
  fs::path folder_;
};

TEST_F(PrivacyPopupFirstLaunchTest, AFreshFolderShowsThePopupBeforePlayAndAcceptingItStartsTheGame) {
  std::unique_ptr<engine::SdlWindow> window = OpenWindow();
  if (!window) GTEST_SKIP();
  // The launch gets a bare pointer to the window, which is declared first and so is destroyed
  // after it.
  Launch launch(folder_, window.get());

  ASSERT_TRUE(launch.RunUntil([] { return Popup() != nullptr; }, 30)) << "no popup at the first launch";
  launch.Frames(2);
  const engine::Rgba8Image picture = launch.FrameAndReadBack();
  const fs::path screenshot = fs::current_path() / "privacy_popup_first_launch.png";
  window->SavePng(screenshot.string());
  std::printf("privacy popup screenshot: %s\n", screenshot.c_str());

  plugins::PrivacyPopupModal& popup = *Popup();
  EXPECT_EQ(popup.texts().title, "Important Notice");
  EXPECT_EQ(popup.texts().privacyPolicyUrl, "https://studiopennow.example/privacy-policy");
  // Screen points count from the bottom, picture rows from the top.
  const auto pixel = [&](engine::Vector2 point) {
    // Turns a screen point into a picture position: in a picture 1344 rows high, y = 4 becomes row
    // 1339.
    return picture.At(static_cast<int>(point.x), picture.height - 1 - static_cast<int>(point.y));
  };
  // Both centres are copied out now, because the popup reference must not be used once the tap on
  // accept has closed it.
  const engine::Vector2 accept = CentreOf(*popup.acceptButton());
  const engine::Vector2 terms = CentreOf(*popup.termsOfServiceButton());
  EXPECT_LT(Distance(pixel(accept + engine::Vector2(-150.0f, 0.0f)), engine::Color32(41, 97, 219, 255)), 30)
      << "the accept button is drawn";
  EXPECT_LT(Distance(pixel(terms + engine::Vector2(0.0f, 40.0f)), engine::Color32(255, 255, 255, 255)), 12)
      << "the white panel is drawn above the links";
  // The limit allows for a shaded game that is not quite black: (15, 15, 15) sums to 45 and
  // passes, (20, 20, 20) reaches 60 and fails.
  EXPECT_LT(Distance(pixel({4.0f, 4.0f}), engine::Color32(0, 0, 0, 255)), 60) << "the game behind is shaded";
  EXPECT_FALSE(launch.InScene(SceneName::TapToStart)) << "the game waits behind the popup";
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);

  launch.Frames(60);
  EXPECT_NE(Popup(), nullptr) << "nothing but the player closes it";
  // The same spot starts the round further down; here the popup must neither close nor let the tap
  // through to the game.
  launch.Tap(kFreeSpot);
  EXPECT_NE(Popup(), nullptr);
  launch.Tap(accept);
  EXPECT_EQ(Popup(), nullptr);
  // The default of 0 makes a key that was never written fail the check.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("consent_status_PrivacyPolicy", 0), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("consent_status_Analytics", 0), 1);

  ASSERT_TRUE(launch.RunUntil([&] { return launch.InScene(SceneName::TapToStart); }, 600));
  launch.Frames(60);
  launch.Tap(kFreeSpot);
  EXPECT_TRUE(launch.RunUntil([&] { return launch.Playing(); }, 120)) << "the first round starts";
  // Shown still has a single entry, so starting to play did not bring up a second popup.
  EXPECT_EQ(PrivacyPopup::Shared()->Shown().size(), 1u);
}

TEST_F(PrivacyPopupFirstLaunchTest, TheNextLaunchDoesNotAskAgainAndTheSettingsPrivacyButtonShowsThePopup) {
  {
    // The bot's way through the first launch.
    PrivacyPopup::Shared()->SetAutoAcceptFrames(0);
    // The inner block ends this launch before the second one starts on the same folder.
    Launch first(folder_, nullptr);
    ASSERT_TRUE(first.RunUntil([&] { return first.InScene(SceneName::TapToStart); }, 600));
    EXPECT_EQ(PrivacyPopup::Shared()->Shown().size(), 1u);
    // Without this a popup in the second launch would be accepted at once instead of staying open.
    PrivacyPopup::Shared()->SetAutoAcceptFrames(std::nullopt);
  }
  // Drops the first launch's lines, so that the search for the consent line below covers the
  // second launch only.
  log_.Clear();
  Launch second(folder_, nullptr);
  bool popupSeen = false;
  ASSERT_TRUE(second.RunUntil(
      [&] {
        // Remembers a popup seen on any check, even if it has closed again by the time the start
        // screen is reached.
        popupSeen = popupSeen || Popup() != nullptr;
        return second.InScene(SceneName::TapToStart);
      },
      600));
  second.Frames(120);
  EXPECT_FALSE(popupSeen || Popup() != nullptr);
  // The entry from the first launch must not be counted here; the one expected at the end comes
  // from the settings button alone.
  EXPECT_TRUE(PrivacyPopup::Shared()->Shown().empty());
  EXPECT_FALSE(log_.Contains(engine::LogType::Log,
                             "ConsentService AskForConsentAsync for type PrivacyPolicy, Analytics using view "
                             "PrivacyPolicyView."));

  second.Tap(CentreOf(*second.game().screens.settingOnButton));
  // Gives the settings screen time to open before the centre of its privacy button is read and
  // tapped.
  second.Frames(30);
  second.Tap(CentreOf(*second.game().screens.privacyButton));
  ASSERT_NE(Popup(), nullptr) << "the privacy button reaches the consent dialog";
  second.Frames(5);
  second.Tap(CentreOf(*Popup()->acceptButton()));
  EXPECT_EQ(Popup(), nullptr);
  EXPECT_EQ(PrivacyPopup::Shared()->Shown().size(), 1u);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("consent_status_PrivacyPolicy", 0), 1);
}

}  // namespace
