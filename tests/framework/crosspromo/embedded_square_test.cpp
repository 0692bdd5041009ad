/*
 * Tests the embedded square itself: playing into a caller's texture, manual and automatic
 * succession, clicks, impressions and hiding. Ready configures and starts the service, caches the
 * videos of the given apps and returns a square; ShowOnHost puts it on a scene object and counts
 * calls of the hide handler. Flags on the square are set between these two steps when showing has
 * to respect them. Videos last only 0.3 seconds, so each wait may reach their end, which is where
 * the modes differ.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/render_texture.h"
#include "engine/render/video_player.h"
#include "framework/crosspromo/ad_errors.h"
#include "framework/crosspromo/ad_unit_controller_base.h"
#include "framework/crosspromo/embedded_square.h"
#include "tests/framework/crosspromo/cross_promo_fixture.h"

namespace {

using namespace crosspromo_test;
using engine::LogType;
using Velmora::CrossPromo::AdUnit;
using Velmora::CrossPromo::EmbeddedSquare;
using Velmora::CrossPromo::WaterfallEntry;

// A 2x2 video of `frames` frames at 10 per second whose every pixel is the frame's grey
// level plus one, so a drawn frame is never black.
class GreyDecoder final : public engine::IVideoDecoder {
 public:
  // `opened` is borrowed, not owned: it has to outlive each decoder that writes to it.
  GreyDecoder(int frames, std::vector<std::string>* opened) : frames_(frames), opened_(opened) {}
  engine::VideoOpenResult Open(const std::string& path) override {
    opened_->push_back(path);
    return {true, engine::VideoInfo{2, 2, 10.0, frames_}, {}};
  }
  engine::VideoFrameStatus ReadFrame(std::vector<engine::Color32>& pixels) override {
    // The counter stops at `frames_`, so the end is reported again and again until Rewind.
    if (next_ >= frames_) return engine::VideoFrameStatus::End;
    // The three frames used here have the levels 40, 41 and 42. The cast to eight bits holds up to
    // 216 frames; the next would wrap round to black.
    const auto level = static_cast<std::uint8_t>(40 + next_++);
    pixels.assign(4, engine::Color32(level, level, level, 255));
    return engine::VideoFrameStatus::Ready;
  }
  bool Rewind() override {
    next_ = 0;
    return true;
  }

 private:
  int frames_;
  int next_ = 0;
  std::vector<std::string>* opened_;
};

class CrossPromoEmbeddedSquareTest : public CrossPromoFixture {
 protected:
  CrossPromoEmbeddedSquareTest() {
    // The lambda captures the fixture, because every decoder notes its path in `opened`.
    engine::VideoPlayer::SetDecoderFactory([this] { return std::make_unique<GreyDecoder>(3, &opened); });
  }
  // This body runs before the members are destroyed, so the factory is gone before the list it
  // points to.
  ~CrossPromoEmbeddedSquareTest() override { engine::VideoPlayer::SetDecoderFactory(nullptr); }

  // The square of the first of these apps, once every app's video is cached.
  std::shared_ptr<EmbeddedSquare> Ready(const std::vector<std::string>& apps, nlohmann::json configuration = {}) {
    nlohmann::json node = nlohmann::json::object();
    // An omitted argument arrives as a json null. The key is then left out altogether, and the
    // unit runs on its default configuration.
    if (!configuration.is_null()) node["embeddedSquareConfiguration"] = configuration;
    CrossPromoNode(ScriptedWaterfallSource::kName, node);
    StartService();
    std::vector<WaterfallEntry> entries;
    for (const auto& app : apps) {
      entries.push_back(Entry(app, false));
      Serve(entries.back());
      server.Route("GET", "/track/impression/" + app, {.status = 200});
    }
    Controller(AdUnit::EmbeddedSquare).SetWaterfallsData(entries);
    auto& queue = static_cast<Velmora::CrossPromo::AdUnitControllerBase&>(Controller(AdUnit::EmbeddedSquare))
                      .FindQueue("default")
                      ->queue;
    for (std::size_t i = 0; i < queue.size(); ++i) {
      // EXPECT and not ASSERT, since a fatal assertion returns without a value and cannot stand in
      // a function that returns one.
      EXPECT_TRUE(FramesUntil([&] { return !queue[i]->localContentAssetUrl.empty(); })) << apps[i];
      // Moving the queue on brings the next app up for download; after the last one there is
      // nothing more to wait for.
      if (i + 1 < queue.size()) Controller(AdUnit::EmbeddedSquare).AdvanceQueue("default");
    }
    // Brings the queue round to its start again. With two apps, the loop above moved the index
    // from 0 to 1 and this one moves it back to 0; with one app neither loop advances.
    for (std::size_t i = 1; i < queue.size(); ++i) Controller(AdUnit::EmbeddedSquare).AdvanceQueue("default");
    return service->GetAd<EmbeddedSquare>();
  }

  void ShowOnHost(EmbeddedSquare& square) {
    square.Show(texture, host, [this](EmbeddedSquare&) { ++hideHandled; });
  }

  std::size_t Impressions(const std::string& app) const { return RequestsTo("/track/impression/" + app).size(); }

  std::vector<std::string> opened;
  // The same 2x2 size as the decoder's frames.
  std::shared_ptr<engine::RenderTexture> texture = std::make_shared<engine::RenderTexture>(2, 2, 0, "square");
  engine::GameObject* host = &world.scene().CreateObject("SquareHost");
  int hideHandled = 0;
};

TEST_F(CrossPromoEmbeddedSquareTest, ShowingPlaysTheVideoMutedIntoTheTextureAndReportsItsImpression) {
  auto square = Ready({"com.a"});
  ASSERT_NE(square, nullptr);
  int shown = 0;
  square->Shown.Add([&] { ++shown; });
  ShowOnHost(*square);
  // Shown is raised within Show, before any frame is stepped.
  EXPECT_EQ(shown, 1);
  engine::VideoPlayer* player = host->GetComponent<engine::VideoPlayer>();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->audioOutputMode, engine::VideoAudioOutputMode::None);
  EXPECT_EQ(player->renderMode, engine::VideoRenderMode::RenderTexture);
  EXPECT_EQ(player->url(), square->assetUrl());
  EXPECT_FALSE(player->isLooping);
  EXPECT_EQ(Count(LogType::Log, "[CP] Show embedded square with promoted app id com.a."), 1);
  RunSeconds(0.1);
  ASSERT_NE(texture->colorBuffer(), nullptr);
  // The first frame has level 40, so a texture that was never drawn to, and is still black, fails
  // here.
  EXPECT_GE(texture->colorBuffer()->GetPixel32(0, 0).r, 40);
  ASSERT_TRUE(FramesUntil([&] { return Impressions("com.a") == 1; }));
  // Comparing the whole list shows that the video was opened a single time, from the cached file.
  EXPECT_EQ(opened, std::vector<std::string>{square->assetUrl()});
}

// The three flags say which arguments Show receives, and `parameter` is the one its error must
// name.
struct MissingCase {
  std::string name;
  bool handler;
  bool host;
  bool texture;
  std::string parameter;
};

class CrossPromoSquareArgumentTest : public CrossPromoEmbeddedSquareTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(CrossPromoSquareArgumentTest, AMissingArgumentIsNamedInOrder) {
  auto square = Ready({"com.a"});
  try {
    square->Show(GetParam().texture ? texture : nullptr, GetParam().host ? host : nullptr,
                 GetParam().handler ? EmbeddedSquare::HideHandler([](EmbeddedSquare&) {}) : EmbeddedSquare::HideHandler());
    // Reached only if Show accepted the call. An exception of another type is not caught below and
    // fails the test as well.
    ADD_FAILURE() << "shown without " << GetParam().parameter;
  } catch (const std::invalid_argument& error) {
    // The quotes are part of the search, so a message that merely contains the word "host"
    // somewhere does not pass.
    EXPECT_NE(std::string(error.what()).find("'" + GetParam().parameter + "'"), std::string::npos) << error.what();
  }
}

// Each case supplies one argument more than the one before, which fixes the order of the checks:
// handler first, then host, then texture.
INSTANTIATE_TEST_SUITE_P(Arguments, CrossPromoSquareArgumentTest,
                         ::testing::Values(MissingCase{"Everything", false, false, false, "hideElementDisplayingAdHandler"},
                                           MissingCase{"HostAndTexture", true, false, false, "host"},
                                           MissingCase{"Texture", true, true, false, "targetTexture"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(CrossPromoEmbeddedSquareTest, TheInterfacesShowIsNotSupported) {
  auto square = Ready({"com.a"});
  try {
    square->Show();
    ADD_FAILURE() << "shown without a texture";
  } catch (const Velmora::CrossPromo::NotSupportedError& error) {
    // rfind with position 0 can match only at the very start, so this is a prefix test that leaves
    // the rest of the message open.
    EXPECT_EQ(std::string(error.what()).rfind("This method is not supported for EmbeddedSquare.", 0), 0u);
  }
}

TEST_F(CrossPromoEmbeddedSquareTest, InManualModeTheVideoLoopsUntilHidden) {
  auto square = Ready({"com.a", "com.b"});
  // Both flags are set before showing, because the player's looping is already checked right after
  // it.
  square->AutoDisplayNextCreation = false;
  square->LoopCreationInManualMode = true;
  int hidden = 0;
  square->Hidden.Add([&] { ++hidden; });
  ShowOnHost(*square);
  engine::VideoPlayer* player = host->GetComponent<engine::VideoPlayer>();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->isLooping);
  RunSeconds(1.2);  // four passes of the 0.3 s video
  EXPECT_TRUE(player->isPlaying());
  // com.b is cached and next in line, so still seeing com.a after several passes proves that the
  // end of a video does not move the queue on in manual mode.
  EXPECT_EQ(square->currentlyDisplayedAdInfo().promotedAppId, "com.a");
  EXPECT_EQ(hidden, 0);
  square->Hide();
  // Hiding takes effect within the call: the event and the handler passed to Show each fire once,
  // and the player leaves the host. The square is used up then, so hiding it again throws.
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(hideHandled, 1);
  EXPECT_EQ(host->GetComponent<engine::VideoPlayer>(), nullptr);
  EXPECT_THROW(square->Hide(), Velmora::CrossPromo::InvalidOperationError);
}

TEST_F(CrossPromoEmbeddedSquareTest, InManualModeWithoutLoopingTheSquareHidesAtTheEnd) {
  auto square = Ready({"com.a"});
  square->AutoDisplayNextCreation = false;
  square->LoopCreationInManualMode = false;
  ShowOnHost(*square);
  // The end of the video must hide the square without a call from outside, through the same
  // handler as Hide.
  ASSERT_TRUE(FramesUntil([&] { return square->isDestroyed(); }, 120));
  EXPECT_EQ(hideHandled, 1);
}

TEST_F(CrossPromoEmbeddedSquareTest, AutomaticModeMovesToTheNextCreationAtTheEndOfEachVideo) {
  auto square = Ready({"com.a", "com.b"});
  ShowOnHost(*square);
  EXPECT_EQ(square->currentlyDisplayedAdInfo().promotedAppId, "com.a");
  // The same square object goes on with the next app, so callers that hold it must read its ad
  // info anew and not keep a copy.
  ASSERT_TRUE(FramesUntil([&] { return square->currentlyDisplayedAdInfo().promotedAppId == "com.b"; }, 120));
  EXPECT_FALSE(square->isDestroyed());
  EXPECT_EQ(host->GetComponents<engine::VideoPlayer>().size(), 1u) << "the player is reused";
  EXPECT_EQ(Count(LogType::Log, "[CP] Show embedded square with promoted app id com.b."), 1);
  ASSERT_TRUE(FramesUntil([&] { return Impressions("com.b") == 1; }));
}

TEST_F(CrossPromoEmbeddedSquareTest, TwoQuickClicksDispatchOneClick) {
  auto square = Ready({"com.a"}, {{"behaviourOnClick", 0}});
  // The slow answer keeps the first click running while the second arrives.
  server.Route("GET", "/track/click/com.a", {.status = 200, .delayMs = 200});
  ShowOnHost(*square);
  int clicked = 0;
  square->Clicked.Add([&] { ++clicked; });
  square->Click();
  square->Click();
  EXPECT_EQ(clicked, 1);
  // Clicks are ignored only while one is in progress; once it has ended, the click below counts
  // again.
  ASSERT_TRUE(FramesUntil([&] { return !square->IsClickRunning(); }));
  EXPECT_EQ(RequestsTo("/track/click/com.a").size(), 1u);
  EXPECT_FALSE(square->isDestroyed()) << "DoNothing keeps it on screen";
  square->Click();
  EXPECT_EQ(clicked, 2);
}

TEST_F(CrossPromoEmbeddedSquareTest, AClickWithHideBehaviourHidesTheSquare) {
  auto square = Ready({"com.a"}, {{"behaviourOnClick", 2}});
  ShowOnHost(*square);
  square->Click();
  // The square hides at once, without waiting for the click's tracking to finish.
  EXPECT_TRUE(square->isDestroyed());
  EXPECT_EQ(hideHandled, 1);
  // Needed before the next click, which would otherwise be dropped as a repeat and never reach the
  // check for a disposed ad.
  ASSERT_TRUE(FramesUntil([&] { return !square->IsClickRunning(); }));
  square->Click();
  // Clicking a hidden square logs the error and does not throw, so a late tap on a button does no
  // harm to the caller.
  EXPECT_EQ(Count(LogType::Error, "[CP] Exception during click.\nThis ad is disposed and should no longer be used. Request new "
                                  "ad through the service."),
            1);
}

TEST_F(CrossPromoEmbeddedSquareTest, ImpressInManualModeReportsOneMore) {
  auto square = Ready({"com.a"});
  square->AutoExecuteImpression = false;
  ShowOnHost(*square);
  square->Impress();
  // One Show and one Impress together have to give two reports.
  ASSERT_TRUE(FramesUntil([&] { return Impressions("com.a") == 2; }));
  // Held, so that the wait below cannot reach the end of the short video, whose next pass
  // reports an impression of its own once impressions are automatic again.
  host->GetComponent<engine::VideoPlayer>()->Pause();
  square->AutoExecuteImpression = true;
  // With automatic impressions back on, a manual call adds nothing and the count stays at 2.
  square->Impress();
  RunSeconds(0.2);
  EXPECT_EQ(Impressions("com.a"), 2u);
}

}  // namespace
