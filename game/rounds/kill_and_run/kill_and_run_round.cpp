/*
 * Runs one timed hunt from assembly to the next scene. InitializeRound has to come first: it
 * places the bodies and sets the clock that InGameRoutine tests. That loop turns a held touch into
 * steering and blows and picks the ending, while TimerRoutine runs beside it and meets it through
 * nowRemainedSec. Whether a devil still counts is read from its ParticipantFunction_KillAndRun, so
 * a blow reaches the count, the text and the end test through that one status. AimCamera and the
 * bot follow nowStepName and nowPlayer.
 */
#include "game/rounds/kill_and_run/kill_and_run_round.h"

#include <algorithm>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/mathf.h"
#include "engine/core/quaternion.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "game/common/layer_manager.h"
#include "game/common/particle_manager.h"
#include "game/common/round_step.h"
#include "game/common/static_method.h"
#include "game/contestants/human.h"
#include "game/contestants/simple_animator.h"
#include "game/flow/camera_plan.h"
#include "game/flow/game_manager.h"
#include "game/flow/stage_manager.h"
#include "game/flow/tutorial_manager.h"
#include "game/rounds/kill_and_run/participant_function_kill_and_run.h"
#include "game/ui/ui_manager.h"
#include "game/ui/widgets/rect_transform_extensions.h"
#include "plugins/haptics/mm_vibration_manager.h"

namespace marudo {
namespace {

// Accepts null, so an empty Ref or a cast that found nothing can be passed straight in.
ParticipantFunction_KillAndRun* FunctionOf(const engine::Component* holder) {
  return holder != nullptr ? holder->GetComponent<ParticipantFunction_KillAndRun>() : nullptr;
}

// The template may leave the round's function to the round.
void EnsureFunction(engine::GameObject& object) {
  // A function already on the template is kept, with whatever was set on it; a second one would
  // split the status between two components.
  if (object.GetComponent<ParticipantFunction_KillAndRun>() == nullptr) object.AddComponent<ParticipantFunction_KillAndRun>();
}

void Play(Human* body, HumanAnimTypeName name) {
  if (body == nullptr) return;
  if (SimpleAnimator* animator = body->simpleAnimator()) animator->PlayAnim(AnimCategoryName::Human, name, false, 1.0f);
}

engine::Vector2 TouchPosition() {
  const engine::Vector3 mouse = engine::Input::mousePosition();
  return {mouse.x, mouse.y};
}

// Pads one digit: 7 gives "07", 12 stays "12". A negative value would come out as "0-3", so
// TimerString turns those away first.
std::string TwoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

}  // namespace

// A devil whose object is gone is not counted, while one without a function counts as live for as
// long as it exists. The lambda may ask for the function before testing the Ref because FunctionOf
// takes null.
int KillAndRunRound::LiveEnemyCount() const {
  return static_cast<int>(std::count_if(nowEnemys.begin(), nowEnemys.end(), [](const engine::Ref<Enemy>& enemy) {
    const ParticipantFunction_KillAndRun* function = FunctionOf(enemy.get());
    return enemy && (function == nullptr || !function->IsDead());
  }));
}

ManualPanel_KillAndRun* KillAndRunRound::ManualPanel() const {
  StageManager* stages = StageManager::Instance();
  return stages != nullptr ? stages->GetManualPanel<ManualPanel_KillAndRun>(StageName::KillAndRun) : nullptr;
}

ParticipantFunction_KillAndRun* KillAndRunRound::PlayerFunction() const { return FunctionOf(nowPlayer.get()); }

// The order matters: SpawnParticipant takes the marker parent from panel_, the count text needs
// the filled nowEnemys, and SetTimerText does nothing without panel_.
void KillAndRunRound::InitializeRound() {
  ReportDataFaults();
  panel_ = engine::Ref<ManualPanel_KillAndRun>(ManualPanel());
  SpawnParticipant();
  ShowLiveEnemyCount();
  nowRemainedSec = initialRemainedSec;
  SetTimerText(nowRemainedSec);
  booster_.Subscribe([this](RVTypeName type) {
    if (type == RVTypeName::BoosterRv_KillAndRunHint) StartAllChasingUI(true);
  });
}

// These checks log and let the round go on. With no devils the first pass of InGameRoutine ends in
// a clear, even if the time limit is zero as well, because the live count decides the ending.
void KillAndRunRound::ReportDataFaults() const {
  if (spawnTrs.empty()) {
    engine::Debug::LogError("KillAndRunRound: spawnTrs is empty, so there is no player; give the stage template "
                            "anchor 0 for the player and one anchor per devil", this);
  } else if (spawnTrs.size() < 2) {
    engine::Debug::LogError("KillAndRunRound: spawnTrs has no devil anchors (anchor 0 is the player), so the hunt "
                            "clears at once; add one anchor per devil to the stage template", this);
  }
  if (initialRemainedSec <= 0) {
    engine::Debug::LogError("KillAndRunRound: initialRemainedSec is " + std::to_string(initialRemainedSec) +
                                ", so the hunt fails at once; set a time limit above 0 s in the stage template", this);
  }
}

// Walks the anchors in order, so three usable anchors give one player and two devils. The player
// has to come first because a chase marker needs nowPlayer as one of its two ends; if anchor 0
// yields no player, the devils still appear but without markers.
void KillAndRunRound::SpawnParticipant() {
  nowPlayer.reset();
  nowEnemys.clear();
  nowChasingUis.clear();
  StageManager* stages = StageManager::Instance();
  if (stages == nullptr) {
    engine::Debug::LogError("KillAndRunRound: no StageManager to take the participant and devil templates from", this);
    return;
  }
  ManualPanel_KillAndRun* panel = panel_.get();
  engine::Transform* markerParent = panel != nullptr ? panel->chasingUiParent.get() : nullptr;
  if (markerParent == nullptr) {
    engine::Debug::LogError("KillAndRunRound: the tutorial panel has no chasingUiParent, so the hint booster shows no "
                            "markers; set it on ManualPanel_KillAndRun", this);
  }

  for (std::size_t i = 0; i < spawnTrs.size(); ++i) {
    engine::Transform* anchor = spawnTrs[i].get();
    // The index stays tied to the slot: an empty slot 0 means no player, and anchor 1 still makes
    // a devil.
    if (anchor == nullptr) continue;
    const engine::Prefab& source = i == 0 ? stages->participantTemplate : stages->devilTemplate;
    if (!source) {
      engine::Debug::LogError(std::string("KillAndRunRound: StageManager.") + (i == 0 ? "participantTemplate" : "devilTemplate") +
                                  " is empty; set it in the scene", this);
      continue;
    }
    engine::GameObject& object = source.Instantiate(scene(), anchor);
    object.transform().SetLocalPosition(engine::Vector3::zero);
    object.transform().SetLocalRotation(engine::Quaternion::identity);
    // Comes before InitializeParticipant and InitializeEnemy, so the function is already on the
    // object when they run.
    EnsureFunction(object);

    if (i == 0) {
      Participant* player = object.GetComponent<Participant>();
      Human* body = object.GetComponent<Human>();
      if (player == nullptr || body == nullptr) {
        engine::Debug::LogError("KillAndRunRound: the participant template needs a Participant and a Human on its root", this);
        // A rejected body is removed at once and not recorded, so it cannot stand in the arena as
        // a figure the round knows nothing about.
        engine::Destroy(&object);
        continue;
      }
      // A fresh body starts under its animator; for a devil, CastAway turns the ragdoll on when a
      // blow lands.
      body->SetRagDollMode(false);
      player->InitializeParticipant(ParticipantType::Player, StageName::KillAndRun);
      Play(body, HumanAnimTypeName::FightIdle);
      body->EquipWeapon(SkinName_Weapon::BbyongHammer);
      nowPlayer = engine::Ref<Participant>(player);
      continue;
    }

    Enemy* devil = object.GetComponent<Enemy>();
    Human* body = object.GetComponent<Human>();
    if (devil == nullptr || body == nullptr) {
      engine::Debug::LogError("KillAndRunRound: the devil template needs an Enemy and a Human on its root", this);
      engine::Destroy(&object);
      continue;
    }
    body->SetRagDollMode(false);
    devil->InitializeEnemy(EnemyTypeName::NormalDevil, StageName::KillAndRun);
    Play(body, HumanAnimTypeName::Fear);
    // GetDetectedEnemy finds devils through their colliders, so one with its collider off could
    // not be struck and the hunt could not be cleared.
    if (engine::Collider* collider = devil->thisCol()) collider->SetEnabled(true);
    if (markerParent != nullptr && stages->chasingUITemplate && nowPlayer) {
      engine::GameObject& markerObject = stages->chasingUITemplate.Instantiate(scene(), markerParent);
      if (ChasingUi* marker = markerObject.GetComponent<ChasingUi>()) {
        marker->InitializeChasingUi(*nowPlayer, *devil);
        nowChasingUis.emplace_back(marker);
      }
    }
    // Recorded whether or not a marker was made: the live count depends on this list, the markers
    // are extra.
    nowEnemys.emplace_back(devil);
  }
}

void KillAndRunRound::OnDestroy() {
  // The subscribed callback holds this, so it is dropped before the rest of the teardown.
  booster_.Reset();
  // The panel outlives this copy of the stage: its texts and markers must not show over the next one.
  if (ManualPanel_KillAndRun* panel = panel_.get()) {
    panel->SetUI({});
    StaticMethod::DestroyAllChildren(panel->chasingUiParent.get());
  }
  RoundBase::OnDestroy();
}

void KillAndRunRound::StartAllChasingUI(bool b) {
  // A copy: a marker's first placement may hide it, never change the list, but stay safe.
  const std::vector<engine::Ref<ChasingUi>> markers = nowChasingUis;
  for (const auto& marker : markers) {
    if (marker) marker->StartChaseTarget(b);
  }
}

// The step is stored before it is applied, so code that reads nowStepName during the change, such
// as AimCamera, already sees the new one.
void KillAndRunRound::MakeStepName(StepName_KillAndRunRound stepName) {
  nowStepName = stepName;
  ApplyRoundStep(SceneName::InGame_KillAndRun, stepName, ManualPanel());
}

// The hour is dropped, not shown: 180 gives "03 : 00", 3600 gives "00 : 00" and 3725 wraps to 125
// and gives "02 : 05".
std::string KillAndRunRound::TimerString(int sec) {
  if (sec < 0) return {};
  const int wrapped = sec % 3600;
  return TwoDigits(wrapped / 60) + " : " + TwoDigits(wrapped % 60);
}

// A negative value leaves the previous text standing instead of blanking it.
void KillAndRunRound::SetTimerText(int sec) {
  ManualPanel_KillAndRun* panel = panel_.get();
  if (sec < 0 || panel == nullptr || !panel->timerTxt) return;
  panel->timerTxt->text = TimerString(sec);
}

void KillAndRunRound::ShowLiveEnemyCount() {
  ManualPanel_KillAndRun* panel = panel_.get();
  if (panel != nullptr && panel->liveEnemyCountTxt) panel->liveEnemyCountTxt->text = std::to_string(LiveEnemyCount());
}

void KillAndRunRound::SetHint(bool b) {
  if (TutorialManager* tutorials = TutorialManager::Instance()) tutorials->SetTutorialPlan(TutorialTypeName::PressToFind_KillAndRun, b);
}

// Compares the drag with straight down: up gives -1 and t = 0, sideways 0 and t = 0.5, down 1 and
// t = 1, and t is then scaled to 180° with the sign of x. The yaw is linear in that dot product,
// not in the angle, so between the axes it is not the geometric angle: a drag of (1, 1) gives t of
// about 0.15 and a yaw near 26°.
float KillAndRunRound::GetMouseAngle180(engine::Vector2 drag) {
  if (drag.sqrMagnitude() <= 0.0f) return 0.0f;
  const engine::Vector2 n = drag.normalized();
  const float t = RectTransformExtensions::RemapFloat(engine::Vector2::Dot(n, engine::Vector2(0.0f, -1.0f)), {-1.0f, 1.0f}, {0.0f, 1.0f});
  return engine::Mathf::Lerp(0.0f, n.x > 0.0f ? 180.0f : -180.0f, t);
}

std::vector<engine::Collider*> KillAndRunRound::GetCols(const engine::Vector3& position, float radius, int layerMask) {
  return engine::Physics::OverlapSphere(position, radius, layerMask);
}

bool KillAndRunRound::IsColliderExist(const engine::Vector3& position) {
  const LayerManager* layers = LayerManager::Instance();
  return layers != nullptr && !GetCols(position, kWallProbeRadius, layers->bottomLayerMask).empty();
}

// The box keeps the world's axes whatever way the player faces; only the sweep follows the
// player's forward. Facing along an axis, its far side ends 3 units ahead of the body centre (2
// swept plus 1 half-extent). One hit is looked at, so a participant without an Enemy in front
// hides a devil behind it. Struck devils can be returned too, and the caller has to filter them.
Enemy* KillAndRunRound::GetDetectedEnemy(const Participant& participant) const {
  const LayerManager* layers = LayerManager::Instance();
  const Human* body = participant.human();
  if (layers == nullptr || body == nullptr) return nullptr;
  engine::RaycastHit hit;
  if (!engine::Physics::BoxCast(body->center(), engine::Vector3::one * kReachHalfExtent, participant.transform().forward(), hit,
                                engine::Quaternion::identity, kReachDistance, layers->participantLayerMask)) {
    return nullptr;
  }
  return hit.collider != nullptr ? hit.collider->GetComponent<Enemy>() : nullptr;
}

void KillAndRunRound::Steer(engine::Vector2 drag) {
  Participant* player = nowPlayer.get();
  if (player == nullptr) return;
  engine::Transform& body = player->transform();
  const engine::Quaternion target = engine::Quaternion::AngleAxis(GetMouseAngle180(drag), engine::Vector3::up);
  // The turn comes before the step, so the candidate below uses this frame's facing. It also
  // happens when the way is blocked, which lets the player turn away from a wall. At a share of
  // 0.1, about a third of the turn is left after ten frames (0.9 to the tenth is 0.35).
  body.SetLocalRotation(engine::Quaternion::Lerp(body.localRotation(), target, kTurnShare));

  const engine::Vector3 candidate = body.position() + body.forward() * (engine::Time::deltaTime() * kRunSpeed);
  const Human* human = player->human();
  const float centreHeight = human != nullptr ? human->center().y : 0.0f;
  const LayerManager* layers = LayerManager::Instance();
  const bool blocked = layers != nullptr &&
                       !GetCols(candidate + engine::Vector3::up * centreHeight, kWallProbeRadius, layers->bottomLayerMask).empty();
  // A blocked step is dropped whole, with no sliding along the wall. At 60 frames per second a
  // free step is about 0.17 units, well inside the 0.5 probe radius.
  if (!blocked) body.SetPosition(candidate);
}

// A blow is awaited inside the loop, so input and the end test stand still until the hammer is
// down, while the clock keeps running. If the last devil falls in the same swing in which time
// runs out, the live count is looked at first and the round is cleared.
engine::Routine KillAndRunRound::InGameRoutine() {
  MakeStepName(StepName_KillAndRunRound::Killing);
  // Taken before any press so that a touch already held when the hunt starts has a point to drag
  // from.
  engine::Vector2 origin = TouchPosition();
  // Started beside the loop, not awaited; awaiting it would hold the hunt up until the scene
  // changes.
  StartCoroutine(TimerRoutine());
  SetHint(true);

  while (true) {
    ParticipantFunction_KillAndRun* player = PlayerFunction();
    if (engine::Input::GetMouseButtonDown(0)) {
      origin = TouchPosition();
    } else if (engine::Input::GetMouseButtonUp(0)) {
      if (player != nullptr) player->MakeStatus(KillAndRunStatus::Idle);
      SetHint(true);
    } else if (engine::Input::GetMouseButton(0) && player != nullptr) {
      SetHint(false);
      const engine::Vector2 drag = TouchPosition() - origin;
      if (drag.magnitude() > kDragDeadZonePixels) {
        player->MakeStatus(KillAndRunStatus::Run);
        Steer(drag);
      }
      // Lies outside the dead-zone test, so a touch held still also strikes a devil in reach.
      Enemy* detected = nowPlayer ? GetDetectedEnemy(*nowPlayer) : nullptr;
      const ParticipantFunction_KillAndRun* prey = FunctionOf(detected);
      if (detected != nullptr && (prey == nullptr || !prey->IsDead())) {
        co_await player->AttackRoutine(engine::Ref<Enemy>(detected));
        // The finger may have wandered during the swing; without a new origin that movement would
        // at once count as a drag.
        origin = TouchPosition();
        ShowLiveEnemyCount();
        SetHint(true);
      }
    }

    if (LiveEnemyCount() > 0 && nowRemainedSec > 0) {
      // The loop's own wait for a frame; a pass without a blow has no other, and without it the
      // loop would spin in place.
      co_await engine::NextFrame{};
      continue;
    }
    break;
  }

  SetHint(false);
  if (ManualPanel_KillAndRun* panel = ManualPanel()) StaticMethod::DestroyAllChildren(panel->chasingUiParent.get());
  // Emptied with the marker objects, so a hint booster arriving during the ending finds nothing to
  // switch on.
  nowChasingUis.clear();
  if (UIManager* ui = UIManager::Instance(); ui != nullptr && ui->panel_boosterRV) ui->panel_boosterRV->SetOn(false);
  if (LiveEnemyCount() == 0) {
    co_await RoundClearPerformance_Clear();
  } else {
    co_await RoundClearPerformance_Fail();
  }
}

// Takes a second off before its first wait, so a limit of 180 shows 179 as soon as the routine
// runs and reaches 0 after 179 waits. It ends itself when the scene is no longer the hunt; until
// then it also counts through the clear performance, where the ending is already chosen.
engine::Routine KillAndRunRound::TimerRoutine() {
  while (true) {
    GameManager* game = GameManager::Instance();
    if (game == nullptr || !game->SceneEquals(SceneName::InGame_KillAndRun)) co_return;
    nowRemainedSec = std::max(0, nowRemainedSec - 1);
    SetTimerText(nowRemainedSec);
    co_await engine::WaitForSeconds{1.0f};
  }
}

engine::Routine KillAndRunRound::RoundClearPerformance_Clear() {
  if (StageManager* stages = StageManager::Instance()) stages->VibrationPatternPlay();
  MakeStepName(StepName_KillAndRunRound::BeforeClear);
  co_await engine::WaitForSeconds{kClearPauseSeconds};
  // The turn is not awaited. The pause below has the same 0.5 s length, so the dance starts as the
  // turn ends; change the two together. The whole performance lasts 3 s (0.5 + 0.5 + 2).
  if (nowPlayer) nowPlayer->Rotate(engine::Quaternion::Euler(0.0f, 180.0f, 0.0f), kClearTurnSeconds);
  co_await engine::WaitForSeconds{kClearPauseSeconds};
  if (nowPlayer) {
    if (const ParticleManager* particles = ParticleManager::Instance()) {
      if (const ParticlePlan* confetti = particles->GetParticle(ParticleTypeName::ConfettiSmall)) {
        const engine::Vector3 above = nowPlayer->transform().position() + engine::Vector3::up * kConfettiHeight;
        if (engine::GameObject* effect = confetti->ParticleInstantiatePlay(&transform(), above)) {
          effect->transform().SetLocalScale(engine::Vector3::one * kConfettiScale);
        }
      }
    }
    Play(nowPlayer->human(), HumanAnimTypeName::Dance);
  }
  co_await engine::WaitForSeconds{kClearDanceSeconds};
  if (GameManager* game = GameManager::Instance()) game->MakeScene(SceneName::LevelClear);
}

// Leaves nowStepName at Killing, so the camera keeps its hold on the player for the one frame
// before the scene changes.
engine::Routine KillAndRunRound::RoundClearPerformance_Fail() {
  plugins::MMVibrationManager::Haptic(plugins::HapticTypes::Failure);
  co_await engine::NextFrame{};
  if (GameManager* game = GameManager::Instance()) game->MakeScene(SceneName::Fail);
}

// Adds the player's position to what aim already holds, which makes that an offset from the
// player. The follow factors are set in the Killing step alone and otherwise stay as the caller
// gave them. With a cameraPosSpeed of 0.5 the position factor is 0.5 after one second and stays at
// 1 from the second on; the rotation factor is not clamped here.
void KillAndRunRound::AimCamera(SceneName scene, const CameraPlan& plan, float accumTime, CameraAim& aim) const {
  if (!nowPlayer) return;
  switch (scene) {
    case SceneName::InGame_KillAndRun:
      aim.position += nowPlayer->transform().position();
      if (nowStepName == StepName_KillAndRunRound::Killing) {
        // Catches up ever faster and holds the player tight after 1 / speed seconds.
        aim.positionFactor = engine::Mathf::Clamp01(plan.cameraPosSpeed * accumTime);
        aim.rotationFactor = plan.cameraRotSpeed * accumTime;
      }
      break;
    case SceneName::LevelClear:
    case SceneName::Fail:
      aim.position += nowPlayer->transform().position();
      break;
    default:
      break;
  }
}

}  // namespace marudo
