// The scene graph end to end with the test round: start-up, assembly, the start touch, clear,
// fail, retry and skip, and the level analytics they send.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/platform/player_prefs.h"
#include "engine/render/render_settings.h"
#include "game/common/data_manager.h"
#include "sdk/luma_sdk.h"
#include "sdk/rewarded_outcome.h"
#include "tests/game/flow/flow_fixture.h"

namespace flowtest {
namespace {

using marudo::DataManager;
using marudo::SceneName;
using marudo::StageName;

int CountMessages(const std::vector<std::string>& messages, const std::string& text) {
  return static_cast<int>(std::count(messages.begin(), messages.end(), text));
}

class SceneFlowTest : public FlowTest {
 protected:
  // A flow that runs as designed logs no error anywhere on the way.
  void TearDown() override {
    if (!expectErrors) {
      EXPECT_EQ(world.log().Messages(engine::LogType::Error), std::vector<std::string>{});
    }
  }
  bool expectErrors = false;

  std::vector<std::string> Infos() { return world.log().Messages(engine::LogType::Log); }
  std::vector<std::string> Warnings() { return world.log().Messages(engine::LogType::Warning); }
};

TEST_F(SceneFlowTest, StartRunsInitializeThenAssemblesTheFirstStageAndWaitsForTheTouch) {
  Build();
  ReachSettled(SceneName::TapToStart);

  const std::vector<std::string> infos = Infos();
  const auto at = [&](const std::string& text) { return std::find(infos.begin(), infos.end(), text) - infos.begin(); };
  EXPECT_LT(at("step : Initialize에 들어왔습니다"), at("step : ConsistStage에 들어왔습니다"));
  EXPECT_LT(at("step : ConsistStage에 들어왔습니다"), at("step : TapToStart에 들어왔습니다"));
  EXPECT_LT(at("step : TapToStart에 들어왔습니다"), static_cast<std::ptrdiff_t>(infos.size()));
  EXPECT_TRUE(world.log().Contains(engine::LogType::Warning,
                                   "recent unique str으로 스테이지를 찾을수 없었기 때문에, 첫번째 등록된 스테이지로 시작합니다."));

  EXPECT_EQ(engine::Application::targetFrameRate(), 300);
  EXPECT_EQ(stages->nowStageName, StageName::Mugungwha);
  ASSERT_NE(Round(), nullptr);
  EXPECT_EQ(Round()->initializeCalls, 1);
  EXPECT_EQ(mugungwhaPanel->initializeCalls, 1);
  EXPECT_EQ(dalgonaPanel->initializeCalls, 0);
  EXPECT_EQ(game->nowScenePlan->nowCameraIndex, 1) << "the stage's cameraIndexToUse";
  EXPECT_EQ(engine::RenderSettings::skybox, ui->skyBox_ocean);
  EXPECT_EQ(ui->panel_boosterRV->nowBoosterRVPlan->boosterTypeName, marudo::RVTypeName::BoosterRv_MugungwhaSpeed);
  EXPECT_FLOAT_EQ(ui->blackPanel->color.a, 0.0f) << "faded in for the start touch";
  EXPECT_EQ(DataManager::GameTurnOnCount_LOCAL(), 1);

  ASSERT_EQ(EventNames(), (std::vector<std::string>{"level_start", "level_0_start"}));
  const engine::NativeBundle start = EventsNamed("level_start").front();
  EXPECT_EQ(Text(start, "level_id"), "Mugungwha");
  EXPECT_EQ(Text(start, "attempt"), "0");

  world.Seconds(2.0);
  EXPECT_TRUE(InScene(SceneName::TapToStart)) << "nothing starts the round without a touch";
  EXPECT_FALSE(Round()->inGameStarted);
}

TEST_F(SceneFlowTest, EveryLaunchCountsOnceAfterTheFirstSceneChange) {
  DataManager::SetGameTurnOnCount_LOCAL(4);
  Build();
  world.Frame();
  EXPECT_EQ(DataManager::GameTurnOnCount_LOCAL(), 5);
  EXPECT_FALSE(DataManager::IsFirstPlayForThisGame_LOCAL());
  EXPECT_TRUE(ads->isAdManagerStarted);
  EXPECT_EQ(sdk->Count("StartLumaSDK"), 1);
  // The first scene change is counted before the ad clock starts, and it is no ad scene.
  EXPECT_GE(ads->adFrequencyStack, 1);
  EXPECT_EQ(sdk->Count("ShowInterstitial default"), 0);
}

struct StoredStageCase {
  const char* stored;  // null: nothing stored
  StageName expected;
  bool warned;
};

class StoredStageTest : public SceneFlowTest, public ::testing::WithParamInterface<StoredStageCase> {};

TEST_P(StoredStageTest, TheStoredStageIsResumedAndAnUnknownOneFallsBackToTheFirstListed) {
  if (GetParam().stored != nullptr) DataManager::SetRecentStageUniqueStr_LOCAL(GetParam().stored);
  Build();
  ReachSettled(SceneName::TapToStart);
  EXPECT_EQ(stages->nowStageName, GetParam().expected);
  EXPECT_EQ(world.log().Contains(engine::LogType::Warning,
                                 "recent unique str으로 스테이지를 찾을수 없었기 때문에, 첫번째 등록된 스테이지로 시작합니다."),
            GetParam().warned);
}

INSTANTIATE_TEST_SUITE_P(Stored, StoredStageTest,
                         ::testing::Values(StoredStageCase{nullptr, StageName::Mugungwha, true},
                                           StoredStageCase{"renamed-stage", StageName::Mugungwha, true},
                                           StoredStageCase{"STAGE-DALGONA", StageName::Mugungwha, true},
                                           StoredStageCase{"stage-dalgona", StageName::Dalgona, false}));

TEST_F(SceneFlowTest, APressOnAUiButtonDoesNotStartTheRoundButAPressElsewhereDoes) {
  Build();
  ReachSettled(SceneName::TapToStart);

  Tap(kCornerButton);
  world.Frames(5);
  EXPECT_EQ(cornerButtonClicks, 1) << "the button itself got the tap";
  EXPECT_TRUE(InScene(SceneName::TapToStart));

  // This stage starts on the press itself, before any release.
  world.script().Press(kFreeSpot);
  world.Frame();
  EXPECT_TRUE(InScene(SceneName::InGame_Mugungwha));
  ASSERT_NE(Round(), nullptr);
  EXPECT_TRUE(Round()->inGameStarted);
  world.script().Release();
  world.Frame();
}

TEST_F(SceneFlowTest, AStageThatStartsOnReleaseWaitsForThePressToEnd) {
  DataManager::SetRecentStageUniqueStr_LOCAL("stage-dalgona");
  Build();
  ReachSettled(SceneName::TapToStart);

  world.script().Press(kFreeSpot);
  world.Frames(10);
  EXPECT_TRUE(InScene(SceneName::TapToStart)) << "held, not released";
  world.script().Release();
  world.Frame();
  EXPECT_TRUE(InScene(SceneName::InGame_Dalgona));
}

TEST_F(SceneFlowTest, ClearingThroughTheNextButtonPays250AndMovesToTheNextStage) {
  Build();
  PlayTo(true);
  EXPECT_TRUE(clearPanel->activeSelf());
  EXPECT_FALSE(failPanel->activeSelf());
  EXPECT_EQ(ui->moneyText_clear->text, "250");
  EXPECT_EQ(game->nowScenePlan->nowCameraIndex, 1);
  const engine::Ref<TestRound> clearedRound(Round());

  Tap(kNextButton);
  EXPECT_TRUE(InScene(SceneName::LevelClearAfter));
  EXPECT_TRUE(world.log().Contains(engine::LogType::Log, "Clear의 버튼으로 넘어온 경우"));
  EXPECT_EQ(DataManager::Money_LOCAL(), 250);
  EXPECT_EQ(ui->moneyText_always->text, "250");
  EXPECT_EQ(DataManager::RecentStageUniqueStr_LOCAL(), "stage-dalgona");
  EXPECT_EQ(DataManager::StageIndex_LOCAL(), 1);
  EXPECT_TRUE(world.log().Contains(engine::LogType::Warning, "Next Stage Predicted : Dalgona"));
  // The stage index is already 1 when the after-scene is counted, so the first clear is an
  // ad moment.
  EXPECT_EQ(sdk->Count("ShowInterstitial default"), 1);

  ReachSettled(SceneName::TapToStart);
  EXPECT_EQ(stages->nowStageName, StageName::Dalgona);
  EXPECT_FALSE(clearedRound) << "the cleared stage's copy is gone";
  EXPECT_FALSE(clearPanel->activeSelf());

  EXPECT_EQ(EventNames(), (std::vector<std::string>{"level_start", "level_0_start", "level_end", "level_0_end",
                                                    "tutorial_started", "tutorial_completed", "level_start",
                                                    "level_1_start"}));
  const engine::NativeBundle end = EventsNamed("level_end").front();
  std::vector<std::string> keys;
  for (const auto& entry : end.entries()) keys.push_back(entry.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"result", "attempt", "new_highscore", "level_id", "ads_watched_to_continue",
                                            "result_range", "distance"}));
  EXPECT_EQ(Text(end, "result"), "win");
  EXPECT_EQ(Text(end, "attempt"), "0");
  EXPECT_EQ(Text(end, "level_id"), "Mugungwha");
  EXPECT_EQ(Text(end, "ads_watched_to_continue"), "<false>");
  EXPECT_EQ(Text(end, "new_highscore"), "");
  EXPECT_EQ(Text(EventsNamed("tutorial_completed").front(), "step"), "Mugungwha");
  EXPECT_EQ(Text(EventsNamed("level_start").back(), "level_id"), "Dalgona");

  // The analytics stand-in wrote the same events, in order, to the data folder.
  std::ifstream file(world.dataDirectory() / plugins::FirebaseAnalytics::kEventsFileName);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  const auto recorded = analytics().RecordedEvents();
  ASSERT_EQ(lines.size(), recorded.size());
  EXPECT_EQ(lines.front(), R"({"event":"level_start","params":{"level_id":"Mugungwha","attempt":"0"}})");
  EXPECT_EQ(lines[2],
            R"({"event":"level_end","params":{"result":"win","attempt":"0","new_highscore":"","level_id":"Mugungwha",)"
            R"("ads_watched_to_continue":false,"result_range":"","distance":""}})");
  EXPECT_EQ(lines[3], R"({"event":"level_0_end"})");
}

TEST_F(SceneFlowTest, RetryingReplaysAFreshCopyAndCountsAttemptsUntilTheClear) {
  Build();
  for (int attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    PlayTo(false);
    EXPECT_TRUE(failPanel->activeSelf());
    const engine::Ref<TestRound> failedRound(Round());

    Tap(kRetryButton);
    EXPECT_TRUE(InScene(SceneName::Fail)) << "the decline button waits for the countdown";
    world.Seconds(5.0);
    Tap(kRetryButton);
    ASSERT_TRUE(InScene(SceneName::LevelFailAfter));
    EXPECT_EQ(Text(EventsNamed("level_end").back(), "result"), "lost");
    EXPECT_EQ(Text(EventsNamed("level_end").back(), "attempt"), std::to_string(attempt));
    EXPECT_EQ(Text(EventsNamed("level_end").back(), "ads_watched_to_continue"), "<false>");

    ReachSettled(SceneName::TapToStart);
    EXPECT_EQ(stages->nowStageName, StageName::Mugungwha) << "the same stage again";
    EXPECT_FALSE(failedRound);
    EXPECT_EQ(Round()->initializeCalls, 1);
    EXPECT_EQ(Text(EventsNamed("level_start").back(), "attempt"), std::to_string(attempt));
  }
  EXPECT_EQ(DataManager::StageIndex_LOCAL(), 0);
  EXPECT_EQ(DataManager::Money_LOCAL(), 0);

  PlayTo(true);
  Tap(kNextButton);
  EXPECT_EQ(Text(EventsNamed("level_end").back(), "result"), "win");
  EXPECT_EQ(Text(EventsNamed("level_end").back(), "attempt"), "2");
  EXPECT_EQ(stages->GetStagePlan(StageName::Mugungwha)->analytics_attempts, 0);
}

TEST_F(SceneFlowTest, SkippingThroughARewardedSuccessClearsTheStageWithoutPay) {
  Build();
  sdk->forwardRewarded = false;
  PlayTo(false);

  Tap(kSkipButton);
  EXPECT_EQ(sdk->Count("ShowRewarded default"), 1);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_EQ(sdk->events.back(), "RewardVideoTrySkipRv_Level");
  world.Frames(30);
  EXPECT_TRUE(InScene(SceneName::Fail)) << "paused while the video plays";

  // The rewarded mechanism reports the ending.
  Tarnwell::HyperCasual::LumaSDK::ReportRewardedOutcome(Tarnwell::HyperCasual::RewardedOutcome::Success);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(InScene(SceneName::LevelClearAfter));
  EXPECT_TRUE(world.log().Contains(engine::LogType::Log, "Fail에서 SkipRV로 넘어온 경우"));
  EXPECT_EQ(DataManager::Money_LOCAL(), 0);
  EXPECT_EQ(DataManager::StageIndex_LOCAL(), 1);
  EXPECT_EQ(DataManager::RecentStageUniqueStr_LOCAL(), "stage-dalgona");

  const auto ends = EventsNamed("level_end");
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(Text(ends[0], "result"), "win");
  EXPECT_EQ(Text(ends[0], "ads_watched_to_continue"), "<true>");
  EXPECT_EQ(Text(ends[1], "upgrade_name"), "SkipRv_Level");
  EXPECT_EQ(Text(ends[1], "max_level_id"), "1");
  const auto names = EventNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "RewardVideoSucceedSkipRv_Level"), names.end());

  ReachSettled(SceneName::TapToStart);
  EXPECT_EQ(stages->nowStageName, StageName::Dalgona);
}

TEST_F(SceneFlowTest, ARewardedVideoThatCannotBeShownResumesTheFailScreenWithNoReward) {
  Build();
  PlayTo(false);
  Tap(kSkipButton);
  world.Frames(2);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(InScene(SceneName::Fail));
  const auto names = EventNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "RewardVideoTrySkipRv_Level"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "RewardVideoSucceedSkipRv_Level"), 0);
  EXPECT_EQ(DataManager::StageIndex_LOCAL(), 0);
}

TEST_F(SceneFlowTest, NumberedLevelEventsStopAfterStageIndexTwenty) {
  DataManager::SetStageIndex_LOCAL(20);
  Build();
  PlayTo(true);
  Tap(kNextButton);
  ReachSettled(SceneName::TapToStart);

  const auto names = EventNames();
  const auto has = [&](const char* name) { return std::find(names.begin(), names.end(), name) != names.end(); };
  EXPECT_TRUE(has("level_20_start"));
  EXPECT_TRUE(has("level_20_end"));
  EXPECT_FALSE(has("level_21_start"));
  EXPECT_EQ(std::count(names.begin(), names.end(), "level_start"), 2) << "the plain events go on";
  EXPECT_EQ(DataManager::StageIndex_LOCAL(), 21);
}

TEST_F(SceneFlowTest, AskingForTheCurrentSceneAgainWarnsAndKeepsTheFirstClearScreen) {
  Build();
  PlayTo(true);
  const int warningsBefore = CountMessages(Warnings(), "현재 스텝과 같은 스텝으로 이동하려는 시도");
  game->MakeScene(SceneName::LevelClear);
  world.Frames(3);
  EXPECT_EQ(CountMessages(Warnings(), "현재 스텝과 같은 스텝으로 이동하려는 시도"), warningsBefore + 1);
  EXPECT_EQ(CountMessages(Infos(), "step : LevelClear에 들어왔습니다"), 1) << "the scene routine is not restarted";
  EXPECT_TRUE(InScene(SceneName::LevelClear));
}

struct FaultCase {
  const char* name;
  SceneDataOptions options;
  const char* mentions;
};

class SceneDataFaultTest : public SceneFlowTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(SceneDataFaultTest, StartUpRefusesToRunAndNamesWhatIsMissing) {
  expectErrors = true;
  Build(GetParam().options);
  EXPECT_THROW(game->ValidateSceneData(), marudo::SceneDataError);
  world.Frames(5);

  bool named = false;
  for (const std::string& error : world.log().Messages(engine::LogType::Error)) {
    named = named || (error.find("GameManager") != std::string::npos && error.find(GetParam().mentions) != std::string::npos);
  }
  EXPECT_TRUE(named) << "an error naming: " << GetParam().mentions;
  EXPECT_FALSE(game->enabled());
  EXPECT_FALSE(game->nowScenePlan);
  for (const std::string& info : Infos()) EXPECT_EQ(info.rfind("step : ", 0), std::string::npos) << info;
  EXPECT_EQ(DataManager::GameTurnOnCount_LOCAL(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SceneDataFaultTest,
    ::testing::Values(
        FaultCase{"MissingFixedScene", {.scenesWithoutPlan = {SceneName::Fail}}, "no ScenePlan for scene 'Fail'"},
        FaultCase{"MissingInGameScene",
                  {.scenesWithoutPlan = {SceneName::InGame_Dalgona}},
                  "no ScenePlan for scene 'InGame_Dalgona'"},
        FaultCase{"PlanWithoutCameras",
                  {.scenesWithoutCameras = {SceneName::TapToStart}},
                  "the ScenePlan of scene 'TapToStart' has no CameraPlan"},
        FaultCase{"EmptyStageList", {.stageNameList = {}}, "stageNameList is empty"},
        FaultCase{"UnplannedListedStage",
                  {.stageNameList = {StageName::Mugungwha, StageName::GlassBridge}},
                  "no StagePlan for listed stage 'GlassBridge'"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST_F(SceneFlowTest, ASceneThatNoStageReachesNeedsNoPlan) {
  Build({.stageNameList = {StageName::Mugungwha}, .scenesWithoutPlan = {SceneName::InGame_Dalgona}});
  EXPECT_NO_THROW(game->ValidateSceneData());
  ReachSettled(SceneName::TapToStart);
}

}  // namespace
}  // namespace flowtest
