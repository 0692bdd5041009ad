/*
 * Runs the glass bridge from setup to the clear or fail scene. InitializeRound reports bad stage
 * data, prepares the ranks, player and devil, and subscribes to the hint booster. InGameRoutine
 * then takes one rank at a time: it waits for a tap, resolves it through FootHoldUnder, jumps the
 * player and acts on the pane's kind, ending in one of the two performances. MakeStepName records
 * the step that AimCamera and the bot's strategy look at, so it has to keep pace with the play.
 * Stage objects may vanish during a wait, which is why references are tested again afterwards.
 */
#include "game/rounds/glass_bridge/glass_bridge_round.h"

#include <algorithm>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/mathf.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/render/camera.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/common/particle_manager.h"
#include "game/common/round_step.h"
#include "game/common/static_method.h"
#include "game/contestants/human.h"
#include "game/contestants/simple_animator.h"
#include "game/flow/camera_plan.h"
#include "game/flow/game_manager.h"
#include "game/flow/stage_manager.h"
#include "game/flow/tutorial_manager.h"
#include "game/ui/ui_manager.h"
#include "plugins/haptics/mm_vibration_manager.h"

namespace marudo {
namespace {

// Does nothing if the participant, its body or its animator is missing, so callers need no checks.
void PlayAnim(Participant* participant, HumanAnimTypeName name) {
  Human* body = participant != nullptr ? participant->human() : nullptr;
  SimpleAnimator* animator = body != nullptr ? body->simpleAnimator() : nullptr;
  if (animator != nullptr) animator->PlayAnim(AnimCategoryName::Human, name, false, 1.0f);
}

void ShowHandHints(bool b) {
  if (TutorialManager* tutorials = TutorialManager::Instance()) {
    tutorials->SetTutorialPlan(TutorialTypeName::LeftHand, b);
    tutorials->SetTutorialPlan(TutorialTypeName::RightHand, b);
  }
}

}  // namespace

std::vector<std::string> GlassBridgeRound::StageDataFaults() const {
  std::vector<std::string> faults;
  const std::string prefix = "GlassBridgeRound on " + gameObject().name() + ": ";
  if (!player) faults.push_back(prefix + "player is not set; give the round the stage's player Participant");
  if (!lastJumpTr) faults.push_back(prefix + "lastJumpTr is not set; give the round the far platform's landing point");
  if (footHoldRankColors.empty()) faults.push_back(prefix + "footHoldRankColors is empty; give the bridge at least one rank colour");
  if (!footHoldRankParent) {
    faults.push_back(prefix + "footHoldRankParent is not set; give the round its bridge");
    // The rank checks below go through the parent, so without one the list ends here.
    return faults;
  }
  for (std::size_t i = 0; i < footHoldRankParent->footHoldRanks.size(); ++i) {
    const FootHoldRank* rank = footHoldRankParent->footHoldRanks[i].get();
    if (rank == nullptr) {
      faults.push_back(prefix + "footHoldRanks[" + std::to_string(i) + "] is missing; remove the entry or bake the rank");
      continue;
    }
    // Counts filled slots, not the list's length: two entries with one empty give 1 and are
    // reported.
    const auto footHoldCount =
        std::count_if(rank->footHolds.begin(), rank->footHolds.end(), [](const engine::Ref<FootHold>& f) { return static_cast<bool>(f); });
    if (footHoldCount < 2) {
      faults.push_back(prefix + "footHoldRanks[" + std::to_string(i) + "].footHolds has " + std::to_string(footHoldCount) +
                       " foothold(s); a rank needs two, left and right (bake the rank)");
    }
  }
  return faults;
}

ManualPanel_GlassBridge* GlassBridgeRound::ManualPanel() const {
  StageManager* stages = StageManager::Instance();
  return stages != nullptr ? stages->GetManualPanel<ManualPanel_GlassBridge>(StageName::GlassBridge) : nullptr;
}

void GlassBridgeRound::InitializeRound() {
  // Faults are logged but do not stop the setup, so the steps below test each reference before
  // use.
  for (const std::string& fault : StageDataFaults()) engine::Debug::LogError(fault, this);
  nowSelectedFootHold.reset();
  if (FootHoldRankParent* bridge = footHoldRankParent.get()) bridge->InitializeFootHoldPointParent(footHoldRankColors);
  if (Participant* body = player.get()) body->InitializeParticipant(ParticipantType::Player, StageName::GlassBridge);
  if (Enemy* watcher = devil.get()) {
    watcher->InitializeEnemy(EnemyTypeName::BossDevil, StageName::GlassBridge);
    if (Human* human = watcher->human()) {
      if (SimpleAnimator* animator = human->simpleAnimator()) animator->PlayAnim(AnimCategoryName::Human, HumanAnimTypeName::Idle, false, 1.0f);
    }
  }
  // The callback holds a bare this, so OnDestroy has to drop the subscription before the round
  // goes.
  booster_.Subscribe([this](RVTypeName type) { OnBoosterEffect(type); });
  panel_ = engine::Ref<ManualPanel_GlassBridge>(ManualPanel());
}

void GlassBridgeRound::OnBoosterEffect(RVTypeName type) {
  if (type == RVTypeName::BoosterRv_GlassBridgeHint) SeeTheGlassAllStrongFootHold(true);
}

void GlassBridgeRound::OnDestroy() {
  booster_.Reset();
  // The panel outlives this copy of the stage; nothing of it may show over the next stage.
  if (ManualPanel_GlassBridge* panel = panel_.get()) panel->SetUI({});
  RoundBase::OnDestroy();
}

void GlassBridgeRound::MakeStepName(StepName_GlassBridge stepName) {
  nowStepName = stepName;
  ApplyRoundStep(SceneName::InGame_GlassBridge, stepName, ManualPanel());
}

void GlassBridgeRound::SeeTheGlassAllStrongFootHold(bool b) {
  if (!footHoldRankParent) return;
  for (const auto& rank : footHoldRankParent->footHoldRanks) {
    if (rank) rank->SeeTheGlass(b);
  }
}

FootHold* GlassBridgeRound::FootHoldUnder(const FootHoldRank& rank, engine::Vector3 screenPoint) const {
  engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return nullptr;
  const engine::Ray ray = camera->ScreenPointToRay(screenPoint);
  engine::RaycastHit hit;
  // All layers are tested, so an object of whatever layer in front of the pane swallows the tap.
  if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, engine::Mathf::Infinity, engine::Physics::AllLayers)) {
    return nullptr;
  }
  if (hit.transform == nullptr) return nullptr;
  engine::Debug::Log(hit.transform->gameObject().name());
  FootHold* footHold = hit.transform->GetComponent<FootHold>();
  if (footHold == nullptr || footHold->IsBroken()) return nullptr;
  // The ray may also hit a pane of another rank; accepting only the given rank keeps the player
  // from skipping ahead.
  const bool inRank = std::any_of(rank.footHolds.begin(), rank.footHolds.end(),
                                  [footHold](const engine::Ref<FootHold>& f) { return f.get() == footHold; });
  return inRank ? footHold : nullptr;
}

engine::Routine GlassBridgeRound::InGameRoutine() {
  ShowHandHints(true);
  co_await engine::WaitForEndOfFrame{};

  bool isClear = true;
  // Used only as an upper bound: the rank itself comes from GetNextFootHoldRank, and each full
  // pass clears one, so five ranks need at most five passes. An empty slot is never returned, and
  // the loop then leaves by the break once no rank is left.
  const std::size_t rankCount = footHoldRankParent ? footHoldRankParent->footHoldRanks.size() : 0;
  for (std::size_t i = 0; i < rankCount; ++i) {
    if (!footHoldRankParent) break;
    // Held as a Ref, since the rank may be destroyed during the waits below.
    engine::Ref<FootHoldRank> rank(footHoldRankParent->GetNextFootHoldRank());
    if (!rank) break;
    if (rank->footHolds.empty()) {
      // Already reported at assembly; a rank with nothing to stand on is passed over.
      rank->isCleared = true;
      continue;
    }
    for (const auto& footHold : rank->footHolds) {
      if (footHold) footHold->ChangeProperMat();
    }
    MakeStepName(StepName_GlassBridge::AwaitSelectFootHold);

    // From the next frame on: the press that started the round must not choose a pane.
    engine::Ref<FootHold> choice;
    while (!choice) {
      co_await engine::NextFrame{};
      if (!rank) co_return;
      if (!engine::Input::GetMouseButtonDown(0)) continue;
      // Any press hides the hints, even one that misses.
      ShowHandHints(false);
      // A miss gives null and the loop waits for another press; nothing is lost by it.
      choice = engine::Ref<FootHold>(FootHoldUnder(*rank, StaticMethod::MousePosition()));
    }

    nowSelectedFootHold = choice;
    // Read before the jump, while the pane is known to exist; after the wait choice may be null.
    const bool success = choice->footHoldRankTypeName == FootHoldRankTypeName::Strong;
    // Leaving AwaitSelectFootHold also keeps the bot from tapping during the jump.
    MakeStepName(StepName_GlassBridge::AfterSelectFootHold);
    plugins::MMVibrationManager::Haptic(plugins::HapticTypes::LightImpact);
    if (player) co_await player->JumpRoutine(choice->transform().position(), kJumpSeconds, jumpHeightCurve, kJumpHeight);

    plugins::MMVibrationManager::Haptic(plugins::HapticTypes::LightImpact);
    // Set for a weak pane too, since it marks the rank as passed. Without it GetNextFootHoldRank
    // would return the same rank on the next pass.
    if (rank) rank->isCleared = true;
    if (!success) {
      isClear = false;
      // Comes after the awaited jump, so the glass holds until the player has landed on it.
      if (choice) choice->BreakFootHold(ShatteredType::Normal);
      if (player) {
        if (Human* body = player->human()) body->SetRagDollMode(true);
      }
      break;
    }
  }

  if (UIManager* ui = UIManager::Instance(); ui != nullptr && ui->panel_boosterRV) ui->panel_boosterRV->SetOn(false);
  if (isClear) {
    co_await RoundClearPerformance_Clear();
  } else {
    co_await RoundClearPerformance_Fail();
  }
}

// Jumps to the far platform, blows up the bridge rank by rank, throws confetti and then opens the
// clear scene. After the jump, ten ranks take 1.0 + 10 x 0.15 + 1.5 = 4.0 seconds until the
// confetti, which gets 1.0 more.
engine::Routine GlassBridgeRound::RoundClearPerformance_Clear() {
  if (StageManager* stages = StageManager::Instance()) stages->VibrationPatternPlay();
  if (player && lastJumpTr) {
    co_await player->JumpRoutine(lastJumpTr->position(), kJumpSeconds, jumpHeightCurve, kJumpHeight);
  }
  PlayAnim(player.get(), HumanAnimTypeName::Idle);
  MakeStepName(StepName_GlassBridge::BeforeClear);
  co_await engine::WaitForSeconds{kBeforeExplodeSeconds};

  if (footHoldRankParent) {
    // A copy: the ranks are designer data the waits below must not walk live.
    const std::vector<engine::Ref<FootHoldRank>> ranks = footHoldRankParent->footHoldRanks;
    for (const auto& rank : ranks) {
      if (!rank) continue;
      const std::vector<engine::Ref<FootHold>> footHolds = rank->footHolds;
      for (const auto& footHold : footHolds) {
        plugins::MMVibrationManager::Haptic(plugins::HapticTypes::LightImpact);
        if (footHold) footHold->BreakFootHold(ShatteredType::Explosive);
      }
      // The pause follows a whole rank, so its left and right panes go together.
      co_await engine::WaitForSeconds{kRankExplodeInterval};
    }
  }
  co_await engine::WaitForSeconds{kAfterExplodeSeconds};

  plugins::MMVibrationManager::Haptic(plugins::HapticTypes::Success);
  StageManager* stages = StageManager::Instance();
  const ParticleManager* particles = ParticleManager::Instance();
  const ParticlePlan* confetti = particles != nullptr ? particles->GetParticle(ParticleTypeName::ConfettiSmall) : nullptr;
  if (confetti != nullptr && stages != nullptr && player) {
    // With the player at (0, 1, 20) the bursts appear at (2, 5, 20) and (-2, 5, 20).
    const engine::Vector3 at = player->transform().position() + engine::Vector3::up * kConfettiUp;
    for (const engine::Vector3& side : {engine::Vector3::right, engine::Vector3::left}) {
      if (engine::GameObject* effect = confetti->ParticleInstantiatePlay(stages->notImprotantEnv.get(), at + side * kConfettiSide)) {
        effect->transform().SetLocalScale(engine::Vector3::one * kConfettiScale);
      }
    }
  }
  co_await engine::WaitForSeconds{kConfettiSeconds};

  PlayAnim(player.get(), HumanAnimTypeName::Dance);
  if (GameManager* game = GameManager::Instance()) game->MakeScene(SceneName::LevelClear);
}

engine::Routine GlassBridgeRound::RoundClearPerformance_Fail() {
  plugins::MMVibrationManager::Haptic(plugins::HapticTypes::Failure);
  // The step is set before the wait, so AimCamera follows the falling body all through it.
  MakeStepName(StepName_GlassBridge::BeforeFail);
  co_await engine::WaitForSeconds{kFailSeconds};
  if (GameManager* game = GameManager::Instance()) game->MakeScene(SceneName::Fail);
}

// Takes the first source there is: the skin's bounds, then the body's own centre, then the
// player's position, and zero without a player.
engine::Vector3 GlassBridgeRound::PlayerBodyCentre() const {
  const Human* body = player ? player->human() : nullptr;
  if (body == nullptr) return player ? player->transform().position() : engine::Vector3::zero;
  if (const engine::SkinnedMeshRenderer* mesh = body->skinMesh.get()) return mesh->bounds().center;
  return body->center();
}

void GlassBridgeRound::AimCamera(SceneName scene, const CameraPlan& plan, float accumTime, CameraAim& aim) const {
  (void)plan;
  (void)accumTime;
  if (!player) return;
  switch (scene) {
    case SceneName::InGame_GlassBridge:
      // Added to the aim, so what the caller put there is kept as an offset. During the fall the
      // body's centre is followed, with 0 passed for the height; before that it is the player's
      // own position, with 0 passed for x, so that jumping left or right does not swing the
      // camera.
      aim.position += nowStepName == StepName_GlassBridge::BeforeFail
                          ? StaticMethod::ModifiedY(PlayerBodyCentre(), 0.0f)
                          : StaticMethod::ModifiedX(player->transform().position(), 0.0f);
      break;
    case SceneName::LevelClear:
      aim.position += player->transform().position();
      break;
    case SceneName::Fail:
      aim.position += StaticMethod::ModifiedY(PlayerBodyCentre(), 0.0f);
      break;
    default:
      break;
  }
}

}  // namespace marudo
