/*
 * Checks how the SDK facade behaves when no ad source serves anything: which object it creates,
 * when a rewarded request is answered and in what order the answer spreads. The tests make static
 * calls on LumaSDK, step the world frame by frame and read a journal that puts the game's
 * callbacks and the facade's events into one list, so their order can be compared. A rewarded
 * request made in a scene here ends as a failure, delivered by a frame and not inside the call.
 * Listener and events are static, so a test must detach what it installed before the captured
 * objects go away.
 */
#include "sdk/luma_sdk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "tests/sdk/sdk_test_world.h"
#include "tests/support/log_capture.h"

namespace Tarnwell::HyperCasual {
namespace {

// Writes down, in order, what the game and the facade's subscribers are told.
class EndingsJournal {
 public:
  EndingsJournal() {
    LumaSDK::SetRewardedListener({.onSuccess = [this] { lines.push_back("game success"); },
                                  .onFail = [this] { lines.push_back("game fail"); },
                                  .onCanceled = [this] { lines.push_back("game canceled"); }});
    success_ = LumaSDK::VideoSuccessEvent.Add([this] { lines.push_back("event success"); });
    fail_ = LumaSDK::VideoFailEvent.Add([this] { lines.push_back("event fail"); });
    cancel_ = LumaSDK::VideoCancelEvent.Add([this] { lines.push_back("event cancel"); });
  }
  // An empty listener replaces the journal's callbacks, and each event gets its own token back.
  // Without this the next report would call into a destroyed journal.
  ~EndingsJournal() {
    LumaSDK::SetRewardedListener({});
    LumaSDK::VideoSuccessEvent.Remove(success_);
    LumaSDK::VideoFailEvent.Remove(fail_);
    LumaSDK::VideoCancelEvent.Remove(cancel_);
  }
  // The registered callbacks hold this object's address, so a copy would share tokens while the
  // callbacks still wrote to the first journal.
  EndingsJournal(const EndingsJournal&) = delete;
  EndingsJournal& operator=(const EndingsJournal&) = delete;

  std::vector<std::string> lines;

 private:
  engine::Subscription success_;
  engine::Subscription fail_;
  engine::Subscription cancel_;
};

// Asks for a rewarded video from Update, as a button handler does, and notes what had
// arrived right after the call and by LateUpdate of the same frame.
class RewardedAsker final : public engine::MonoBehaviour {
 public:
  explicit RewardedAsker(EndingsJournal& journal) : journal_(journal) {}

  // 99 means "not measured yet". The tests expect 0, so a hook that never ran cannot pass for one
  // that saw an empty journal.
  std::size_t afterCall = 99;
  std::size_t byLateUpdate = 99;

 protected:
  void Update() override {
    if (asked_) return;
    asked_ = true;
    LumaSDK::ShowRewarded("default");
    afterCall = journal_.lines.size();
  }
  void LateUpdate() override {
    // Keeps the first LateUpdate only; a later frame would already see the answer and overwrite
    // the count.
    if (byLateUpdate == 99) byLateUpdate = journal_.lines.size();
  }

 private:
  EndingsJournal& journal_;
  bool asked_ = false;
};

int CountRootsNamed(const engine::Scene& scene, const std::string& name) {
  int count = 0;
  for (const engine::Transform* root : scene.roots()) {
    // A destroyed object may still be listed among the roots, so only living ones count.
    if (root->gameObject().IsAlive() && root->gameObject().name() == name) ++count;
  }
  return count;
}

using LumaSdkTest = sdktest::SdkTest;

TEST_F(LumaSdkTest, StartingTwiceMakesOneSdkObjectAndWithoutAnAdSourceNothingIsServed) {
  LumaSDK::StartLumaSDK();
  LumaSDK::StartLumaSDK();
  ASSERT_EQ(CountRootsNamed(world.scene(), "LumaSDK"), 1);
  engine::GameObject* object = world.scene().Find("LumaSDK");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(LumaSDK::Instance(), object->GetComponent<LumaSDK>());

  EndingsJournal journal;
  // The journal stays empty below because banners and interstitials report nothing to the rewarded
  // listener or the video events.
  LumaSDK::ShowBanner();
  LumaSDK::ShowInterstitial("default");
  LumaSDK::HideBanner();
  world.Frames(3);

  EXPECT_FALSE(LumaSDK::InitializationComplete());
  EXPECT_EQ(CountRootsNamed(world.scene(), "LumaSDK"), 1);
  EXPECT_EQ(world.scene().roots().size(), 1u) << "the SDK's parts are children of its object";
  EXPECT_TRUE(journal.lines.empty());
  EXPECT_TRUE(world.log().Messages(engine::LogType::Error).empty());

  // The consent task has already finished when it is returned, without an error, although
  // initialization never completed.
  engine::Task<void> consent = LumaSDK::ShowConsent();
  EXPECT_TRUE(consent.IsCompleted());
  EXPECT_FALSE(consent.IsFaulted());
}

TEST_F(LumaSdkTest, ARewardedRequestOutsideTheFrameFailsInTheNextFrameEvenWhileTheGameIsPaused) {
  EndingsJournal journal;
  // With time scale 0 the answer can only arrive if its delivery does not wait for scaled game
  // time.
  engine::Time::SetTimeScale(0.0f);
  LumaSDK::ShowRewarded("default");
  EXPECT_TRUE(journal.lines.empty());
  EXPECT_EQ(CountRootsNamed(world.scene(), "LumaSDK"), 1) << "the request starts the SDK";

  world.Frame();
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"game fail", "event fail"}));
  // Five more frames add nothing: one request gets exactly one answer, made of two lines.
  world.Frames(5);
  EXPECT_EQ(journal.lines.size(), 2u);
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(LumaSdkTest, ARewardedRequestFromUpdateFailsAtTheEndOfThatFrame) {
  EndingsJournal journal;
  // The asker keeps a reference to the journal, so no frame may run after the journal is gone.
  auto& asker = world.scene().CreateObject("FailScreenSkip").AddComponent<RewardedAsker>(journal);

  world.Frame();
  // Both counts are 0 while the journal holds two lines after the frame, which places the answer
  // after LateUpdate but still within the same frame.
  EXPECT_EQ(asker.afterCall, 0u);
  EXPECT_EQ(asker.byLateUpdate, 0u);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"game fail", "event fail"}));
}

TEST_F(LumaSdkTest, EachReportedOutcomeReachesTheGameBeforeTheMatchingEvent) {
  const struct {
    RewardedOutcome outcome;
    std::vector<std::string> expected;
  } cases[] = {
      {RewardedOutcome::Success, {"game success", "event success"}},
      {RewardedOutcome::Fail, {"game fail", "event fail"}},
      {RewardedOutcome::Canceled, {"game canceled", "event cancel"}},
  };
  for (const auto& c : cases) {
    // A fresh journal for each case keeps earlier lines out, and its destructor leaves no listener
    // behind for the check after the loop.
    EndingsJournal journal;
    LumaSDK::ReportRewardedOutcome(c.outcome);
    EXPECT_EQ(journal.lines, c.expected) << static_cast<int>(c.outcome);
  }

  // With no game listener the facade's events still go out.
  std::vector<std::string> raised;
  auto token = LumaSDK::VideoFailEvent.Add([&] { raised.push_back("event fail"); });
  LumaSDK::ReportRewardedOutcome(RewardedOutcome::Fail);
  LumaSDK::VideoFailEvent.Remove(token);
  EXPECT_EQ(raised, std::vector<std::string>{"event fail"});
}

// Uses plain TEST instead of the fixture, because the fixture's world would provide an active
// scene.
TEST(LumaSdkWithoutScene, NothingStartsAndARewardedRequestIsReportedAsAnError) {
  testsupport::LogCapture log;
  ASSERT_EQ(engine::Scene::Active(), nullptr);
  bool told = false;
  LumaSDK::SetRewardedListener({.onFail = [&] { told = true; }});

  LumaSDK::StartLumaSDK();
  EXPECT_EQ(LumaSDK::Instance(), nullptr);
  LumaSDK::ShowRewarded("default");

  // Without a scene the request is not answered through the listener at all; the single logged
  // error is the only trace of it.
  EXPECT_FALSE(told);
  ASSERT_EQ(log.Messages(engine::LogType::Error).size(), 1u);
  EXPECT_NE(log.Messages(engine::LogType::Error)[0].find("LumaSDK: ShowRewarded"), std::string::npos);
  LumaSDK::SetRewardedListener({});
}

}  // namespace
}  // namespace Tarnwell::HyperCasual
