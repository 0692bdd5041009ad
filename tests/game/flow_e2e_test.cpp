// The game scene as the content builds it, played end to end with test rounds: start-up,
// stage assembly, the start touch, clear, fail with retry and skip, and the analytics the
// flow sends on the way. The scene's catalogues have their own tests in tests/content.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/main_scene.h"
#include "content/ui/ui_sprites.h"
#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "engine/render/render_settings.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/common/curve_manager.h"
#include "game/common/data_manager.h"
#include "game/common/layer_manager.h"
#include "game/common/particle_manager.h"
#include "game/flow/tutorial_manager.h"
#include "game/ui/widgets/simple_anim.h"
#include "sdk/luma_sdk.h"
#include "tests/game/support/game_test_world.h"

namespace gametest {
namespace {

using marudo::DataManager;
using marudo::SceneName;
using marudo::StageName;

// Text comes back as it is and other kinds come back in angle brackets, so the kind is checked
// along with the value: an attempt sent as the number 0 reads "<int 0>" and does not equal "0". A
// missing key reads "<absent>" instead of ending the test on a null pointer.
std::string Param(const engine::NativeBundle& bundle, std::string_view key) {
  const engine::NativeBundle::Value* value = bundle.get(key);
  if (value == nullptr) return "<absent>";
  if (const auto* text = std::get_if<std::string>(value)) return *text;
  if (const auto* flag = std::get_if<bool>(value)) return *flag ? "<true>" : "<false>";
  if (const auto* number = std::get_if<std::int32_t>(value)) return "<int " + std::to_string(*number) + ">";
  return "<other>";
}

// Shown: its show animation has run (the screens' elements scale in from 0).
bool Shown(const engine::GameObject& object) {
  // An object without a SimpleAnim counts as not shown, so EXPECT_FALSE(Shown(...)) also passes
  // for an object that has lost its animation.
  const auto* anim = object.GetComponent<marudo::SimpleAnim>();
  return anim != nullptr && anim->isOn && !anim->isAnimChanging && object.transform().localScale().x > 0.99f;
}

// Every animated element of the screen is hidden: folded away or faded out.
bool AllHidden(const engine::GameObject& screen) {
  // A screen with no SimpleAnim below it passes at once, since the loop then has nothing to
  // reject.
  for (const marudo::SimpleAnim* anim : screen.GetComponentsInChildren<marudo::SimpleAnim>(true)) {
    const bool folded = anim->transform().localScale().x < 0.01f;
    const bool faded = anim->ReadAnimCurvTr(marudo::AnimCurv_ControlThingEnum::Alpha) < 0.01f;
    // The flags count as well as the look: an element still on, or still on its way, fails even if
    // it is already tiny. Either way of hiding is enough, because an element that fades may keep
    // its full scale.
    if (anim->isOn || anim->isAnimChanging || !(folded || faded)) return false;
  }
  return true;
}

// Asks the current event system what lies under the point, so the scene must already have one. The
// tests use it to tell a touch on the open field from one that the UI would take.
bool OverUi(engine::Vector2 screenPoint) {
  std::vector<engine::RaycastResult> hits;
  engine::EventSystem::current()->RaycastAll(screenPoint, hits);
  return !hits.empty();
}

TEST(MainSceneFlow, StartFadesToBlackAssemblesTheFirstStageAndWaitsForTheTouch) {
  GameTestWorld game;
  const content::MainScene& scene = game.scene();
  // A single frame is run so that the start-up state can be seen, with the black panel fully
  // opaque, before the flow moves on.
  game.world().Frame();
  EXPECT_TRUE(game.InScene(SceneName::Initialize));
  EXPECT_FLOAT_EQ(scene.uiManager->blackPanel->color.a, 1.0f);

  // Fatal on failure, as is the null check below, because the rest of the test dereferences the
  // round that exists by then.
  ASSERT_TRUE(game.Settle(SceneName::TapToStart));
  TestRound* round = game.Round();
  ASSERT_NE(round, nullptr);
  EXPECT_EQ(round->stageName, StageName::Mugungwha);
  // Exactly one call: a stage assembled twice would read 2 here and in its manual panel below.
  EXPECT_EQ(round->initializeCalls, 1);
  EXPECT_FALSE(round->inGameStarted);
  const marudo::StagePlan& plan = *game.stages().GetStagePlan(StageName::Mugungwha);
  EXPECT_EQ(plan.nowManualPanelObject->GetComponent<ManualPanel_TestRound>()->initializeCalls, 1);
  // Before the touch the camera is the one the stage's plan asks for. Once the round runs, its own
  // steps choose the camera instead.
  EXPECT_EQ(game.game().nowScenePlan->nowCameraIndex, plan.cameraIndexToUse);
  EXPECT_EQ(engine::RenderSettings::skybox, scene.uiManager->skyBox_ocean);

  // The screen is clear, the tap-to-start screen and the stage's booster offer are up, the
  // progress gauge waits empty and hidden for the round.
  EXPECT_FLOAT_EQ(scene.uiManager->blackPanel->color.a, 0.0f);
  // Checked apart from the alpha: an invisible panel that is still a raycast target would go on
  // taking the touches meant for the field.
  EXPECT_FALSE(scene.uiManager->blackPanel->raycastTarget);
  EXPECT_TRUE(Shown(scene.screens.tapToStartPanel->transform().Find("TapToStartLabel")->gameObject()));
  EXPECT_TRUE(Shown(scene.screens.boosterButton->gameObject()));
  EXPECT_EQ(scene.uiManager->panel_boosterRV->representImg->sprite,
            content::ui::BoosterSprite(marudo::RVTypeName::BoosterRv_MugungwhaSpeed));
  EXPECT_FALSE(Shown(scene.uiManager->progressBarSet->gameObject()));
  EXPECT_FLOAT_EQ(scene.uiManager->progressBarSet->gaugeBar->fillRect->fillAmount(), 0.0f);
  EXPECT_FALSE(Shown(scene.screens.nextButton->gameObject()));
  EXPECT_EQ(scene.uiManager->moneyText_always->text, "0");

  // Assembling the stage sends the start event, before any touch. The same moment sends a second
  // event with the stage index in its name, here level_0_start.
  const auto starts = game.EventsNamed("level_start");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(Param(starts[0], "level_id"), "Mugungwha");
  EXPECT_EQ(Param(starts[0], "attempt"), "0");
  EXPECT_EQ(game.EventsNamed("level_0_start").size(), 1u);

  // The free spot must really be free, or the tests that tap it to start a round would be pressing
  // UI instead.
  EXPECT_FALSE(OverUi(GameTestWorld::kFreeSpot));
  game.world().Seconds(3.0);
  EXPECT_TRUE(game.InScene(SceneName::TapToStart)) << "nothing but a touch starts the round";
}

TEST(MainSceneFlow, TheLaunchIsCountedOnceWhenTheGameStarts) {
  GameTestWorld game;
  // Set before the first frame, because start-up adds one to the stored value on that frame: 3
  // becomes 4.
  DataManager::SetGameTurnOnCount_LOCAL(3);
  game.world().Frame();
  EXPECT_EQ(DataManager::GameTurnOnCount_LOCAL(), 4);
  EXPECT_FALSE(DataManager::IsFirstPlayForThisGame_LOCAL());
  // Clearing a stage and settling on the next one goes through assembly again, which must leave
  // the count at 4.
  ASSERT_TRUE(game.PlayTo(true));
  game.Tap(*game.scene().screens.nextButton);
  ASSERT_TRUE(game.Settle(SceneName::TapToStart));
  EXPECT_EQ(DataManager::GameTurnOnCount_LOCAL(), 4);
}

TEST(MainSceneFlow, APressOnAUiButtonNeverStartsTheRound) {
  GameTestWorld game;
  const content::MainScene& scene = game.scene();
  ASSERT_TRUE(game.Settle(SceneName::TapToStart));

  // Both buttons are pressed while the game waits for its starting touch, so a press that leaked
  // through the UI would start the round and change the scene state.
  game.Tap(*scene.screens.settingOnButton);
  game.world().Seconds(0.5);
  EXPECT_TRUE(scene.settingManager->isSettingPanelOn);
  game.Tap(*scene.screens.privacyButton);
  game.world().Frames(2);
  EXPECT_TRUE(scene.settingManager->isSettingPanelOn);
  EXPECT_TRUE(game.InScene(SceneName::TapToStart));

  // With the panel open its backdrop covers the field: the touch closes the panel instead.
  ASSERT_TRUE(OverUi(GameTestWorld::kFreeSpot));
  // This touch is used up by closing the panel, so the round must still be waiting afterwards.
  game.Tap(GameTestWorld::kFreeSpot);
  game.world().Seconds(0.5);
  EXPECT_FALSE(scene.settingManager->isSettingPanelOn);
  EXPECT_TRUE(game.InScene(SceneName::TapToStart));
  EXPECT_FALSE(game.Round()->inGameStarted);

  // The same spot is touched again with the panel gone. That it now starts the round shows that
  // the panel was what held the first touch back.
  game.Tap(GameTestWorld::kFreeSpot);
  ASSERT_TRUE(game.RunUntil([&] { return game.InScene(SceneName::InGame_Mugungwha); }, 5));
  EXPECT_TRUE(game.Round()->inGameStarted);
  // The round's first step chose its camera and its panel's objects.
  EXPECT_EQ(game.game().nowScenePlan->nowCameraIndex, static_cast<int>(StepName_TestRound::Waiting));
}

TEST(MainSceneFlow, AStageThatStartsOnReleaseWaitsForThePressToEnd) {
  // With a single stage in the list the first round is this one, and its plan asks for the start
  // on release rather than on press.
  GameTestWorld game({.stages = {{.stageName = StageName::Dalgona,
                                  .inGameScene = SceneName::InGame_Dalgona,
                                  .startByMouseButtonDown = false}}});
  ASSERT_TRUE(game.Settle(SceneName::TapToStart));
  // The press is held for 30 frames, far longer than a start on press would need, and the state
  // must not move until the release.
  game.world().script().Press(GameTestWorld::kFreeSpot);
  game.world().Frames(30);
  EXPECT_TRUE(game.InScene(SceneName::TapToStart));
  game.world().script().Release();
  ASSERT_TRUE(game.RunUntil([&] { return game.InScene(SceneName::InGame_Dalgona); }, 3));
}

TEST(MainSceneFlow, TheNextButtonPays250AndMovesOnToTheNextStage) {
  GameTestWorld game;
  const content::MainScene& scene = game.scene();
  ASSERT_TRUE(game.PlayTo(true));
  EXPECT_TRUE(Shown(scene.screens.nextButton->gameObject()));
  EXPECT_TRUE(AllHidden(*scene.screens.tapToStartPanel));
  EXPECT_TRUE(AllHidden(*scene.screens.failPanel));
  EXPECT_FALSE(Shown(scene.screens.boosterButton->gameObject())) << "the round hides the offer once decided";
  // The reward is already written on the clear screen, but the stored money is still 0: it is the
  // tap on the button that pays, not the clear.
  EXPECT_EQ(scene.uiManager->moneyText_clear->text, "250");
  EXPECT_EQ(DataManager::Money_LOCAL(), 0);

  game.Tap(*scene.screens.nextButton);
  EXPECT_TRUE(game.InScene(SceneName::LevelClearAfter));
  EXPECT_EQ(DataManager::Money_LOCAL(), 250);
  EXPECT_EQ(scene.uiManager->moneyText_always->text, "250");
  // The index has moved from 0 to 1 and the stored stage name is that of the stage about to be
  // played, not of the one just cleared.
  EXPECT_EQ(DataManager::StageIndex_LOCAL(), 1);
  EXPECT_EQ(DataManager::RecentStageUniqueStr_LOCAL(), "test-Dalgona");

  const auto ends = game.EventsNamed("level_end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(Param(ends[0], "result"), "win");
  // The flag is sent as a real bool, hence the brackets; the text "false" would not match.
  EXPECT_EQ(Param(ends[0], "ads_watched_to_continue"), "<false>");
  EXPECT_EQ(game.EventsNamed("level_0_end").size(), 1u);

  ASSERT_TRUE(game.Settle(SceneName::TapToStart));
  ASSERT_NE(game.Round(), nullptr);
  EXPECT_EQ(game.Round()->stageName, StageName::Dalgona);
  EXPECT_EQ(engine::RenderSettings::skybox, scene.uiManager->skyBox_winterNight);
  EXPECT_EQ(game.EventsNamed("level_1_start").size(), 1u);
  // Read again after the next stage is assembled, so a second payment during the change of stage
  // would show as 500.
  EXPECT_EQ(DataManager::Money_LOCAL(), 250) << "money comes only from the next button";
}

TEST(MainSceneFlow, TheFailScreenCountsDownThenRetryReplaysAFreshCopyWithTheAttemptCounted) {
  GameTestWorld game;
  const content::MainScene& scene = game.scene();
  ASSERT_TRUE(game.PlayTo(false));
  // Held as a Ref because the retry destroys this copy: the Ref then tests false, where a raw
  // pointer would be left dangling.
  const engine::Ref<TestRound> firstCopy(game.Round());
  EXPECT_TRUE(Shown(scene.screens.skipButton->gameObject()));

  // The decline button does nothing during the countdown.
  EXPECT_FALSE(scene.screens.noThanksButton->interactable);
  game.Tap(*scene.screens.noThanksButton);
  EXPECT_TRUE(game.InScene(SceneName::Fail));
  // Sampled early in the countdown, to be compared with the gauge once the digits have run out.
  const float fillEarly = scene.uiManager->failGaugeBar->fillRect->fillAmount();

  // Whole seconds left, counted down to 0 on the frame that ends the countdown.
  std::vector<std::string> digits;
  // Reads the text before each of the 270 frames and keeps it only when it differs from the last
  // one kept, so a digit that stays up for many frames is listed once.
  for (int frame = 0; frame < 270; ++frame) {
    if (digits.empty() || digits.back() != scene.uiManager->countdownText->text)
      digits.push_back(scene.uiManager->countdownText->text);
    game.world().Frame();
  }
  // Guards the iterator arithmetic below: end() - 4 on a shorter list would be undefined. Only the
  // last four digits are compared, since the screen was up for a while before the loop began.
  ASSERT_GE(digits.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(digits.end() - 4, digits.end()), (std::vector<std::string>{"3", "2", "1", "0"}));
  EXPECT_TRUE(scene.screens.noThanksButton->interactable);
  EXPECT_LT(scene.uiManager->failGaugeBar->fillRect->fillAmount(), fillEarly);
  game.Tap(*scene.screens.noThanksButton);
  EXPECT_TRUE(game.InScene(SceneName::LevelFailAfter));

  // Settling again assembles the stage for the retry. The index stays 0, so the same stage is
  // chosen.
  ASSERT_TRUE(game.Settle(SceneName::TapToStart));
  EXPECT_FALSE(firstCopy) << "a retry plays a fresh copy of the stage";
  ASSERT_NE(game.Round(), nullptr);
  EXPECT_EQ(game.Round()->stageName, StageName::Mugungwha);
  EXPECT_EQ(DataManager::StageIndex_LOCAL(), 0);
  EXPECT_TRUE(Shown(scene.screens.boosterButton->gameObject())) << "the offer is back for the new attempt";

  // A second failure, then the clear: each "lost" counts one more attempt, the clear reports
  // the count and resets it.
  ASSERT_TRUE(game.PlayTo(false));
  // Longer than the five-second countdown, after which the decline button takes a tap.
  game.world().Seconds(5.5);
  game.Tap(*scene.screens.noThanksButton);
  ASSERT_TRUE(game.PlayTo(true));
  game.Tap(*scene.screens.nextButton);
  ASSERT_TRUE(game.Settle(SceneName::TapToStart));

  std::vector<std::string> ends;
  for (const auto& end : game.EventsNamed("level_end"))
    ends.push_back(Param(end, "result") + " " + Param(end, "attempt"));
  // Traced through: the first loss raises the count from 0 to 1, the second to 2, and the win
  // reports that 2 without adding to it.
  EXPECT_EQ(ends, (std::vector<std::string>{"lost 1", "lost 2", "win 2"}));
  std::vector<std::string> starts;
  for (const auto& start : game.EventsNamed("level_start")) {
    starts.push_back(Param(start, "level_id") + " " + Param(start, "attempt"));
  }
  // A start carries the losses so far, so the three tries read 0, 1 and 2. The next stage starts
  // at 0 because the count is kept in each stage's own plan.
  EXPECT_EQ(starts, (std::vector<std::string>{"Mugungwha 0", "Mugungwha 1", "Mugungwha 2", "Dalgona 0"}));
  EXPECT_EQ(game.stages().GetStagePlan(StageName::Mugungwha)->analytics_attempts, 0);
}

TEST(MainSceneFlow, SkippingThroughARewardedSuccessClearsTheStageWithoutPay) {
  GameTestWorld game;
  const content::MainScene& scene = game.scene();
  ASSERT_TRUE(game.PlayTo(false));

  game.Tap(*scene.screens.skipButton);
  EXPECT_EQ(game.sdk().Count("ShowRewarded default"), 1);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f) << "the game waits for the video";
  // Frames go by while the time scale is 0 and no outcome has come, and the fail screen must stay
  // as it is.
  game.world().Frames(10);
  EXPECT_TRUE(game.InScene(SceneName::Fail));

  // Plays the part of the ad network. The checks below run with no frame in between, so the
  // outcome has to restart time and change the scene state within this call.
  Tarnwell::HyperCasual::LumaSDK::ReportRewardedOutcome(Tarnwell::HyperCasual::RewardedOutcome::Success);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(game.InScene(SceneName::LevelClearAfter));
  EXPECT_EQ(game.EventsNamed("RewardVideoTrySkipRv_Level").size(), 1u);
  EXPECT_EQ(game.EventsNamed("RewardVideoSucceedSkipRv_Level").size(), 1u);

  const auto ends = game.EventsNamed("level_end");
  // A skip sends two events under this name: the end of the stage, won with the ad flag true, and
  // then one for the reward itself, which carries upgrade_name.
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(Param(ends[0], "result"), "win");
  EXPECT_EQ(Param(ends[0], "ads_watched_to_continue"), "<true>");
  EXPECT_EQ(Param(ends[1], "upgrade_name"), "SkipRv_Level");
  EXPECT_EQ(Param(ends[1], "max_level_id"), "1");

  ASSERT_TRUE(game.Settle(SceneName::TapToStart));
  // The index moves on as after a normal clear, but both the stored money and its label stay at 0.
  EXPECT_EQ(DataManager::Money_LOCAL(), 0);
  EXPECT_EQ(scene.uiManager->moneyText_always->text, "0");
  EXPECT_EQ(DataManager::StageIndex_LOCAL(), 1);
  EXPECT_EQ(game.Round()->stageName, StageName::Dalgona);
}

TEST(MainSceneFlow, NumberedLevelEventsStopAfterStageIndexTwenty) {
  GameTestWorld game;
  // Stages 20 and 21 are cleared and 22 is started: three starts and two ends in all, of which
  // only those of index 20 also get a numbered event.
  DataManager::SetStageIndex_LOCAL(20);
  for (int stage = 0; stage < 2; ++stage) {
    ASSERT_TRUE(game.PlayTo(true));
    game.Tap(*game.scene().screens.nextButton);
  }
  ASSERT_TRUE(game.Settle(SceneName::TapToStart));

  std::vector<std::string> numbered;
  for (const std::string& name : game.EventNames()) {
    // Drops the two plain names, which share the prefix, so that only events with an index in
    // their name are left.
    if (name.starts_with("level_") && name != "level_start" && name != "level_end") numbered.push_back(name);
  }
  EXPECT_EQ(numbered, (std::vector<std::string>{"level_20_start", "level_20_end"}));
  EXPECT_EQ(game.EventsNamed("level_start").size(), 3u);
  EXPECT_EQ(game.EventsNamed("level_end").size(), 2u);
  EXPECT_EQ(DataManager::StageIndex_LOCAL(), 22);
}

TEST(MainSceneFlow, TheAnalyticsFileHoldsTheFlowsEventsInOrderWithTheirParameters) {
  GameTestWorld game;
  ASSERT_TRUE(game.PlayTo(false));
  game.world().Seconds(5.5);
  game.Tap(*game.scene().screens.noThanksButton);
  ASSERT_TRUE(game.PlayTo(true));
  game.Tap(*game.scene().screens.nextButton);
  ASSERT_TRUE(game.Settle(SceneName::TapToStart));

  // Read while the game object is still alive, so the events must have reached the disk by now and
  // not wait for shutdown.
  std::ifstream file(game.AnalyticsFile());
  ASSERT_TRUE(file.is_open()) << game.AnalyticsFile();
  // The game's own events; the SDK may add lines of its own (user properties, milestones).
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) {
    // A line that is not valid JSON throws here and fails the test, so this also checks that every
    // line of the file stands on its own.
    const nlohmann::json entry = nlohmann::json::parse(line);
    const std::string name = entry.value("event", "");
    if (name.starts_with("level_") || name.starts_with("tutorial_") || name.starts_with("RewardVideo"))
      lines.push_back(line);
  }
  // Compared as raw text, so key order, spacing and value types all matter. The lost try has no
  // level_0_end, and the tutorial pair follows the win, ahead of the next stage's start.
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
  EXPECT_EQ(lines, expected);
  // Takes in the errors logged during the whole run, so faulty data at any step fails here even if
  // the events came out right.
  EXPECT_EQ(game.world().log().Messages(engine::LogType::Error), std::vector<std::string>{})
      << "the scene's data is complete for the whole flow";
}

}  // namespace
}  // namespace gametest
