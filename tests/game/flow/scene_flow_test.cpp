// The scene machine on the shipped scene with test rounds: start-up and its refusal of broken
// scene data, the launch count, which stage is resumed, the start touch, and a request for the
// scene that is already current.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/ui/ui_sprites.h"
#include "engine/platform/application.h"
#include "engine/render/render_settings.h"
#include "game/common/data_manager.h"
#include "tests/game/support/game_flow_test.h"

namespace gametest {
namespace {

using marudo::DataManager;
using marudo::SceneName;
using marudo::StageName;

// Has to follow the game's log text. It says that no stage was found for the stored unique string
// and that the first registered stage is used.
constexpr const char* kFirstStageFallback =
    "recent unique str으로 스테이지를 찾을수 없었기 때문에, 첫번째 등록된 스테이지로 시작합니다.";

// Counts only messages equal to the whole text; a longer message that contains it is not counted.
int CountMessages(const std::vector<std::string>& messages, const std::string& text) {
  return static_cast<int>(std::count(messages.begin(), messages.end(), text));
}

using SceneFlowTest = GameFlowTest;

// Follows one start in two stages: a single frame to catch the black screen in Initialize, then a
// settled TapToStart where the round, panels, camera, sky, booster offer and events are compared
// with the first stage's plan.
TEST_F(SceneFlowTest, StartFadesToBlackRunsInitializeThenAssemblesTheFirstStageAndWaitsForTheTouch) {
  GameTestWorld& game = MakeGame();
  const content::MainScene& scene = game.scene();
  game.world().Frame();
  EXPECT_TRUE(game.InScene(SceneName::Initialize));
  EXPECT_FLOAT_EQ(scene.uiManager->blackPanel->color.a, 1.0f);

  ASSERT_TRUE(game.Settle(SceneName::TapToStart));
  const std::vector<std::string> infos = game.world().log().Messages(engine::LogType::Log);
  // Gives the position of a message in the log, or the log's size when it is missing.
  const auto at = [&](const std::string& text) { return std::find(infos.begin(), infos.end(), text) - infos.begin(); };
  EXPECT_LT(at("step : Initialize에 들어왔습니다"), at("step : ConsistStage에 들어왔습니다"));
  EXPECT_LT(at("step : ConsistStage에 들어왔습니다"), at("step : TapToStart에 들어왔습니다"));
  // Closes the chain: a missing message would sit at infos.size(), so the two comparisons above
  // could pass without the later text. With this bound, all three must be present and in order.
  EXPECT_LT(at("step : TapToStart에 들어왔습니다"), static_cast<std::ptrdiff_t>(infos.size()));
  // Nothing has been stored yet, so even a normal first start takes the fallback path and logs its
  // warning.
  EXPECT_TRUE(game.world().log().Contains(engine::LogType::Warning, kFirstStageFallback));
  EXPECT_EQ(engine::Application::targetFrameRate(), 300);
  EXPECT_EQ(DataManager::GameTurnOnCount_LOCAL(), 1);

  EXPECT_EQ(game.stages().nowStageName, StageName::Mugungwha);
  TestRound* round = game.Round();
  ASSERT_NE(round, nullptr);
  EXPECT_EQ(round->stageName, StageName::Mugungwha);
  EXPECT_EQ(round->initializeCalls, 1);
  EXPECT_FALSE(round->inGameStarted);
  const marudo::StagePlan& plan = *game.stages().GetStagePlan(StageName::Mugungwha);
  // Set-up has to reach the panel exactly once, and the other stage's panel not at all.
  EXPECT_EQ(plan.nowManualPanelObject->GetComponent<ManualPanel_TestRound>()->initializeCalls, 1);
  EXPECT_EQ(game.stages()
                .GetStagePlan(StageName::Dalgona)
                ->nowManualPanelObject->GetComponent<ManualPanel_TestRound>()
                ->initializeCalls,
            0)
      << "only the assembled stage's panel is set up";
  EXPECT_EQ(game.game().nowScenePlan->nowCameraIndex, plan.cameraIndexToUse);
  // Compares with the UIManager's own material, so another sky with equal settings would not do.
  EXPECT_EQ(engine::RenderSettings::skybox, scene.uiManager->skyBox_ocean);

  // The screen is clear, the tap-to-start screen and the stage's booster offer are up, the
  // progress gauge waits empty and hidden for the round.
  EXPECT_FLOAT_EQ(scene.uiManager->blackPanel->color.a, 0.0f);
  // Being transparent is not enough: a black panel that still took raycasts would swallow the
  // touch that starts the round.
  EXPECT_FALSE(scene.uiManager->blackPanel->raycastTarget);
  EXPECT_TRUE(GameTestWorld::Shown(scene.screens.tapToStartPanel->transform().Find("TapToStartLabel")->gameObject()));
  EXPECT_TRUE(GameTestWorld::Shown(scene.screens.boosterButton->gameObject()));
  EXPECT_EQ(scene.uiManager->panel_boosterRV->nowBoosterRVPlan->boosterTypeName,
            marudo::RVTypeName::BoosterRv_MugungwhaSpeed);
  EXPECT_EQ(scene.uiManager->panel_boosterRV->representImg->sprite,
            content::ui::BoosterSprite(marudo::RVTypeName::BoosterRv_MugungwhaSpeed));
  EXPECT_FALSE(GameTestWorld::Shown(scene.uiManager->progressBarSet->gameObject()));
  // Looked at while the gauge is hidden, so that the round does not open with a fill left over
  // from before.
  EXPECT_FLOAT_EQ(scene.uiManager->progressBarSet->gaugeBar->fillRect->fillAmount(), 0.0f);
  EXPECT_FALSE(GameTestWorld::Shown(scene.screens.nextButton->gameObject()));
  EXPECT_EQ(scene.uiManager->moneyText_always->text, "0");

  // The SDK's first provider check reports the phone as it starts on the first ad tick.
  ASSERT_EQ(game.EventNames(), (std::vector<std::string>{"no_tablet", "level_start", "level_0_start"}));
  // Taking front() is fine here because the assertion above has already established that there is
  // exactly one level_start.
  const engine::NativeBundle start = game.EventsNamed("level_start").front();
  EXPECT_EQ(GameTestWorld::Param(start, "level_id"), "Mugungwha");
  EXPECT_EQ(GameTestWorld::Param(start, "attempt"), "0");

  // Makes sure the spot used for starting is really free of UI; otherwise the later tests that
  // press there would prove nothing.
  EXPECT_FALSE(GameTestWorld::OverUi(GameTestWorld::kFreeSpot));
  // Three seconds without input rule out a timer that would start the round by itself.
  game.world().Seconds(3.0);
  EXPECT_TRUE(game.InScene(SceneName::TapToStart)) << "nothing but a touch starts the round";
  EXPECT_FALSE(round->inGameStarted);
}

// Seeds the stored count with 4, expects 5 after one frame, and then plays into the next stage to
// show that a second pass through TapToStart adds nothing.
TEST_F(SceneFlowTest, EveryLaunchCountsOnceAfterTheFirstSceneChangeAndStartsTheAdClock) {
  GameTestWorld& game = MakeGame();
  // Must come before the first frame, since that frame already reads and raises the count.
  DataManager::SetGameTurnOnCount_LOCAL(4);
  game.world().Frame();
  EXPECT_EQ(DataManager::GameTurnOnCount_LOCAL(), 5);
  EXPECT_FALSE(DataManager::IsFirstPlayForThisGame_LOCAL());
  EXPECT_TRUE(game.scene().adManager->isAdManagerStarted);
  EXPECT_EQ(game.sdk().Count("StartLumaSDK"), 1);
  // The first scene change is counted before the ad clock starts, and it is no ad scene.
  EXPECT_GE(game.scene().adManager->adFrequencyStack, 1);
  // The stack may have grown by now, but no interstitial may have been requested during start-up.
  EXPECT_EQ(game.sdk().Count("ShowInterstitial default"), 0);

  ASSERT_TRUE(game.PlayTo(true));
  game.Tap(*game.scene().screens.nextButton);
  ASSERT_TRUE(game.Settle(SceneName::TapToStart));
  EXPECT_EQ(DataManager::GameTurnOnCount_LOCAL(), 5) << "the next stage is no new launch";
}

// One stored value and the stage it should lead to. The name becomes the test's suffix, so it may
// hold only letters, digits and underscores.
struct StoredStageCase {
  const char* name;
  const char* stored;  // null: nothing stored
  StageName expected;
  bool warned;
};

class StoredStageTest : public GameFlowTest, public ::testing::WithParamInterface<StoredStageCase> {};

TEST_P(StoredStageTest, TheStoredStageIsResumedAndAnUnknownOneFallsBackToTheFirstListed) {
  GameTestWorld& game = MakeGame();
  // Stored before any frame runs, because the stage is chosen on the way to TapToStart. A null
  // leaves the storage untouched, which is not the same as storing some unknown text.
  if (GetParam().stored != nullptr) DataManager::SetRecentStageUniqueStr_LOCAL(GetParam().stored);
  ASSERT_TRUE(game.Settle(SceneName::TapToStart));
  EXPECT_EQ(game.stages().nowStageName, GetParam().expected);
  // Checked in both directions: a fallback must warn, and a resumed stage must not.
  EXPECT_EQ(game.world().log().Contains(engine::LogType::Warning, kFirstStageFallback), GetParam().warned);
}

// The match is exact, including case: "test-Dalgona" resumes Dalgona, while "TEST-DALGONA" falls
// back to Mugungwha just like a renamed stage or an empty store.
INSTANTIATE_TEST_SUITE_P(Stored, StoredStageTest,
                         ::testing::Values(StoredStageCase{"Nothing", nullptr, StageName::Mugungwha, true},
                                           StoredStageCase{"Renamed", "renamed-stage", StageName::Mugungwha, true},
                                           StoredStageCase{"OtherCase", "TEST-DALGONA", StageName::Mugungwha, true},
                                           StoredStageCase{"Exact", "test-Dalgona", StageName::Dalgona, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Walks through three kinds of touch in turn: on a button, on the open panel's backdrop, and on
// the free field. Only the last may leave TapToStart.
TEST_F(SceneFlowTest, APressOnAUiButtonNeverStartsTheRoundButAPressOnTheFieldStartsItAtOnce) {
  GameTestWorld& game = MakeGame();
  const content::MainScene& scene = game.scene();
  ASSERT_TRUE(game.Settle(SceneName::TapToStart));

  game.Tap(*scene.screens.settingOnButton);
  // Gives the settings panel time to open before the next tap is aimed at a button inside it.
  game.world().Seconds(0.5);
  EXPECT_TRUE(scene.settingManager->isSettingPanelOn) << "the button itself got the tap";
  // A button inside the panel must take its own tap; if the tap fell through to the backdrop, the
  // panel would close.
  game.Tap(*scene.screens.privacyButton);
  game.world().Frames(2);
  EXPECT_TRUE(scene.settingManager->isSettingPanelOn);
  EXPECT_TRUE(game.InScene(SceneName::TapToStart));

  // With the panel open its backdrop covers the field: the touch closes the panel instead.
  ASSERT_TRUE(GameTestWorld::OverUi(GameTestWorld::kFreeSpot));
  game.Tap(GameTestWorld::kFreeSpot);
  game.world().Seconds(0.5);
  // Together with the two checks below, this shows that one touch does one thing: it closes the
  // panel and does not start the round as well.
  EXPECT_FALSE(scene.settingManager->isSettingPanelOn);
  EXPECT_TRUE(game.InScene(SceneName::TapToStart));
  EXPECT_FALSE(game.Round()->inGameStarted);

  // This stage starts on the press itself, before any release.
  game.world().script().Press(GameTestWorld::kFreeSpot);
  // A single frame with the button still held has to be enough, both for the scene change and for
  // the round's first step.
  game.world().Frame();
  EXPECT_TRUE(game.InScene(SceneName::InGame_Mugungwha));
  ASSERT_NE(game.Round(), nullptr);
  EXPECT_TRUE(game.Round()->inGameStarted);
  // The round's first step chose its camera and its panel's objects.
  EXPECT_EQ(game.game().nowScenePlan->nowCameraIndex, static_cast<int>(StepName_TestRound::Waiting));
  // Ends the press, so that the test does not finish with the pointer held down.
  game.world().script().Release();
  game.world().Frame();
}

// Uses a single stage with startByMouseButtonDown off. Holding must change nothing for 30 frames,
// and the frame that sees the release must already be in the in-game scene.
TEST_F(SceneFlowTest, AStageThatStartsOnReleaseWaitsForThePressToEnd) {
  GameTestWorld& game = MakeGame({.stages = {{.stageName = StageName::Dalgona,
                                              .inGameScene = SceneName::InGame_Dalgona,
                                              .startByMouseButtonDown = false}}});
  ASSERT_TRUE(game.Settle(SceneName::TapToStart));
  game.world().script().Press(GameTestWorld::kFreeSpot);
  game.world().Frames(30);
  EXPECT_TRUE(game.InScene(SceneName::TapToStart)) << "held, not released";
  // The scene check alone would miss a round that began to run while the scene stayed at
  // TapToStart.
  EXPECT_FALSE(game.Round()->inGameStarted);
  game.world().script().Release();
  game.world().Frame();
  EXPECT_TRUE(game.InScene(SceneName::InGame_Dalgona)) << "on the frame of the release";
}

// Asks for LevelClear while it is current and looks for two effects: one more warning, and no
// second entry message.
TEST_F(SceneFlowTest, AskingForTheCurrentSceneAgainWarnsAndKeepsTheFirstClearScreen) {
  GameTestWorld& game = MakeGame();
  ASSERT_TRUE(game.PlayTo(true));
  // A lambda, so that each use reads the log afresh; a stored copy would miss the warning raised
  // later.
  const auto warnings = [&] { return game.world().log().Messages(engine::LogType::Warning); };
  // Taken as a baseline because playing up to here may have logged the same warning, so only the
  // increase by one is tested.
  const int warningsBefore = CountMessages(warnings(), "현재 스텝과 같은 스텝으로 이동하려는 시도");
  game.game().MakeScene(SceneName::LevelClear);
  game.world().Frames(3);
  EXPECT_EQ(CountMessages(warnings(), "현재 스텝과 같은 스텝으로 이동하려는 시도"), warningsBefore + 1);
  // The single entry message comes from PlayTo, so a count of 2 would mean that the scene was
  // entered again.
  EXPECT_EQ(CountMessages(game.world().log().Messages(engine::LogType::Log), "step : LevelClear에 들어왔습니다"), 1)
      << "the scene routine is not restarted";
  EXPECT_TRUE(game.InScene(SceneName::LevelClear));
}

// The options break the scene data in one way, and mentions is the part of the error text that
// must name that fault.
struct FaultCase {
  const char* name;
  GameTestOptions options;
  const char* mentions;
};

class SceneDataFaultTest : public GameFlowTest, public ::testing::WithParamInterface<FaultCase> {};

// Checks the fault twice: by calling the validation directly, which must throw, and by running
// frames, where start-up has to log the error and stop without throwing out of the frame loop.
TEST_P(SceneDataFaultTest, StartUpRefusesToRunAndNamesWhatIsMissing) {
  // Set before the game is made, since logged errors are the expected result here.
  expectErrors = true;
  GameTestWorld& game = MakeGame(GetParam().options);
  EXPECT_THROW(game.game().ValidateSceneData(), marudo::SceneDataError);
  game.world().Frames(5);

  bool named = false;
  for (const std::string& error : game.world().log().Messages(engine::LogType::Error)) {
    // Both parts must stand in the same message; one error naming GameManager and another naming
    // the fault would not count.
    named = named || (error.find("GameManager") != std::string::npos && error.find(GetParam().mentions) != std::string::npos);
  }
  EXPECT_TRUE(named) << "an error naming: " << GetParam().mentions;
  EXPECT_FALSE(game.game().enabled());
  // No scene may have become current, and the loop below confirms from the log that none was
  // entered even briefly.
  EXPECT_FALSE(game.game().nowScenePlan);
  for (const std::string& info : game.world().log().Messages(engine::LogType::Log)) {
    EXPECT_FALSE(info.starts_with("step : ")) << info;
  }
  // A refused start is not a launch, so the stored count stays at 0.
  EXPECT_EQ(DataManager::GameTurnOnCount_LOCAL(), 0);
}

// Covers a missing plan for a fixed scene and for a listed stage's scene, a plan without cameras,
// an empty list, and a listed stage without a StagePlan. New cases need the exact wording of the
// game's error.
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
        FaultCase{"EmptyStageList", {.stageNameList = std::vector<StageName>{}}, "stageNameList is empty"},
        FaultCase{"UnplannedListedStage",
                  {.stageNameList = std::vector<StageName>{StageName::Mugungwha, StageName::GlassBridge}},
                  "no StagePlan for listed stage 'GlassBridge'"}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of MissingInGameScene: the same plan is left out, but Dalgona is not listed
// either, so validation must pass and the game must start.
TEST_F(SceneFlowTest, ASceneThatNoListedStageReachesNeedsNoPlan) {
  GameTestWorld& game = MakeGame(
      {.stageNameList = std::vector<StageName>{StageName::Mugungwha}, .scenesWithoutPlan = {SceneName::InGame_Dalgona}});
  // Confirms that the plan is really absent; otherwise the checks below would pass for the wrong
  // reason.
  ASSERT_EQ(game.game().GetScenePlan(SceneName::InGame_Dalgona), nullptr);
  EXPECT_NO_THROW(game.game().ValidateSceneData());
  ASSERT_TRUE(game.Settle(SceneName::TapToStart));
}

}  // namespace
}  // namespace gametest
