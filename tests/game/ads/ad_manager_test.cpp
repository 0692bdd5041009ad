// Interstitial pacing, the banner schedule, remote tuning and the rewarded outcomes. The
// scene flow is switched off: each test sets the current scene itself and reports the change
// as MakeScene does, so the ad rules are seen alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "game/common/data_manager.h"
#include "game/ui/panel_booster_rv.h"
#include "sdk/luma_sdk.h"
#include "sdk/rewarded_outcome.h"
#include "tests/game/support/game_test_world.h"

namespace gametest {
namespace {

using marudo::AdMode;
using marudo::DataManager;
using marudo::RVTypeName;
using marudo::SceneName;

// The entry by which the recording SDK's calls are counted. It includes the placement, so a
// request for another placement would not count.
constexpr const char* kInterstitial = "ShowInterstitial default";

// Drives the ad manager directly and reads the results from the recording SDK, the log and the
// public counters. The raw pointers refer to objects that belong to game, which is therefore
// declared before them.
class AdManagerTest : public ::testing::Test {
 protected:
  AdManagerTest() {
    game.game().SetEnabled(false);
    // Not ready unless a test says so, whatever the SDK would answer.
    sdk->initializationComplete = false;
  }
  // Replaces the whole remote map, so keys not passed here are absent. Call it before StartClock:
  // tests that tune a value expect it to be in force once the clock has started.
  void SetUpAds(int stageIndex, std::map<std::string, std::string> remote = {}) {
    DataManager::SetStageIndex_LOCAL(stageIndex);
    sdk->remote = std::move(remote);
    world().Frame();
  }
  testsupport::TestWorld& world() { return game.world(); }
  // What MakeScene does around the ad manager.
  void Enter(SceneName scene) {
    // The plan has to be set before the ad manager is told, because the call below carries no
    // scene of its own.
    gameManager->nowScenePlan = engine::Ref<marudo::ScenePlan>(gameManager->GetScenePlan(scene));
    ads->PlayInterstitalWhenSceneChanged();
  }
  // The extra tenth of a second matters to the tests that follow: whole-second waits then end
  // shortly after a tick instead of right on one.
  void StartClock() {
    ads->InitializeAdManager();
    // The first pass (tick 0) comes a second after start while the SDK is not ready.
    world().Seconds(1.1);
  }
  int Interstitials() const { return sdk->Count(kInterstitial); }

  GameTestWorld game;
  marudo::GameManager* gameManager = &game.game();
  marudo::AdManager* ads = game.scene().adManager.get();
  RecordingAdSdk* sdk = &game.sdk();
};

// Initializing twice must neither start the SDK twice nor run a second clock, which would double
// the banner requests. The wait of 30 seconds goes well past tick 15, so requests at 18, 21 and
// later would show up in the list.
TEST_F(AdManagerTest, TheClockStartsTheSdkOnceAndAsksForTheBannerEveryThreeTicksUpToFifteen) {
  SetUpAds(0);
  sdk->initializationComplete = true;
  ads->InitializeAdManager();
  ads->InitializeAdManager();
  world().Seconds(30.0);
  EXPECT_EQ(sdk->Count("StartLumaSDK"), 1);
  // Once at start, then at clock values 0, 3, …, 15.
  EXPECT_EQ(sdk->TimersOf("ShowBanner"), (std::vector<int>{0, 0, 3, 6, 9, 12, 15}));
}

TEST_F(AdManagerTest, ANotReadySdkIsNeverAskedForTheBanner) {
  SetUpAds(0);
  StartClock();
  world().Seconds(20.0);
  EXPECT_EQ(sdk->Count("ShowBanner"), 0);
  EXPECT_EQ(sdk->Count("StartLumaSDK"), 1);
  // The clock runs although the SDK is not ready; only the banner requests are held back.
  EXPECT_GE(ads->adTimer, 19);
}

// Walks through both rules of the default mode. The clock stands near 4 of 20 when the after-scene
// is entered, so the first ad can come only from the scene-change rule. The second comes from the
// clock alone, with no scene change in between.
TEST_F(AdManagerTest, TheFirstAfterSceneAtStageIndexOneShowsAtOnceAndAgainAfterTheInterval) {
  SetUpAds(1);
  StartClock();
  world().Seconds(3.0);
  Enter(SceneName::LevelClearAfter);
  EXPECT_EQ(Interstitials(), 1);
  EXPECT_EQ(ads->adTimer, 0);
  EXPECT_TRUE(world().log().Contains(engine::LogType::Warning,
                                   "WhenSceneChanged 광고 재생! TimerOrFrequencyMode, IsAdFrequencyOK 걸렸다."));

  // The ad set the clock to 0, so 19 seconds bring it to 19 and no ad is due. Another 1.5 seconds
  // reach tick 20 but not 21.
  world().Seconds(19.0);
  EXPECT_EQ(Interstitials(), 1);
  world().Seconds(1.5);
  EXPECT_EQ(Interstitials(), 2) << "20 ticks in the after-scene";
  EXPECT_TRUE(world().log().Contains(engine::LogType::Warning, "Timer 광고 재생! TimerOrFrequencyMode, IsAdTimerOK 걸렸다."));
  EXPECT_EQ(sdk->TimersOf(kInterstitial), (std::vector<int>{0, 0})) << "the clock is reset before the SDK is asked";

  Enter(SceneName::Initialize);
  // Waits longer than the 20-tick interval, so the scene is the only thing left that can hold the
  // ad back.
  world().Seconds(25.0);
  EXPECT_EQ(Interstitials(), 2) << "no ad outside the after-scenes";
}

TEST_F(AdManagerTest, StageIndexZeroNeverShowsAnInterstitialWhileTheCountersStillRun) {
  SetUpAds(0);
  StartClock();
  for (SceneName scene : {SceneName::Initialize, SceneName::LevelFailAfter, SceneName::Initialize, SceneName::LevelClearAfter}) {
    Enter(scene);
  }
  world().Seconds(30.0);
  EXPECT_EQ(Interstitials(), 0);
  // All four changes count, the two into Initialize included. Neither counter went back to zero,
  // since no ad was shown; the clock has even run past the interval of 20.
  EXPECT_EQ(ads->adFrequencyStack, 4);
  EXPECT_GE(ads->adTimer, 29);
  ads->ShowInterstitialProperly();
  EXPECT_EQ(Interstitials(), 0) << "not even when asked directly";
}

// No time passes between the steps, so the clock cannot cause an ad. Changes 3 and 6 enter
// after-scenes and show one. Change 5 enters an after-scene too, but it is only the second since
// the last ad, so the count stays at 1.
TEST_F(AdManagerTest, AFrequencyIntervalCountsEverySceneChange) {
  SetUpAds(1, {{"INTERSTITIAL_AD_FREQUENCY_INTERVAL", "3"}});
  StartClock();
  // Stops here if the remote value did not arrive, as the counts below mean nothing with another
  // interval.
  ASSERT_EQ(ads->INTERSTITIAL_AD_FREQUENCY_INTERVAL, 3);
  EXPECT_TRUE(world().log().Contains(engine::LogType::Warning, "오 서버로부터 갱신됨 : INTERSTITIAL_AD_FREQUENCY_INTERVAL, 3"));

  struct Step {
    SceneName scene;
    int interstitialsAfter;
  };
  for (const Step step : {Step{SceneName::Initialize, 0}, Step{SceneName::TapToStart, 0}, Step{SceneName::LevelClearAfter, 1},
                          Step{SceneName::Initialize, 1}, Step{SceneName::LevelFailAfter, 1},
                          Step{SceneName::LevelClearAfter, 2}}) {
    Enter(step.scene);
    EXPECT_EQ(Interstitials(), step.interstitialsAfter) << "scene change " << ads->adFrequencyStack;
  }
}

// Each rule is tried without the other. The first change comes when the clock is about 1, below 5,
// so nothing shows. After 12 more seconds the clock is far past 5, yet it waits for a scene
// change. The next change meets both rules, and the one right after it fails again because the
// clock is back at 0.
TEST_F(AdManagerTest, InAndModeTheClockNeverShowsAndASceneChangeNeedsBothRules) {
  SetUpAds(1, {{"INTERSTITIAL_AD_INTERVAL_DEPENDENCY", "AND"}, {"INTERSTITIAL_AD_TIME_INTERVAL", "5"}});
  StartClock();
  ASSERT_EQ(ads->nowAdMode, AdMode::TimerAndFrequencyMode);
  EXPECT_EQ(ads->INTERSTITIAL_AD_INTERVAL_DEPENDENCY, "AND");

  Enter(SceneName::LevelClearAfter);
  EXPECT_EQ(Interstitials(), 0) << "the clock has not reached 5";
  world().Seconds(12.0);
  EXPECT_EQ(Interstitials(), 0) << "the clock does not show in this mode";

  Enter(SceneName::LevelFailAfter);
  EXPECT_EQ(Interstitials(), 1);
  EXPECT_TRUE(world().log().Contains(engine::LogType::Warning, "WhenSceneChanged 광고 재생! IsAdTimerOK 걸렸다."));
  Enter(SceneName::LevelClearAfter);
  EXPECT_EQ(Interstitials(), 1) << "the clock was reset by the last one";
}

// The cases build on each other, because the same ad manager is tuned again and again. The value
// goes 20, 20, 20, 12, 7, -3, -3: the final abc leaves -3 and does not bring back 20. Surrounding
// spaces and a minus sign are accepted, while 2147483648 is one more than a 32-bit int can hold.
TEST_F(AdManagerTest, RemoteTuningKeepsTheCurrentValueForEmptyOrMalformedTexts) {
  struct Case {
    std::string text;
    int expected;
    bool updated;
  };
  SetUpAds(0);
  for (const Case& c : {Case{"", 20, false}, Case{"12x", 20, false}, Case{"2147483648", 20, false}, Case{"12", 12, true},
                        Case{" 7 ", 7, true}, Case{"-3", -3, true}, Case{"abc", -3, false}}) {
    SCOPED_TRACE("'" + c.text + "'");
    // Without this, a message from an earlier case would satisfy or spoil the checks of this one.
    world().log().Clear();
    sdk->remote = {{"INTERSTITIAL_AD_TIME_INTERVAL", c.text}};
    ads->RegisterFirebaseConfigs();
    EXPECT_EQ(ads->INTERSTITIAL_AD_TIME_INTERVAL, c.expected);
    // The message repeats the text as received, spaces included, and not the parsed number. Each
    // case must log either this message or the one below, never both.
    EXPECT_EQ(world().log().Contains(engine::LogType::Warning, "오 서버로부터 갱신됨 : INTERSTITIAL_AD_TIME_INTERVAL, " + c.text),
              c.updated);
    EXPECT_EQ(world().log().Contains(engine::LogType::Warning, "기본값 쓰자~ : INTERSTITIAL_AD_TIME_INTERVAL"), !c.updated);
  }
}

TEST_F(AdManagerTest, RemoteTuningReadsEveryKeyAndIgnoresALowerCaseMode) {
  SetUpAds(0, {{"INTERSTITIAL_AD_INTERVAL_DEPENDENCY", "AND"},
               {"INTERSTITIAL_FIRST_SHOW_AT_PLACEMENT", "3"},
               {"RV_RESET_INT_QUEUE", "9"}});
  ads->RegisterFirebaseConfigs();
  EXPECT_EQ(ads->nowAdMode, AdMode::TimerAndFrequencyMode);
  EXPECT_EQ(ads->INTERSTITIAL_FIRST_SHOW_AT_PLACEMENT, 3);
  EXPECT_EQ(ads->RV_RESET_INT_QUEUE, 9);
  EXPECT_TRUE(world().log().Contains(engine::LogType::Log, "첫판광고 시작타이밍 from server : 3"));
  EXPECT_TRUE(world().log().Contains(engine::LogType::Log, "RV_RESET_INT_QUEUE : 9"));
  EXPECT_TRUE(world().log().Contains(engine::LogType::Warning, "오 서버로부터 갱신됨 : INTERSTITIAL_FIRST_SHOW_AT_PLACEMENT"));
  EXPECT_TRUE(world().log().Contains(engine::LogType::Warning, "오 서버로부터 갱신됨 : RV_RESET_INT_QUEUE"));
  EXPECT_TRUE(world().log().Contains(engine::LogType::Warning, "오 서버로부터 갱신됨 : INTERSTITIAL_AD_INTERVAL_DEPENDENCY"));

  world().log().Clear();
  // The mode is AND by now, so accepting the lower-case text in any form would show as a change of
  // mode or of stored text.
  sdk->remote = {{"INTERSTITIAL_AD_INTERVAL_DEPENDENCY", "or"}};
  ads->RegisterFirebaseConfigs();
  EXPECT_EQ(ads->nowAdMode, AdMode::TimerAndFrequencyMode);
  EXPECT_EQ(ads->INTERSTITIAL_AD_INTERVAL_DEPENDENCY, "AND");
  EXPECT_TRUE(world().log().Contains(engine::LogType::Warning, "기본값 쓰자~ : INTERSTITIAL_AD_INTERVAL_DEPENDENCY"));
}

// Both times count from the end of the video, with the interval at its default of 20. A reset to
// 25 is already past it, so the next tick shows an ad. From 0 it takes 20 ticks, and from -5 it
// takes 25, which is why the quiet spans are 19 and 24 seconds.
struct RewardResetCase {
  const char* name;
  const char* reset;
  double quietSeconds;  // no interstitial within this after the video
  double dueSeconds;    // one by then
};

class RewardResetTest : public AdManagerTest, public ::testing::WithParamInterface<RewardResetCase> {};

TEST_P(RewardResetTest, ARewardedVideoWatchedToTheEndSetsTheClockToTheRemoteValue) {
  SetUpAds(1, {{"RV_RESET_INT_QUEUE", GetParam().reset}});
  sdk->holdRewarded = true;
  StartClock();
  // This first ad puts the clock at 0 and leaves the game in an after-scene, where the clock may
  // show the next one by itself.
  Enter(SceneName::LevelClearAfter);
  ASSERT_EQ(Interstitials(), 1);
  world().Seconds(4.0);

  ads->ShowRewardedVideo(RVTypeName::None);
  const int pausedAt = ads->adTimer;
  world().Seconds(5.0);
  EXPECT_EQ(ads->adTimer, pausedAt) << "the clock stands still while the game is paused";
  // Calls the success handler directly, without going through the SDK's report. The clock must
  // hold the remote value at once, before any tick.
  ads->OnVideoSuccessEvent();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(ads->adTimer, std::stoi(GetParam().reset));

  world().Seconds(GetParam().quietSeconds);
  EXPECT_EQ(Interstitials(), 1);
  // Waits only for the rest, since the quiet span has already passed.
  world().Seconds(GetParam().dueSeconds - GetParam().quietSeconds);
  EXPECT_EQ(Interstitials(), 2);
}

INSTANTIATE_TEST_SUITE_P(Resets, RewardResetTest,
                         ::testing::Values(RewardResetCase{"AboveTheInterval", "25", 0.0, 1.2},
                                           RewardResetCase{"Zero", "0", 19.0, 21.2},
                                           RewardResetCase{"Negative", "-5", 24.0, 26.2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdManagerTest, ABoosterVideoActivatesTheOfferAndSendsItsUpgradeEvent) {
  SetUpAds(3);
  sdk->holdRewarded = true;
  game.stages().ConsistStage(marudo::StageName::Dalgona);
  ads->ShowRewardedVideo(RVTypeName::BoosterRv_HotNeedle);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_EQ(ads->recentRewardedVideoParam, RVTypeName::BoosterRv_HotNeedle);
  EXPECT_EQ(sdk->Count("ShowRewarded default"), 1);

  // A value other than 0 makes the reset visible. No remote value is given in this test, so the
  // default reset of 0 applies.
  ads->adTimer = 17;
  Tarnwell::HyperCasual::LumaSDK::ReportRewardedOutcome(Tarnwell::HyperCasual::RewardedOutcome::Success);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(ads->adTimer, 0);
  EXPECT_TRUE(game.scene().uiManager->panel_boosterRV->GetBoosterRVPlan(RVTypeName::BoosterRv_HotNeedle)->isActivated);
  // The whole list is compared, so order counts and an extra event fails: the try is sent when the
  // video is requested, the success and the upgrade after the reward.
  EXPECT_EQ(sdk->events, (std::vector<std::string>{"RewardVideoTryBoosterRv_HotNeedle",
                                                   "RewardVideoSucceedBoosterRv_HotNeedle", "level_end"}));
  const engine::NativeBundle upgrade = game.EventsNamed("level_end").front();
  // The level is the stage index given to SetUpAds. It is sent as text, whereas the cost below is
  // an integer.
  EXPECT_EQ(GameTestWorld::Param(upgrade, "max_level_id"), "3");
  EXPECT_EQ(GameTestWorld::Param(upgrade, "upgrade_name"), "BoosterRv_HotNeedle");
  EXPECT_EQ(GameTestWorld::Param(upgrade, "upgrade_currency"), "watchedAdVideo");
  EXPECT_EQ(GameTestWorld::Param(upgrade, "upgrade_cost"), "<int 1>");
  const auto recorded = GameTestWorld::analytics().RecordedEvents();
  ASSERT_FALSE(recorded.empty());
  EXPECT_EQ(recorded.front().name, "RewardVideoTryBoosterRv_HotNeedle");
  EXPECT_FALSE(recorded.front().parameters.has_value()) << "sent without parameters";
}

// The clock keeps its 7, so neither ending earns the reset that a watched video gives. The only
// events are the two tries, and the scene plan is still empty, so the skip did not happen.
TEST_F(AdManagerTest, AFailedOrCancelledVideoOnlyResumesTheGame) {
  SetUpAds(1);
  sdk->holdRewarded = true;
  for (auto outcome : {Tarnwell::HyperCasual::RewardedOutcome::Fail, Tarnwell::HyperCasual::RewardedOutcome::Canceled}) {
    ads->adTimer = 7;
    ads->ShowRewardedVideo(RVTypeName::SkipRv_Level);
    Tarnwell::HyperCasual::LumaSDK::ReportRewardedOutcome(outcome);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(ads->adTimer, 7);
  }
  EXPECT_EQ(sdk->events, (std::vector<std::string>{"RewardVideoTrySkipRv_Level", "RewardVideoTrySkipRv_Level"}));
  EXPECT_FALSE(gameManager->nowScenePlan);
}

}  // namespace
}  // namespace gametest
