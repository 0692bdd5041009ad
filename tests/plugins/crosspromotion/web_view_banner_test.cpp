/*
 * Shows banners from local files on a test screen and checks the strip they draw, the reports they
 * send and who receives a touch. ShowBanner loads the content, puts up a WebViewAdView and reports
 * the result, which the tests read from the banners list. HideBanner takes the view down but keeps
 * the banner loaded; UnloadBanner gives up the loaded id and reports it. Tests run a frame after
 * such calls before they look at the view. A parameterised test feeds in broken content, and the
 * last two tests cover path handling and plug-in registration.
 */
#include "plugins/crosspromotion/web_view_banner.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/debug.h"
#include "engine/platform/native/native_plugins.h"
#include "engine/platform/url_opener.h"
#include "engine/render/screen.h"
#include "engine/ui/raw_image.h"
#include "plugins/api/native_web_view_banner.h"
#include "plugins/api/native_web_view_interstitial.h"
#include "plugins/api/native_web_view_rewarded.h"
#include "plugins/crosspromotion/web_view_content.h"
#include "plugins/crosspromotion/web_view_interstitial.h"
#include "plugins/crosspromotion/web_view_rewarded.h"
#include "plugins/desktop_plugins.h"
#include "tests/plugins/crosspromotion/web_view_test_screen.h"

namespace {

using plugins::WebViewAdView;
using plugins::WebViewBanner;
using Strings = std::vector<std::string>;

class WebViewBannerTest : public web_view_test::WebViewScreen {
 protected:
  void Show(const std::string& id) {
    banner->ShowBanner(id, hostPage, web_view_test::DisplayContent(picturePath));
    world.Frame();
  }

  // A reference to the banner that the whole process shares, not one made per test.
  const std::shared_ptr<WebViewBanner>& banner = WebViewBanner::Shared();
};

TEST_F(WebViewBannerTest, ShowingDrawsThePictureInAStripAlongTheBottomAndReportsShown) {
  Show("b1");
  EXPECT_EQ(banners, Strings{"OnBannerShown b1"});
  WebViewAdView* view = banner->View();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->layout(), WebViewAdView::Layout::BannerStrip);
  ASSERT_NE(view->picture(), nullptr);
  EXPECT_EQ(view->picture()->width(), 64);
  EXPECT_EQ(view->picture()->height(), 32);
  // Rows are counted from the bottom, so y = 30 of 32 lies next to the picture's top edge; an
  // upside-down picture would show another colour here.
  EXPECT_EQ(view->picture()->GetPixel32(10, 30).r, 255) << "the picture's top row stays on top";

  const auto& strip = static_cast<const engine::RectTransform&>(view->clickArea()->transform());
  const engine::Rect rect = strip.GetScreenRect();
  EXPECT_NEAR(rect.yMin(), 0.0f, 0.5f) << "along the bottom edge";
  EXPECT_NEAR(rect.center().x, engine::Screen::width() / 2.0f, 0.5f);
  // Only the shape is fixed, 320 to 50 or 6.4 to 1, so the check holds whatever width the strip
  // gets on this screen.
  EXPECT_NEAR(rect.width / rect.height, 320.0f / 50.0f, 0.01f);
  EXPECT_LE(rect.width, static_cast<float>(engine::Screen::width()));
  EXPECT_EQ(view->closeButton(), nullptr) << "a banner has no close button";
  EXPECT_EQ(gameClicks, 0);
}

TEST_F(WebViewBannerTest, ATapOnTheStripReportsOneClickPerDisplayAndOpensNothingItself) {
  Show("b1");
  // The position is kept because it is tapped again after hiding, when there is no view left to
  // ask.
  const engine::Vector2 strip = web_view_test::CentreOf(*banner->View()->clickArea());
  Tap(strip);
  Tap(strip);
  // Two taps give one click report: further taps on the same display are swallowed without a
  // report.
  EXPECT_EQ(banners, (Strings{"OnBannerShown b1", "OnBannerClicked b1"}));
  EXPECT_EQ(gameClicks, 0) << "the strip takes the touch";
  EXPECT_TRUE(engine::UrlOpener::OpenedUrls().empty()) << "the game's click handling opens the store";

  banner->HideBanner();
  world.Frame();
  EXPECT_EQ(banner->View(), nullptr);
  Tap(strip);
  EXPECT_EQ(gameClicks, 1) << "with the strip gone the game's button is pressed";

  // The same id shown again may report a click again, so the once-only rule belongs to the display
  // and not to the id.
  Show("b1");
  Tap(web_view_test::CentreOf(*banner->View()->clickArea()));
  EXPECT_EQ(banners, (Strings{"OnBannerShown b1", "OnBannerClicked b1", "OnBannerShown b1", "OnBannerClicked b1"}))
      << "shown again is a new display; hiding sends nothing";
}

TEST_F(WebViewBannerTest, AnotherBannerOverridesTheLoadedOneAndUnloadingReportsTheLoadedId) {
  Show("b1");
  Show("b2");
  // The order matters: the old banner is reported as overridden before the new one is reported as
  // shown, and it gets no unload report.
  EXPECT_EQ(banners, (Strings{"OnBannerShown b1", "OnBannerOverriden b1", "OnBannerShown b2"}));
  // View() returns only the current view, so the scene is searched for a leftover from b1.
  EXPECT_EQ(engine::FindObjectsOfType<WebViewAdView>().size(), 1u) << "the old strip is taken down";

  banner->HideBanner();
  banner->UnloadBanner();
  // The first unload has already emptied the loaded id, so this one must send no second report.
  banner->UnloadBanner();
  world.Frame();
  EXPECT_EQ(banners, (Strings{"OnBannerShown b1", "OnBannerOverriden b1", "OnBannerShown b2", "OnBannerUnloaded b2"}))
      << "a hidden banner is still loaded; nothing is loaded the second time";
  EXPECT_TRUE(banner->loadedId().empty());
  EXPECT_TRUE(engine::FindObjectsOfType<WebViewAdView>().empty());
}

TEST_F(WebViewBannerTest, ACallFromAnotherThreadActsOnTheMainThread) {
  // Joining first means the call has returned before the view is checked, so the null below is a
  // settled result and not a race.
  std::thread([&] { banner->ShowBanner("b1", hostPage, web_view_test::DisplayContent(picturePath)); }).join();
  EXPECT_EQ(banner->View(), nullptr) << "nothing happens off the main thread";
  // The queued call is carried out while the main thread runs its frames.
  world.Frames(2);
  EXPECT_NE(banner->View(), nullptr);
  EXPECT_EQ(banners, Strings{"OnBannerShown b1"});
}

struct BrokenContent {
  // Also becomes the end of the test's name, so it must be unique and hold only characters that
  // GoogleTest accepts there.
  const char* name;
  // Given the fixture's host page and picture paths: the host page and display content shown.
  std::function<std::pair<std::string, std::string>(const std::string& page, const std::string& picture,
                                                    const std::string& folder)>
      make;

  // GoogleTest finds this by argument lookup and prints the case's name instead of the object's
  // raw bytes.
  friend void PrintTo(const BrokenContent& content, std::ostream* out) { *out << content.name; }
};

class WebViewBannerBrokenContent : public WebViewBannerTest, public ::testing::WithParamInterface<BrokenContent> {};

TEST_P(WebViewBannerBrokenContent, FailsToShowWithAWarningAndLeavesNoStrip) {
  const auto [page, content] = GetParam().make(hostPage, picturePath, folder.path().string());
  banner->ShowBanner("b9", page, content);
  world.Frame();
  EXPECT_EQ(banners, Strings{"OnBannerFailedToShow b9"});
  EXPECT_EQ(banner->View(), nullptr);
  const auto warnings = world.log().Messages(engine::LogType::Warning);
  // An ASSERT, since the next line reads warnings[0].
  ASSERT_EQ(warnings.size(), 1u);
  // rfind with position 0 can match only at the start, so this is a prefix test; the reason that
  // follows is left open because it differs per case.
  EXPECT_EQ(warnings[0].rfind("WebViewBanner: cannot show banner b9: ", 0), 0u) << warnings[0];
}

// Returns the path it wrote to, so a case can create its file and pass it to DisplayContent in one
// expression.
std::string Write(const std::string& folder, const char* name, const std::string& bytes) {
  testsupport::WriteFile(folder + "/" + name, bytes);
  return folder + "/" + name;
}

// Each case breaks one input and keeps the other usable, so a failing case points at a single
// check. The factories run inside the test, once the fixture's folder and files exist.
INSTANTIATE_TEST_SUITE_P(
    Contents, WebViewBannerBrokenContent,
    ::testing::Values(
        BrokenContent{"MissingHostPage",
                      [](auto&, auto& picture, auto& folder) {
                        return std::pair{folder + "/none.html", web_view_test::DisplayContent(picture)};
                      }},
        BrokenContent{"RemoteHostPage",
                      [](auto&, auto& picture, auto&) {
                        // The loopback address keeps the test off the network even if the page
                        // were requested.
                        return std::pair{std::string("https://127.0.0.1/banner.html"),
                                         web_view_test::DisplayContent(picture)};
                      }},
        BrokenContent{"ContentNotJson", [](auto& page, auto&, auto&) { return std::pair{page, std::string("{")}; }},
        BrokenContent{"NoPlaceholder",
                      [](auto& page, auto& picture, auto&) {
                        // The JSON is valid and the picture exists, but it stands under index 1
                        // while the valid content uses index 0.
                        return std::pair{page, nlohmann::json{{"$asset_path_1$", picture}}.dump()};
                      }},
        BrokenContent{"PlaceholderNotText",
                      [](auto& page, auto&, auto&) { return std::pair{page, std::string(R"({"$asset_path_0$": 3})")}; }},
        BrokenContent{"RemoteContent",
                      [](auto& page, auto&, auto&) {
                        return std::pair{page, web_view_test::DisplayContent("http://127.0.0.1/a.png")};
                      }},
        BrokenContent{"MissingContent",
                      [](auto& page, auto&, auto& folder) {
                        return std::pair{page, web_view_test::DisplayContent(folder + "/none.png")};
                      }},
        BrokenContent{"ContentIsAFolder",
                      [](auto& page, auto&, auto& folder) {
                        // A folder passes a plain existence check, so the loader has to notice
                        // that it is not a file.
                        return std::pair{page, web_view_test::DisplayContent(folder)};
                      }},
        BrokenContent{"GarbageBytes",
                      [](auto& page, auto&, auto& folder) {
                        return std::pair{page, web_view_test::DisplayContent(
                                                   Write(folder, "garbage.mp4", std::string(512, '\x17')))};
                      }},
        BrokenContent{"TruncatedPng",
                      [](auto& page, auto& picture, auto& folder) {
                        const std::string bytes = testsupport::ReadFile(picture);
                        // The PNG signature and the IHDR chunk take 8 + 25 = 33 bytes, so a cut at
                        // 40 leaves a whole header with a valid size, and the failure comes from
                        // the missing data after it.
                        return std::pair{page, web_view_test::DisplayContent(
                                                   Write(folder, "cut.png", bytes.substr(0, 40)))};
                      }},
        BrokenContent{"HugePictureHeader",
                      [](auto& page, auto& picture, auto& folder) {
                        std::string bytes = testsupport::ReadFile(picture);
                        // IHDR width and height, big-endian, at bytes 16 and 20: 60000 × 60000.
                        for (const std::size_t at : {std::size_t{16}, std::size_t{20}}) {
                          // The four bytes spell 0x0000EA60, which is 60000. At four bytes per
                          // pixel a picture of this size would need 14.4 GB, so the case must fail
                          // without a buffer of that size being filled.
                          bytes[at] = 0;
                          bytes[at + 1] = 0;
                          bytes[at + 2] = static_cast<char>(0xEA);
                          bytes[at + 3] = static_cast<char>(0x60);
                        }
                        return std::pair{page, web_view_test::DisplayContent(Write(folder, "huge.png", bytes))};
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WebViewContentLoader, TakesPlainPathsAndFileUrlsOnly) {
  using plugins::WebViewContentLoader;
  EXPECT_EQ(WebViewContentLoader::LocalPath("/cache/Temp/a.png"), "/cache/Temp/a.png");
  EXPECT_EQ(WebViewContentLoader::LocalPath("file:///cache/Temp/a.png"), "/cache/Temp/a.png");
  EXPECT_EQ(WebViewContentLoader::LocalPath("Temp/a.png"), "Temp/a.png");
  for (const char* refused : {"", "file://", "https://127.0.0.1/a.png", "http://x/a", "ftp://x/a",
                              "javascript:alert(1)", "data:image/png;base64,AA"}) {
    EXPECT_EQ(WebViewContentLoader::LocalPath(refused), "") << refused;
  }
}

// The registered objects must be the same ones Shared() returns, so a call through the interface
// and a call on the class act on one state.
TEST(WebViewPlugins, TheDesktopRegistersTheThreeWebViewsUnderTheirClassNames) {
  testsupport::TestWorld world;
  plugins::RegisterDesktopPlugins();
  EXPECT_EQ(engine::NativePlugins::Get<plugins::INativeWebViewBanner>("com.tarnwell.crosspromotion.WebViewBanner"),
            WebViewBanner::Shared());
  EXPECT_EQ(engine::NativePlugins::Get<plugins::INativeWebViewInterstitial>(
                "com.tarnwell.crosspromotion.WebViewInterstitial"),
            plugins::WebViewInterstitial::Shared());
  EXPECT_EQ(
      engine::NativePlugins::Get<plugins::INativeWebViewRewarded>("com.tarnwell.crosspromotion.WebViewRewarded"),
      plugins::WebViewRewarded::Shared());
}

}  // namespace
