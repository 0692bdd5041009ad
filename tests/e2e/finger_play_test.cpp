// The game played with fingers only, as on a phone: every touch is an SDL finger event pushed
// into the window's event queue and read back through the window's input source, with no
// mouse and no scripted input. The rounds are played by the bot's own strategies, whose
// presses and taps become fingers here. Covers the red-light round (hold to run) with a
// second finger put down and lifted mid-run, the tug-of-war round (tap fast), and touches that
// start on a button of the start screen.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <SDL.h>

#include "content/game_content.h"
#include "content/looks/game_shaders.h"
#include "content/main_scene.h"
#include "content/rounds/tug_of_war/tug_of_war_stage.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/vector2.h"
#include "engine/gfx/window/sdl_window.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/native/native_plugins.h"
#include "engine/render/screen.h"
#include "game/common/round_strategy.h"
#include "game/common/round_strategy_catalog.h"
#include "game/common/scene_name.h"
#include "game/common/stage_name.h"
#include "game/flow/setting_manager.h"
#include "game/flow/stage_manager.h"
#include "game/rounds/mugungwha/light_txt_progress.h"
#include "game/rounds/mugungwha/manual_panel_mugung_wha.h"
#include "game/rounds/mugungwha/mugungwha_round.h"
#include "game/rounds/mugungwha/participant_function_mugungwha.h"
#include "plugins/privacy/privacy_popup.h"
#include "tests/e2e/game_launch.h"
#include "tests/e2e/test_window.h"
#include "tests/support/log_capture.h"

namespace {

using marudo::SceneName;
using marudo::StageName;

constexpr int kWidth = 621;
constexpr int kHeight = 1344;
constexpr SDL_TouchID kTouchDevice = 1;
constexpr SDL_FingerID kFirstFinger = 101;
constexpr SDL_FingerID kSecondFinger = 102;

// A hand on the window's touch screen. Positions are screen pixels from the bottom left, as
// the game reads them; SDL wants them normalised to the window from the top left. Events go
// into SDL's queue and reach the game through the window's next event pump, exactly as a
// phone's touch screen delivers them.
class FingerHand : public marudo::BotContext {
 public:
  FingerHand(engine::SdlWindow& window, engine::Vector2 freeSpot) : window_(window), freeSpot_(freeSpot) {}

  double Now() const override { return engine::Time::realtimeSinceStartupAsDouble(); }
  engine::RandomGenerator& Random() override { return random_; }
  bool IsPressed() const override { return primaryDown_; }
  void Press() override { PressAt(freeSpot_); }
  void Release() override {
    if (!primaryDown_) return;
    primaryDown_ = false;
    Push(SDL_FINGERUP, kFirstFinger, at_);
  }
  void Tap() override { TapAt(freeSpot_); }
  void PressAt(engine::Vector2 screenPoint) override {
    if (primaryDown_) Release();
    primaryDown_ = true;
    at_ = screenPoint;
    Push(SDL_FINGERDOWN, kFirstFinger, at_);
  }
  void MoveTo(engine::Vector2 screenPoint) override {
    if (!primaryDown_) return;
    at_ = screenPoint;
    Push(SDL_FINGERMOTION, kFirstFinger, at_);
  }
  // Down now, up after the next frame, so that the game sees both.
  void TapAt(engine::Vector2 screenPoint) override {
    PressAt(screenPoint);
    liftAfterFrame_ = true;
  }

  void SecondFingerDown(engine::Vector2 screenPoint) { Push(SDL_FINGERDOWN, kSecondFinger, screenPoint); }
  void SecondFingerUp(engine::Vector2 screenPoint) { Push(SDL_FINGERUP, kSecondFinger, screenPoint); }

  // Call after every frame.
  void FrameDone() {
    if (!liftAfterFrame_) return;
    liftAfterFrame_ = false;
    Release();
  }
  int fingerEventsSent() const { return sent_; }

 private:
  void Push(Uint32 type, SDL_FingerID finger, engine::Vector2 screenPoint) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.type = type;
    event.tfinger.timestamp = SDL_GetTicks();
    event.tfinger.touchId = kTouchDevice;
    event.tfinger.fingerId = finger;
    event.tfinger.x = screenPoint.x / float(window_.drawableWidth());
    event.tfinger.y = 1.0f - screenPoint.y / float(window_.drawableHeight());
    event.tfinger.pressure = 1.0f;
    event.tfinger.windowID = SDL_GetWindowID(window_.sdlWindow());
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    ++sent_;
  }

  engine::SdlWindow& window_;
  engine::Vector2 freeSpot_;
  engine::RandomGenerator random_{3u};
  engine::Vector2 at_{};
  bool primaryDown_ = false;
  bool liftAfterFrame_ = false;
  int sent_ = 0;
};

content::MainScene TugOfWarOnly(engine::Scene& scene) {
  content::RegisterGameLooks();
  content::MainSceneOptions options;
  options.stages = {{StageName::TugOfWar, &content::BuildTugOfWarStage}};
  content::MainScene built = content::BuildMainScene(scene, options);
  built.gameManager->ValidateSceneData();
  return built;
}

class FingerPlayTest : public ::testing::Test {
 protected:
  FingerPlayTest() { plugins::PrivacyPopup::Shared()->SetAutoAcceptFrames(0); }
  ~FingerPlayTest() override {
    plugins::PrivacyPopup::Shared()->SetAutoAcceptFrames(std::nullopt);
    engine::NativePlugins::Clear();
    engine::Application::Configure({});
  }

  // False (the test skips) when no GL window can be had.
  bool Launch(const e2e::GameLaunch::Build& build = {}) {
    engine::SdlWindowSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.title = "finger play e2e test";
    window_ = e2e::OpenTestWindow(settings, skipReason_);
    if (!window_) return false;
    window_->PumpEvents();
    launch_ = std::make_unique<e2e::GameLaunch>(folder_.path(), window_.get(), build);
    // Touches do not need pictures; the window and its event queue are what counts.
    launch_->SetDrawing(false);
    hand_ = std::make_unique<FingerHand>(*window_, kFreeSpot);
    return true;
  }

  void Frame() {
    launch_->Frame();
    hand_->FrameDone();
  }
  bool RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) Frame();
    return done();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  void FingerTap(engine::Vector2 point) {
    hand_->TapAt(point);
    Frames(3);
  }
  bool InScene(SceneName scene) const { return launch_->InScene(scene); }

  // The round from its first frame to its outcome, played by the round's own bot strategy.
  SceneName PlayRound(StageName stage, const std::function<void()>& eachFrame = {}) {
    std::unique_ptr<marudo::IRoundStrategy> strategy = marudo::RoundStrategyCatalog::Create(stage);
    if (!strategy) {
      ADD_FAILURE() << "no strategy for the round";
      return SceneName::Initialize;
    }
    strategy->OnRoundStart(*hand_);
    for (int frame = 0; frame < 60 * 180; ++frame) {
      if (InScene(SceneName::LevelClear)) return SceneName::LevelClear;
      if (InScene(SceneName::Fail)) return SceneName::Fail;
      strategy->PlayFrame(*hand_);
      if (eachFrame) eachFrame();
      Frame();
    }
    return SceneName::Initialize;
  }

  static constexpr engine::Vector2 kFreeSpot{310.0f, 800.0f};

  testsupport::LogCapture log_;
  e2e::ScratchFolder folder_{"fingers"};
  std::string skipReason_;
  std::unique_ptr<engine::SdlWindow> window_;
  std::unique_ptr<e2e::GameLaunch> launch_;
  std::unique_ptr<FingerHand> hand_;
};

TEST_F(FingerPlayTest, TheRedLightRoundIsClearedWithFingersAndASecondFingerNeitherStopsNorStartsTheRun) {
  if (!Launch()) GTEST_SKIP() << skipReason_;
  ASSERT_TRUE(RunUntil([&] { return InScene(SceneName::TapToStart); }, 900));
  Frames(60);
  FingerTap(kFreeSpot);
  ASSERT_TRUE(RunUntil([&] { return InScene(SceneName::InGame_Mugungwha); }, 300)) << "a finger tap starts the round";

  auto* round = launch_->game().stageManager->GetRound<marudo::MugungwhaRound>(StageName::Mugungwha);
  ASSERT_NE(round, nullptr);
  const auto player = [&]() -> const marudo::ParticipantFunction_Mugungwha* {
    return round->nowPlayer ? round->nowPlayer->GetComponent<marudo::ParticipantFunction_Mugungwha>() : nullptr;
  };
  const auto greenLight = [&] {
    const marudo::ManualPanel_MugungWha* panel = round->ManualPanel();
    const marudo::LightTxtProgress* banner = panel != nullptr ? panel->lightTxtProgress.get() : nullptr;
    return banner != nullptr && banner->nowLightTxtProgressStatus == marudo::LightTxtProgressStatusName::GreenLight;
  };

  // Once, a second of running into a green light: a second finger comes and goes.
  enum class Second { Waiting, Down, Done } second = Second::Waiting;
  int runningFrames = 0;
  int secondFingerFrames = 0;
  bool runKeptThroughout = true;
  bool sawTwoTouches = false;
  const SceneName outcome = PlayRound(StageName::Mugungwha, [&] {
    const auto* body = player();
    const bool running = body != nullptr && body->isMoving;
    runningFrames = running && greenLight() ? runningFrames + 1 : 0;
    if (second == Second::Waiting && runningFrames > 60 && hand_->IsPressed()) {
      hand_->SecondFingerDown({120.0f, 500.0f});
      second = Second::Down;
    } else if (second == Second::Down) {
      sawTwoTouches = sawTwoTouches || engine::Input::touchCount() == 2;
      runKeptThroughout = runKeptThroughout && running;
      if (++secondFingerFrames == 20) {
        hand_->SecondFingerUp({120.0f, 500.0f});
        second = Second::Done;
      }
    }
  });
  EXPECT_EQ(second, Second::Done) << "the run lasted long enough for the second finger";
  EXPECT_TRUE(sawTwoTouches) << "both fingers were on the screen at once";
  EXPECT_TRUE(runKeptThroughout) << "the first finger still holds the run while the second comes and goes";
  EXPECT_EQ(outcome, SceneName::LevelClear) << "played with fingers alone";
  EXPECT_GT(hand_->fingerEventsSent(), 4);
}

TEST_F(FingerPlayTest, TheTugOfWarRoundIsWonByTappingFingers) {
  if (!Launch(&TugOfWarOnly)) GTEST_SKIP() << skipReason_;
  ASSERT_TRUE(RunUntil([&] { return InScene(SceneName::TapToStart); }, 900));
  Frames(60);
  FingerTap(kFreeSpot);
  ASSERT_TRUE(RunUntil([&] { return InScene(SceneName::InGame_TugOfWar); }, 300)) << "a finger tap starts the round";
  const int before = hand_->fingerEventsSent();
  EXPECT_EQ(PlayRound(StageName::TugOfWar), SceneName::LevelClear);
  EXPECT_GT(hand_->fingerEventsSent() - before, 40) << "the rope was pulled by many taps";
}

TEST_F(FingerPlayTest, ATouchThatStartsOnAButtonBelongsToTheButtonAndNeverStartsTheRound) {
  if (!Launch()) GTEST_SKIP() << skipReason_;
  ASSERT_TRUE(RunUntil([&] { return InScene(SceneName::TapToStart); }, 900));
  Frames(60);
  const content::MainScene& game = launch_->game();
  const engine::Vector2 settings = e2e::GameLaunch::CentreOf(*game.screens.settingOnButton);

  // Down on the settings button, dragged onto the play field and lifted there: no click, and
  // the touch was never the play field's.
  hand_->PressAt(settings);
  Frames(2);
  hand_->MoveTo({settings.x + 80.0f, settings.y - 300.0f});
  Frames(2);
  hand_->MoveTo(kFreeSpot);
  Frames(2);
  hand_->Release();
  Frames(30);
  EXPECT_TRUE(InScene(SceneName::TapToStart)) << "a touch begun on a button does not start the round";
  EXPECT_FALSE(game.settingManager->isSettingPanelOn) << "lifted away from the button: no click";

  // A tap on it opens the settings, still without starting; the close button closes them.
  FingerTap(settings);
  Frames(30);
  EXPECT_TRUE(game.settingManager->isSettingPanelOn);
  EXPECT_TRUE(InScene(SceneName::TapToStart));
  FingerTap(e2e::GameLaunch::CentreOf(*game.screens.settingCloseButton));
  Frames(30);
  EXPECT_FALSE(game.settingManager->isSettingPanelOn);
  EXPECT_TRUE(InScene(SceneName::TapToStart));

  FingerTap(kFreeSpot);
  EXPECT_TRUE(RunUntil([&] { return InScene(SceneName::InGame_Mugungwha); }, 300)) << "the play field's tap starts";
}

}  // namespace
