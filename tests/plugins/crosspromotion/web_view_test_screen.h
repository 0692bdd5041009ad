#pragma once
// A headless game screen for the house-ad web views: a full-screen button of the game's own
// under every ad, the two receivers the web views answer to (recording each message as
// "Method id"), and the files of one ad in a temporary folder: a host page and a 64 × 32
// picture, red above green, so a test can tell which way up it is drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/color.h"
#include "engine/platform/native/native_message_receiver.h"
#include "engine/platform/url_opener.h"
#include "engine/render/image_codec.h"
#include "engine/render/screen.h"
#include "engine/render/texture2d.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/standalone_input_module.h"
#include "tests/engine/platform/scoped_temp_dir.h"
#include "tests/support/test_files.h"
#include "tests/support/test_world.h"

namespace web_view_test {

// The display content a game hands to a web view for one file.
inline std::string DisplayContent(const std::string& path) { return nlohmann::json{{"$asset_path_0$", path}}.dump(); }

inline engine::Vector2 CentreOf(const engine::Component& element) {
  return static_cast<const engine::RectTransform&>(element.transform()).GetScreenRect().center();
}

class WebViewScreen : public ::testing::Test {
 protected:
  static constexpr const char* kBanners = "core_CrossPromo_banners";
  static constexpr const char* kInterstitials = "core_CrossPromo_Interstitials";

  WebViewScreen() {
    engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
    engine::UrlOpener::SetMode(engine::UrlOpener::Mode::Record);
    engine::UrlOpener::ClearOpenedUrls();

    engine::GameObject& events = world.scene().CreateObject("EventSystem");
    events.AddComponent<engine::EventSystem>();
    events.AddComponent<engine::StandaloneInputModule>();
    engine::GameObject& canvas = world.scene().CreateObject<engine::RectTransform>("GameCanvas");
    canvas.AddComponent<engine::Canvas>().sortingOrder = 100;
    engine::GameObject& play = world.scene().CreateObject<engine::RectTransform>("PlayButton", &canvas.transform());
    static_cast<engine::RectTransform&>(play.transform()).StretchToParent();
    play.AddComponent<engine::Image>();
    play.AddComponent<engine::Button>().onClick.Add([this] { ++gameClicks; });

    Receive(kBanners, {"OnBannerShown", "OnBannerFailedToShow", "OnBannerClicked", "OnBannerOverriden",
                       "OnBannerUnloaded"}, banners);
    Receive(kInterstitials, {"OnAdShown", "OnAdFailedToShow", "OnAdClicked", "OnAdHidden"}, interstitials);

    hostPage = folder / "host.html";
    testsupport::WriteFile(hostPage, "<html><img src=\"$asset_path_0$\"></html>");
    picturePath = folder / "picture.png";
    engine::Texture2D picture(64, 32);
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 64; ++x) picture.SetPixel(x, y, y >= 16 ? engine::Color(1, 0, 0, 1) : engine::Color(0, 1, 0, 1));
    }
    const auto png = engine::ImageConversion::EncodeToPNG(picture);
    testsupport::WriteFile(picturePath, std::string(png.begin(), png.end()));
    world.Frame();
  }
  ~WebViewScreen() override {
    engine::UrlOpener::SetMode(engine::UrlOpener::Mode::Automatic);
    engine::UrlOpener::ClearOpenedUrls();
    engine::Screen::Reset();
  }

  void Tap(engine::Vector2 point) {
    world.script().Tap(point);
    world.Frames(3);
  }

  testsupport::TestWorld world{{.frameSeconds = 1.0 / 60.0}};
  platform_test::ScopedTempDir folder;
  std::string hostPage;
  std::string picturePath;
  std::vector<std::string> banners;
  std::vector<std::string> interstitials;
  int gameClicks = 0;

 private:
  void Receive(const char* object, std::vector<std::string> methods, std::vector<std::string>& into) {
    auto& receiver = world.scene().CreateObject(object).AddComponent<engine::NativeMessageReceiver>();
    for (const std::string& method : methods) {
      receiver.Register(method, [&into, method](const std::string& id) { into.push_back(method + " " + id); });
    }
  }
};

}  // namespace web_view_test
