// A stage's outcome on the shipped scene with test rounds: the clear screen and its next
// button, the fail screen's countdown and retry, the skip through a rewarded video, and the
// level analytics these send, in memory and in the analytics file.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/render/render_settings.h"
#include "game/common/data_manager.h"
#include "sdk/luma_sdk.h"
#include "sdk/rewarded_outcome.h"
#include "tests/game/support/game_flow_test.h"

namespace gametest {
namespace {

using marudo::DataManager;
using marudo::SceneName;
using marudo::StageName;

using StageOutcomeTest = GameFlowTest;

// Each test plays the shipped scene to a clear or a failure with PlayTo, taps the buttons of that
// screen, and lets the flow settle at the next TapToStart. Along the way it checks the saved money
// and stage index, which stage copy is alive, and the analytics events that were sent. A clear
// advances the stage index and moves to the next stage, while a retry keeps the index and replays
// the same stage in a fresh copy. Waits matter: the decline button works only after the countdown,
// and a rewarded video holds game time until its ending is reported.
TEST_F(StageOutcomeTest, TheNextButtonPays250AndMovesOnToTheNextStage) {
  GameTestWorld& game = MakeGame();
  const content::MainScene& scene = game.scene();
  ASSERT_TRUE(game.PlayTo(true));
  EXPECT_TRUE(GameTestWorld::Shown(scene.screens.nextButton->gameObject()));
  EXPECT_TRUE(GameTestWorld::AllHidden(*scene.screens.tapToStartPanel));
  EXPECT_TRUE(GameTestWorld::AllHidden(*scene.screens.failPanel));
  EXPECT_FALSE(GameTestWorld::Shown(scene.screens.boosterButton->gameObject())) << "the round hides the offer once decided";
  // The clear screen already shows the reward while the saved money is still 0. The pay is booked
  // by the tap on the next button, not by reaching the screen.
  EXPECT_EQ(scene.uiManager->moneyText_clear->text, "250");
  EXPECT_EQ(DataManager::Money_LOCAL(), 0);
  EXPECT_EQ(game.game().nowScenePlan->nowCameraIndex, game.stages().GetStagePlan(StageName::Mugungwha)->cameraIndexToUse);
  // Taken before the tap so that the destruction of this copy can be seen once the next stage is
  // in place.
  const engine::Ref<TestRound> clearedRound(game.Round());

  game.Tap(*scene.screens.nextButton);
  EXPECT_TRUE(game.InScene(SceneName::LevelClearAfter));
  EXPECT_TRUE(game.world().log().Contains(engine::LogType::Log, "Clear의 버튼으로 넘어온 경우"));
  EXPECT_EQ(DataManager::Money_LOCAL(), 250);
  EXPECT_EQ(scene.uiManager->moneyText_always->text, "250");
  // The index and the next stage's unique string are saved right at the tap, before the next stage
  // is assembled.
  EXPECT_EQ(DataManager::StageIndex_LOCAL(), 1);
  EXPECT_EQ(DataManager::RecentStageUniqueStr_LOCAL(), "test-Dalgona");
  EXPECT_TRUE(game.world().log().Contains(engine::LogType::Warning, "Next Stage Predicted : Dalgona"));
  // The stage index is already 1 when the after-scene is counted, so the first clear is an
  // ad moment.
  EXPECT_EQ(game.sdk().Count("ShowInterstitial default"), 1);

  ASSERT_TRUE(game.Settle(SceneName::TapToStart));
  EXPECT_FALSE(clearedRound) << "the cleared stage's copy is gone";
  ASSERT_NE(game.Round(), nullptr);
  EXPECT_EQ(game.stages().nowStageName, StageName::Dalgona);
  EXPECT_EQ(game.Round()->stageName, StageName::Dalgona);
  EXPECT_EQ(engine::RenderSettings::skybox, scene.uiManager->skyBox_winterNight);
  EXPECT_TRUE(GameTestWorld::AllHidden(*scene.screens.levelClearPanel));
  EXPECT_EQ(DataManager::Money_LOCAL(), 250) << "money comes only from the next button";

  // The order is part of the check: the end events of the first stage, then the tutorial pair,
  // then the start of the next stage. The numbered names follow the stage index, so 0 is used for
  // the cleared stage and 1 for the one after it.
  EXPECT_EQ(game.EventNames(), (std::vector<std::string>{"no_tablet", "level_start", "level_0_start", "level_end", "level_0_end",
                                                         "tutorial_started", "tutorial_completed", "level_start",
                                                         "level_1_start"}));
  const engine::NativeBundle end = game.EventsNamed("level_end").front();
  std::vector<std::string> keys;
  for (const auto& entry : end.entries()) keys.push_back(entry.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"result", "attempt", "new_highscore", "level_id", "ads_watched_to_continue",
                                            "result_range", "distance"}));
  EXPECT_EQ(GameTestWorld::Param(end, "result"), "win");
  EXPECT_EQ(GameTestWorld::Param(end, "attempt"), "0");
  EXPECT_EQ(GameTestWorld::Param(end, "level_id"), "Mugungwha");
  // Param shows a boolean in angle brackets, which sets it apart from a string such as the attempt
  // count.
  EXPECT_EQ(GameTestWorld::Param(end, "ads_watched_to_continue"), "<false>");
  EXPECT_EQ(GameTestWorld::Param(end, "new_highscore"), "");
  EXPECT_EQ(GameTestWorld::Param(game.EventsNamed("tutorial_completed").front(), "step"), "Mugungwha");
  EXPECT_EQ(GameTestWorld::Param(game.EventsNamed("level_start").back(), "level_id"), "Dalgona");
}

TEST_F(StageOutcomeTest, TheFailScreenCountsDownThenRetryReplaysAFreshCopyWithTheAttemptCounted) {
  GameTestWorld& game = MakeGame();
  const content::MainScene& scene = game.scene();
  ASSERT_TRUE(game.PlayTo(false));
  const engine::Ref<TestRound> firstCopy(game.Round());
  EXPECT_TRUE(GameTestWorld::Shown(scene.screens.skipButton->gameObject()));
  EXPECT_TRUE(GameTestWorld::AllHidden(*scene.screens.levelClearPanel));

  // The decline button does nothing during the countdown.
  EXPECT_FALSE(scene.screens.noThanksButton->interactable);
  // The tap is made although the button is not interactable, and the scene must stay on Fail.
  game.Tap(*scene.screens.noThanksButton);
  EXPECT_TRUE(game.InScene(SceneName::Fail));
  // Kept for comparison after the countdown, when the gauge must have gone down.
  const float fillEarly = scene.uiManager->failGaugeBar->fillRect->fillAmount();

  // Whole seconds left, counted down to 0 on the frame that ends the countdown.
  std::vector<std::string> digits;
  for (int frame = 0; frame < 270; ++frame) {
    // The text is sampled once per frame and stored only when it changes, so many frames showing
    // the same digit give one entry.
    if (digits.empty() || digits.back() != scene.uiManager->countdownText->text)
      digits.push_back(scene.uiManager->countdownText->text);
    game.world().Frame();
  }
  // This guards the iterator arithmetic below, which needs at least four entries. Only the last
  // four are compared, so whatever was shown earlier does not matter.
  ASSERT_GE(digits.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(digits.end() - 4, digits.end()), (std::vector<std::string>{"3", "2", "1", "0"}));
  EXPECT_TRUE(scene.screens.noThanksButton->interactable);
  EXPECT_LT(scene.uiManager->failGaugeBar->fillRect->fillAmount(), fillEarly);
  game.Tap(*scene.screens.noThanksButton);
  ASSERT_TRUE(game.InScene(SceneName::LevelFailAfter));
  const engine::NativeBundle lost = game.EventsNamed("level_end").back();
  EXPECT_EQ(GameTestWorld::Param(lost, "result"), "lost");
  // The failure is counted before the event is sent: the level started with attempt 0 and its loss
  // reports 1.
  EXPECT_EQ(GameTestWorld::Param(lost, "attempt"), "1");
  EXPECT_EQ(GameTestWorld::Param(lost, "ads_watched_to_continue"), "<false>");

  ASSERT_TRUE(game.Settle(SceneName::TapToStart));
  EXPECT_FALSE(firstCopy) << "a retry plays a fresh copy of the stage";
  ASSERT_NE(game.Round(), nullptr);
  EXPECT_EQ(game.Round()->stageName, StageName::Mugungwha) << "the same stage again";
  EXPECT_EQ(game.Round()->initializeCalls, 1);
  // A retry leaves the stage index alone, which is why the same stage comes up again.
  EXPECT_EQ(DataManager::StageIndex_LOCAL(), 0);
  EXPECT_EQ(DataManager::Money_LOCAL(), 0);
  EXPECT_TRUE(GameTestWorld::Shown(scene.screens.boosterButton->gameObject())) << "the offer is back for the new attempt";

  // A second failure, then the clear: each "lost" counts one more attempt, the clear reports
  // the count and resets it.
  ASSERT_TRUE(game.PlayTo(false));
  // Waits out the countdown; a tap before its end would be ignored and the flow would stay on the
  // fail screen.
  game.world().Seconds(5.5);
  game.Tap(*scene.screens.noThanksButton);
  ASSERT_TRUE(game.PlayTo(true));
  game.Tap(*scene.screens.nextButton);
  ASSERT_TRUE(game.Settle(SceneName::TapToStart));

  std::vector<std::string> ends;
  for (const auto& end : game.EventsNamed("level_end"))
    ends.push_back(GameTestWorld::Param(end, "result") + " " + GameTestWorld::Param(end, "attempt"));
  // Both losses raise the count before reporting it. The win reports the 2 it finds and adds
  // nothing.
  EXPECT_EQ(ends, (std::vector<std::string>{"lost 1", "lost 2", "win 2"}));
  std::vector<std::string> starts;
  for (const auto& start : game.EventsNamed("level_start")) {
    starts.push_back(GameTestWorld::Param(start, "level_id") + " " + GameTestWorld::Param(start, "attempt"));
  }
  // A start event carries the number of failures so far, so the three tries at the first stage
  // report 0, 1 and 2. The next stage has a count of its own and begins at 0.
  EXPECT_EQ(starts, (std::vector<std::string>{"Mugungwha 0", "Mugungwha 1", "Mugungwha 2", "Dalgona 0"}));
  EXPECT_EQ(game.stages().GetStagePlan(StageName::Mugungwha)->analytics_attempts, 0);
}

TEST_F(StageOutcomeTest, SkippingThroughARewardedSuccessClearsTheStageWithoutPay) {
  GameTestWorld& game = MakeGame();
  const content::MainScene& scene = game.scene();
  ASSERT_TRUE(game.PlayTo(false));

  game.Tap(*scene.screens.skipButton);
  // The video was requested once, and the event for the attempt is sent with the request, before
  // the outcome is known.
  EXPECT_EQ(game.sdk().Count("ShowRewarded default"), 1);
  EXPECT_EQ(game.sdk().events.back(), "RewardVideoTrySkipRv_Level");
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f) << "the game waits for the video";
  // Frames still run at time scale 0, but the fail scene must not move on during them.
  game.world().Frames(30);
  EXPECT_TRUE(game.InScene(SceneName::Fail)) << "paused while the video plays";

  // The rewarded mechanism reports the ending.
  Tarnwell::HyperCasual::LumaSDK::ReportRewardedOutcome(Tarnwell::HyperCasual::RewardedOutcome::Success);
  // No frame runs between the report and these checks, so the call itself must restore the time
  // scale and change the scene.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(game.InScene(SceneName::LevelClearAfter));
  EXPECT_TRUE(game.world().log().Contains(engine::LogType::Log, "Fail에서 SkipRV로 넘어온 경우"));
  // This is the difference from the next button: the stage counts as cleared and the index
  // advances, but the 250 is not paid.
  EXPECT_EQ(DataManager::Money_LOCAL(), 0);
  EXPECT_EQ(DataManager::StageIndex_LOCAL(), 1);
  EXPECT_EQ(DataManager::RecentStageUniqueStr_LOCAL(), "test-Dalgona");
  EXPECT_EQ(game.EventsNamed("RewardVideoTrySkipRv_Level").size(), 1u);
  EXPECT_EQ(game.EventsNamed("RewardVideoSucceedSkipRv_Level").size(), 1u);

  const auto ends = game.EventsNamed("level_end");
  // A skip sends two level_end events: the usual win, marked as continued by an ad, and a second
  // one that names the rewarded placement. Its max_level_id of 1 equals the stage index after the
  // skip.
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(GameTestWorld::Param(ends[0], "result"), "win");
  EXPECT_EQ(GameTestWorld::Param(ends[0], "ads_watched_to_continue"), "<true>");
  EXPECT_EQ(GameTestWorld::Param(ends[1], "upgrade_name"), "SkipRv_Level");
  EXPECT_EQ(GameTestWorld::Param(ends[1], "max_level_id"), "1");

  ASSERT_TRUE(game.Settle(SceneName::TapToStart));
  // Checked again after the flow settles, so that a late payment during the after-scene would be
  // noticed.
  EXPECT_EQ(DataManager::Money_LOCAL(), 0);
  EXPECT_EQ(scene.uiManager->moneyText_always->text, "0");
  EXPECT_EQ(DataManager::StageIndex_LOCAL(), 1);
  EXPECT_EQ(game.stages().nowStageName, StageName::Dalgona);
  EXPECT_EQ(game.Round()->stageName, StageName::Dalgona);
}

TEST_F(StageOutcomeTest, ARewardedVideoThatCannotBeShownResumesTheFailScreenWithNoReward) {
  GameTestWorld& game = MakeGame();
  // With the hold switched off the request does not stay pending, and the game must come back by
  // itself without a reported success.
  game.sdk().holdRewarded = false;
  ASSERT_TRUE(game.PlayTo(false));
  game.Tap(*game.scene().screens.skipButton);
  game.world().Frames(2);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(game.InScene(SceneName::Fail));
  // The attempt is still counted once while the success event is missing, so the two events tell
  // requests from earned rewards.
  EXPECT_EQ(game.EventsNamed("RewardVideoTrySkipRv_Level").size(), 1u);
  EXPECT_EQ(game.EventsNamed("RewardVideoSucceedSkipRv_Level").size(), 0u);
  EXPECT_EQ(DataManager::StageIndex_LOCAL(), 0);
}

TEST_F(StageOutcomeTest, NumberedLevelEventsStopAfterStageIndexTwenty) {
  GameTestWorld& game = MakeGame();
  // Starts on the last index that still gets numbered events, so the two clears below cover both
  // sides of the limit: 20 and 21.
  DataManager::SetStageIndex_LOCAL(20);
  for (int stage = 0; stage < 2; ++stage) {
    ASSERT_TRUE(game.PlayTo(true));
    game.Tap(*game.scene().screens.nextButton);
  }
  ASSERT_TRUE(game.Settle(SceneName::TapToStart));

  std::vector<std::string> numbered;
  for (const std::string& name : game.EventNames()) {
    // The plain level_start and level_end share the prefix and have to be left out by name.
    if (name.starts_with("level_") && name != "level_start" && name != "level_end") numbered.push_back(name);
  }
  EXPECT_EQ(numbered, (std::vector<std::string>{"level_20_start", "level_20_end"}));
  // Stages 20, 21 and 22 were started but only the first two were finished, which gives three
  // starts and two ends.
  EXPECT_EQ(game.EventsNamed("level_start").size(), 3u) << "the plain events go on";
  EXPECT_EQ(game.EventsNamed("level_end").size(), 2u);
  EXPECT_EQ(DataManager::StageIndex_LOCAL(), 22);
}

TEST_F(StageOutcomeTest, TheAnalyticsFileHoldsTheFlowsEventsInOrderWithTheirParameters) {
  GameTestWorld& game = MakeGame();
  ASSERT_TRUE(game.PlayTo(false));
  // Lets the countdown run out so that the tap on the decline button takes effect.
  game.world().Seconds(5.5);
  game.Tap(*game.scene().screens.noThanksButton);
  ASSERT_TRUE(game.PlayTo(true));
  game.Tap(*game.scene().screens.nextButton);
  ASSERT_TRUE(game.Settle(SceneName::TapToStart));

  // The file is read while the game is still running, so the events must already be written by now
  // and not only at shutdown.
  std::ifstream file(game.AnalyticsFile());
  ASSERT_TRUE(file.is_open()) << game.AnalyticsFile();
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  EXPECT_EQ(lines.size(), GameTestWorld::analytics().RecordedEvents().size()) << "one line per recorded event";

  // The game's own events; the SDK may add lines of its own (user properties, milestones).
  std::vector<std::string> gameLines;
  for (const std::string& line : lines) {
    const nlohmann::json entry = nlohmann::json::parse(line);
    // An entry without an event name yields an empty string, which matches none of the prefixes
    // and is skipped.
    const std::string name = entry.value("event", "");
    if (name.starts_with("level_") || name.starts_with("tutorial_") || name.starts_with("RewardVideo"))
      gameLines.push_back(line);
  }
  // Whole lines are compared as text, so key order and value types count as well: the attempt is a
  // quoted string, the ad flag a bare boolean, and numbered events have no params at all.
  // level_0_start appears twice because a failure keeps the index, while level_0_end is sent only
  // on the clear.
  const std::vector<std::string> expected = {
      R"({"event":"level_start","params":{"level_id":"Mugungwha","attempt":"0"}})",
      R"({"event":"level_0_start"})",
      R"({"event":"level_end","params":{"result":"lost","attempt":"1","new_highscore":"","level_id":"Mugungwha","ads_watched_to_continue":false,"result_range":"","distance":""}})",
      R"({"event":"level_start","params":{"level_id":"Mugungwha","attempt":"1"}})",
      R"({"event":"level_0_start"})",
      R"({"event":"level_end","params":{"result":"win","attempt":"1","new_highscore":"","level_id":"Mugungwha","ads_watched_to_continue":false,"result_range":"","distance":""}})",
      R"({"event":"level_0_end"})",
      R"({"event":"tutorial_started","params":{"step":"Mugungwha"}})",
      R"({"event":"tutorial_completed","params":{"step":"Mugungwha"}})",
      R"({"event":"level_start","params":{"level_id":"Dalgona","attempt":"0"}})",
      R"({"event":"level_1_start"})",
  };
  EXPECT_EQ(gameLines, expected);
}

}  // namespace
}  // namespace gametest
