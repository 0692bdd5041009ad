// The main scene's designer data, one catalogue at a time: scene plans and cameras, the UI
// manager's screen pieces, booster offers, tutorial hints, effects, curves and layers, each
// complete for the flow that reads it. Built by the content's own builder with test rounds.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "content/main_scene.h"
#include "engine/platform/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/core/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "game/common/curve_manager.h"
#include "game/common/layer_manager.h"
#include "game/common/particle_manager.h"
#include "game/flow/tutorial_manager.h"
#include "plugins/haptics/mm_vibration_manager.h"
#include "tests/game/support/game_test_world.h"

namespace gametest {
namespace {

using marudo::SceneName;
using marudo::StageName;

// Reads the assembled main scene back through the managers the game itself uses and checks that
// lookups by enum value find complete entries. The fixture builds the game and runs one frame
// before the test body, so the tests see a scene that has started. Catalogues keyed by an enum are
// walked over its full value range, which makes a newly added value fail until it has data. The
// toggle test goes further and clicks buttons, following the effect into the stored settings and
// the vibration plugin.
class MainSceneTest : public ::testing::Test {
 protected:
  MainSceneTest() { game.world().Frame(); }

  // Has to stay above the scene reference, which is taken from it during construction.
  GameTestWorld game;
  const content::MainScene& scene = game.scene();
};

TEST_F(MainSceneTest, EverySceneHasAPlanWithCamerasAndTheSharedScenesOneCameraPerStage) {
  EXPECT_NO_THROW(game.game().ValidateSceneData());
  // Enum values are taken to run from 0 without gaps, so the number can be cast straight to a
  // name.
  for (int i = 0; i < marudo::EnumValueCount(SceneName{}); ++i) {
    const auto name = static_cast<SceneName>(i);
    const marudo::ScenePlan* plan = game.game().GetScenePlan(name);
    ASSERT_NE(plan, nullptr) << marudo::ToString(name);
    EXPECT_FALSE(plan->cameraPlans.empty()) << marudo::ToString(name);
  }
  // The shared scenes hold the scene's own camera and then one per stage, at one index.
  for (StageName stage : {StageName::Mugungwha, StageName::Dalgona}) {
    // One index per stage serves all three shared scenes, so it has to be within the camera list
    // of each.
    const int index = game.stages().GetStagePlan(stage)->cameraIndexToUse;
    for (SceneName shared : {SceneName::TapToStart, SceneName::LevelClear, SceneName::Fail}) {
      EXPECT_LT(index, static_cast<int>(game.game().GetScenePlan(shared)->cameraPlans.size()));
    }
  }
  // With equal indices both stages would be shown by the same camera in the shared scenes.
  EXPECT_NE(game.stages().GetStagePlan(StageName::Mugungwha)->cameraIndexToUse,
            game.stages().GetStagePlan(StageName::Dalgona)->cameraIndexToUse);

  const auto objectsOf = [&](SceneName name) { return game.game().GetScenePlan(name)->sceneObjects; };
  EXPECT_EQ(objectsOf(SceneName::LevelClear), std::vector{scene.screens.levelClearPanel});
  EXPECT_EQ(objectsOf(SceneName::Fail), std::vector{scene.screens.failPanel});
  // The size is asserted first because the next line reads element 0.
  ASSERT_EQ(objectsOf(SceneName::TapToStart).size(), 2u);
  EXPECT_EQ(objectsOf(SceneName::TapToStart)[0], scene.screens.tapToStartPanel);
}

TEST_F(MainSceneTest, TheSoundAndVibrationTogglesSwitchTheirStoredSettingOnEachClick) {
  // Finds a toggle by its object's name and answers null when there is none, which the loop below
  // checks before clicking.
  const auto toggle = [&](const std::string& name) -> engine::Button* {
    for (engine::Button* button : game.world().scene().FindObjectsOfType<engine::Button>(true)) {
      if (button->gameObject().name() == name) return button;
    }
    return nullptr;
  };
  for (const std::string setting : {"Sound", "Vibration"}) {
    SCOPED_TRACE(setting);
    // "Sound" leads to the object "SoundToggle" and the stored key "1_Sound", so both names have
    // to follow this pattern.
    engine::Button* button = toggle(setting + "Toggle");
    ASSERT_NE(button, nullptr);
    ASSERT_NO_THROW(button->onClick.Invoke());
    // The fallback -1 separates a setting that was never stored from one stored as 0. The first
    // click storing 0 also shows that the setting starts switched on.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("1_" + setting, -1), 0);
    ASSERT_NO_THROW(button->onClick.Invoke());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("1_" + setting, -1), 1);
  }
  // The loop left vibration at 1, so this click turns it off and the next one turns it on again.
  toggle("VibrationToggle")->onClick.Invoke();
  EXPECT_FALSE(plugins::MMVibrationManager::HapticsActive());
  toggle("VibrationToggle")->onClick.Invoke();
  EXPECT_TRUE(plugins::MMVibrationManager::HapticsActive());
}

TEST_F(MainSceneTest, TheUiManagerHoldsEveryScreenPieceOnThePortraitReferenceCanvas) {
  const marudo::UIManager& ui = *scene.uiManager;
  // One missing piece fails the whole expression; the message does not tell which.
  EXPECT_TRUE(ui.mainCanvas && ui.blackPanel && ui.admobPanel && ui.panel_boosterRV && ui.moneyText_always &&
              ui.moneyText_clear && ui.progressBarSet && ui.failGaugeBar && ui.noThanksBtn && ui.countdownText &&
              ui.skyBox_winterNight && ui.skyBox_ocean);
  const auto* scaler = ui.mainCanvas->GetComponent<engine::CanvasScaler>();
  ASSERT_NE(scaler, nullptr);
  EXPECT_EQ(scaler->referenceResolution, engine::Vector2(1242.0f, 2688.0f));
  // The banner strip is 200 canvas units tall at the bottom of the screen.
  EXPECT_FLOAT_EQ(ui.admobPanel->rectTransform()->rect().height, marudo::UIManager::kBannerStripHeight);
  // Screen y counts from the bottom here, so 0 puts the strip at the lower edge.
  EXPECT_FLOAT_EQ(ui.admobPanel->rectTransform()->GetScreenRect().y, 0.0f);
}

TEST_F(MainSceneTest, EveryBoosterOfferBelongsToItsOwnStageAndHasItsPicture) {
  const marudo::UIManager& ui = *scene.uiManager;
  // The pairs are written out rather than derived, so an offer filed under the wrong stage is
  // caught even if each stage has some offer.
  for (const auto& [offer, stage] : std::vector<std::pair<marudo::RVTypeName, StageName>>{
           {marudo::RVTypeName::BoosterRv_MugungwhaSpeed, StageName::Mugungwha},
           {marudo::RVTypeName::BoosterRv_HotNeedle, StageName::Dalgona},
           {marudo::RVTypeName::BoosterRv_SeeTheMarbles, StageName::OddOrEven},
           {marudo::RVTypeName::BoosterRv_GlassBridgeHint, StageName::GlassBridge},
           {marudo::RVTypeName::BoosterRv_TugPullingPower, StageName::TugOfWar},
           {marudo::RVTypeName::BoosterRv_SquidBattlePower, StageName::SquidBattle},
           {marudo::RVTypeName::BoosterRv_KillAndRunHint, StageName::KillAndRun},
           {marudo::RVTypeName::BoosterRv_SecretWalking, StageName::SecretWalking}}) {
    const marudo::BoosterRVPlan* plan = ui.panel_boosterRV->GetBoosterRVPlan(stage);
    ASSERT_NE(plan, nullptr) << marudo::ToString(stage);
    // The lookup goes by stage, as a round would ask, and the offer found has to be the one paired
    // with it.
    EXPECT_EQ(plan->boosterTypeName, offer);
    EXPECT_TRUE(plan->representSpr);
  }
}

TEST_F(MainSceneTest, EveryTutorialHintHasItsPicture) {
  auto* tutorials = marudo::TutorialManager::Instance();
  for (int i = 0; i < marudo::EnumValueCount(marudo::TutorialTypeName{}); ++i) {
    const marudo::TutorialPlan* hint = tutorials->GetTutorialPlan(static_cast<marudo::TutorialTypeName>(i));
    // Covers a missing entry and an entry without a picture in one condition; the number printed
    // is the enum value.
    ASSERT_TRUE(hint != nullptr && hint->tutorialImg) << i;
  }
}

TEST_F(MainSceneTest, EveryEffectTypeHasItsTemplate) {
  auto* particles = marudo::ParticleManager::Instance();
  for (int i = 0; i < marudo::EnumValueCount(marudo::ParticleTypeName{}); ++i) {
    const marudo::ParticlePlan* effect = particles->GetParticle(static_cast<marudo::ParticleTypeName>(i));
    // The template is checked as well as the entry, since an entry alone gives nothing to
    // instantiate.
    ASSERT_TRUE(effect != nullptr && effect->particleTemplate) << i;
  }
}

TEST_F(MainSceneTest, TheEasingCurvesRiseFromZeroToOneAndTheMountainsTurnHalfway) {
  const marudo::CurveManager& curves = *marudo::CurveManager::Instance();
  // Only the end points are shared by the four curves; the checks after the loop tell some of them
  // apart by their value at a quarter.
  for (const engine::AnimationCurve* rising :
       {&curves.nCurveEaseOut, &curves.easeOutCurv, &curves.easeInCurv, &curves.easeInOutCurv}) {
    EXPECT_FLOAT_EQ(rising->Evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(rising->Evaluate(1.0f), 1.0f);
  }
  // Both curves ease out, and this one has to be further along at a quarter of the time.
  EXPECT_GT(curves.nCurveEaseOut.Evaluate(0.25f), curves.easeOutCurv.Evaluate(0.25f));
  // A straight line would give 0.25 here, so a slow start has to lie below it.
  EXPECT_LT(curves.easeInCurv.Evaluate(0.25f), 0.25f);
  // The mountain reaches 1 at the middle, and its reverse is down at 0 at the same moment.
  EXPECT_FLOAT_EQ(curves.mountainCurv.Evaluate(0.5f), 1.0f);
  EXPECT_FLOAT_EQ(curves.mountainReverseCurv.Evaluate(0.5f), 0.0f);
}

TEST_F(MainSceneTest, TheLayerMasksNameTheScenesLayersAndDebrisMeetsTheFloorButNoContestant) {
  const marudo::LayerManager& layers = *marudo::LayerManager::Instance();
  // Builds each mask from the layer's name and compares it with the stored one, so renaming a
  // layer without updating the manager fails here.
  EXPECT_EQ(engine::LayerMask::GetMask({"Bottom"}), layers.bottomLayerMask.value);
  EXPECT_EQ(engine::LayerMask::GetMask({"Participant"}), layers.participantLayerMask.value);
  EXPECT_EQ(engine::LayerMask::GetMask({"DalgonaPiece"}), layers.dalgonaPieceLayerMask.value);
  // This mask holds the debris layer, not the floor its name mentions.
  EXPECT_EQ(engine::LayerMask::GetMask({"Debris"}), layers.collidedWithBottomLayer.value);
  // The query answers whether a pair is ignored, so false means that debris lands on the floor and
  // true that it passes through contestants.
  EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(content::kDebrisLayer, content::kBottomLayer));
  EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(content::kDebrisLayer, content::kParticipantLayer));
}

}  // namespace
}  // namespace gametest
