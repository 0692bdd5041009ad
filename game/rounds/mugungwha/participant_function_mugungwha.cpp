/*
 * Moves one contestant through the round. A state change sets its marks, rag-doll, trigger and
 * animation, and while the state is GamePlaying a per-frame routine ramps a force between 0 and 1
 * and pushes the body along its forward direction. Touch input for the player and a timed random
 * pattern for the computer both start and stop that run through Run. Routine handles are kept so
 * that a new run or control replaces the one before it. InitializeFuction has to come first, since
 * it sets the participant and the speed that the rest read.
 */
#include "game/rounds/mugungwha/participant_function_mugungwha.h"

#include "engine/core/mathf.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "game/common/layer_manager.h"
#include "game/contestants/human.h"
#include "game/contestants/simple_animator.h"
#include "game/flow/stage_manager.h"
#include "game/flow/tutorial_manager.h"
#include "game/rounds/mugungwha/mugungwha_round.h"
#include "game/ui/panel_booster_rv.h"
#include "game/ui/ui_manager.h"
#include "plugins/haptics/mm_vibration_manager.h"

namespace marudo {
namespace {

// Seconds and distances of the clear ceremony (world units; the player only steps off the line).
constexpr float kCeremonyMinSeconds = 0.5f;
constexpr float kCeremonyMaxSeconds = 1.0f;
constexpr float kCeremonyMinDistance = 10.0f;
constexpr float kCeremonyMaxDistance = 15.0f;
constexpr float kPlayerCeremonyDistance = 2.0f;
constexpr float kCeremonyTurnSeconds = 0.5f;
// The state mark grows or shrinks over this many seconds.
constexpr float kStateMarkSeconds = 0.5f;
// Seconds the computer waits before it runs, and how long it runs.
constexpr float kAIMinStartDelay = 0.05f;
constexpr float kAIMaxStartDelay = 0.3f;
constexpr float kAIMinRunSeconds = 2.0f;
constexpr float kAIMaxRunSeconds = 6.5f;
// N·s upwards on every rag-doll part of a contestant knocked aside.
constexpr float kCastAwayImpulse = 1.0f;

void PlayAnim(Participant& participant, HumanAnimTypeName name, bool isRandom) {
  if (Human* body = participant.human()) {
    if (SimpleAnimator* animator = body->simpleAnimator()) animator->PlayAnim(AnimCategoryName::Human, name, isRandom, 1.0f);
  }
}

// Materials that lack the property are passed over, so a body or a worn item may mix shaders.
void SetIsDead(engine::Renderer& renderer) {
  for (const auto& material : renderer.materials()) {
    if (material && material->HasProperty(ParticipantFunction_Mugungwha::kIsDeadProperty)) {
      material->SetInt(ParticipantFunction_Mugungwha::kIsDeadProperty, 1);
    }
  }
}

}  // namespace

bool ParticipantFunction_Mugungwha::IsPlayer() const {
  return parentParticipant && parentParticipant->nowParticipantType == ParticipantType::Player;
}

// A missing manager, panel or plan counts as not boosted, so the run falls back to normal speed.
bool ParticipantFunction_Mugungwha::IsRVBoostered() const {
  if (!IsPlayer()) return false;
  UIManager* ui = UIManager::Instance();
  if (ui == nullptr || !ui->panel_boosterRV) return false;
  const BoosterRVPlan* plan = ui->panel_boosterRV->GetBoosterRVPlan(RVTypeName::BoosterRv_MugungwhaSpeed);
  return plan != nullptr && plan->isActivated;
}

MugungwhaRound* ParticipantFunction_Mugungwha::Round() const {
  StageManager* stages = StageManager::Instance();
  return stages != nullptr ? stages->GetRound<MugungwhaRound>(StageName::Mugungwha) : nullptr;
}

void ParticipantFunction_Mugungwha::SetUpForParticipant(Participant& participant, Human& body) {
  (void)body;
  InitializeFuction(participant);
}

void ParticipantFunction_Mugungwha::InitializeFuction(Participant& participant) {
  parentParticipant = engine::Ref<Participant>(&participant);
  nowMoveSpeed = engine::Random::Range(kMinMoveSpeed, kMaxMoveSpeed);
  MakeParticipantState(ParticipantState::Ready);
}

void ParticipantFunction_Mugungwha::MakeParticipantState(ParticipantState state) {
  // Ready passes even when repeated: the field already starts as Ready, so the first set-up would
  // otherwise return here before it reached the marks, the collider and the idle animation.
  if (state != ParticipantState::Ready && state == nowParticipantState) return;
  nowParticipantState = state;
  Participant* participant = parentParticipant.get();
  if (participant == nullptr) return;

  if (participant->participantStateDisplayer) {
    // Only Loser shows the mark, so any other state, such as a return to Ready, takes it off
    // again.
    participant->participantStateDisplayer->SetOn(state == ParticipantState::Loser, kStateMarkSeconds, false);
  }
  if (participant->playerMark) {
    participant->playerMark->SetActive(IsPlayer() &&
                                       (state == ParticipantState::Ready || state == ParticipantState::GamePlaying));
  }
  const bool ragdoll = state == ParticipantState::CastAway || state == ParticipantState::Dead;
  if (Human* body = participant->human()) body->SetRagDollMode(ragdoll);
  // The body's own trigger is what the running player's forward ray finds, so it is on
  // exactly while the contestant is in play on its feet.
  if (!ragdoll) {
    // CastAway and Dead skip this and leave the collider as it was.
    if (engine::Collider* own = participant->thisCol()) own->SetEnabled(state == ParticipantState::GamePlaying);
  }

  switch (state) {
    case ParticipantState::Ready:
      PlayAnim(*participant, HumanAnimTypeName::Idle, true);
      break;
    case ParticipantState::Cleared:
      StopControl();
      // The state is no longer GamePlaying, so the routine started here ends without moving the
      // body: the contestant halts at once instead of slowing down, and isMoving is cleared.
      Run(false, false);
      StartCoroutine(ClearCeremonyRoutine());
      break;
    case ParticipantState::Loser:
      PlayAnim(*participant, HumanAnimTypeName::Idle, true);
      Run(false, false);
      break;
    case ParticipantState::Dead:
      StopControl();
      SetDeadLook();
      Run(false, false);
      StartCoroutine(CorpseRoutine());
      break;
    // CastAway needs no Run call to stop moving, because the run routine checks the state on each
    // pass and ends by itself.
    case ParticipantState::GamePlaying:
    case ParticipantState::CastAway:
      break;
  }
}

// Ends both control routines so that no later press, release or timer calls Run. A run already in
// progress is not touched, so callers follow up with Run(false, false).
void ParticipantFunction_Mugungwha::StopControl() {
  StopCoroutine(nowRunControler_PlayerRoutine);
  StopCoroutine(nowRunControler_AIRoutine);
}

void ParticipantFunction_Mugungwha::SetDeadLook() {
  Human* body = parentParticipant ? parentParticipant->human() : nullptr;
  if (body == nullptr) return;
  if (engine::SkinnedMeshRenderer* mesh = body->skinMesh.get()) SetIsDead(*mesh);
  // Worn items have renderers of their own, which the body's mesh does not cover, so each one is
  // marked as well.
  for (const HumanEquipPlan& plan : body->humanEquipPlans) {
    SkinObj* worn = plan.nowEquipedSkinObj.get();
    if (worn == nullptr) continue;
    for (engine::Renderer* renderer : worn->GetComponentsInChildren<engine::Renderer>(true)) SetIsDead(*renderer);
  }
}

// Swaps the current run routine for one that speeds up or slows down. nowAcceleratingForce
// survives the swap, so letting go at 0.6 slows down from 0.6 over 0.3 s, and pressing again
// halfway picks up from what is left.
void ParticipantFunction_Mugungwha::Run(bool run, bool isGamePlayingStatus) {
  if (isGamePlayingStatus && parentParticipant) {
    PlayAnim(*parentParticipant, run ? HumanAnimTypeName::Run : HumanAnimTypeName::RunStop, !IsPlayer());
  }
  isMoving = run;
  StopCoroutine(nowRunRoutine);
  nowRunRoutine = StartCoroutine(RunRoutine(run));
}

engine::Routine ParticipantFunction_Mugungwha::RunRoutine(bool run) {
  while (nowParticipantState == ParticipantState::GamePlaying) {
    const float dt = engine::Time::deltaTime();
    nowAcceleratingForce = engine::Mathf::Clamp01(nowAcceleratingForce + (run ? 1.0f : -1.0f) * kAccelerationPerSecond * dt);
    // The booster is read every frame, so one bought mid-run counts from the next frame.
    const float boost = IsRVBoostered() ? 2.0f : 1.0f;
    engine::Transform& body = transform();
    body.SetPosition(body.position() + body.forward() * (nowAcceleratingForce * nowMoveSpeed * dt * boost));
    // The clamp brings the force to exactly 0, which ends a stop. A run has no such end and goes
    // on until Run replaces it or the state changes.
    if (!run && nowAcceleratingForce <= 0.0f) co_return;
    co_await engine::NextFrame{};
  }
}

// The step returns to Play_3p whether control goes on or off. The old loop is stopped first, so
// one press is never handled by two loops.
void ParticipantFunction_Mugungwha::RunControlPlayer(bool b) {
  if (MugungwhaRound* round = Round()) round->MakeStepName(StepName_MugungWha::Play_3p);
  StopCoroutine(nowRunControler_PlayerRoutine);
  if (b) nowRunControler_PlayerRoutine = StartCoroutine(PlayerControlRoutine());
}

engine::Routine ParticipantFunction_Mugungwha::PlayerControlRoutine() {
  while (true) {
    // Running into someone knocks them aside; standing next to them does not.
    if (isMoving || nowAcceleratingForce > 0.0f) KnockAsideAhead();
    // The press is handled before the release, so a tap that does both within one frame ends
    // stopped and in Play_3p.
    if (engine::Input::GetMouseButtonDown(0)) {
      plugins::MMVibrationManager::Haptic(plugins::HapticTypes::LightImpact);
      if (TutorialManager* tutorials = TutorialManager::Instance()) {
        tutorials->SetTutorialPlan(TutorialTypeName::PressToRun_ReleaseToStop, false);
      }
      if (MugungwhaRound* round = Round()) round->MakeStepName(StepName_MugungWha::Play_1p);
      Run(true, true);
    }
    if (engine::Input::GetMouseButtonUp(0)) {
      plugins::MMVibrationManager::Haptic(plugins::HapticTypes::LightImpact);
      if (MugungwhaRound* round = Round()) round->MakeStepName(StepName_MugungWha::Play_3p);
      Run(false, true);
    }
    co_await engine::NextFrame{};
  }
}

// Casts one short ray from the middle of the body along the world's forward axis. The collider hit
// may sit on a child object, so the contestant is looked up through its parents, and a hit on the
// player's own body is dropped.
void ParticipantFunction_Mugungwha::KnockAsideAhead() {
  Human* body = parentParticipant ? parentParticipant->human() : nullptr;
  if (body == nullptr) return;
  const engine::Vector3 origin = body->skinMesh ? body->skinMesh->bounds().center : body->center();
  const LayerManager* layers = LayerManager::Instance();
  // Without a layer manager the ray tests all layers, and the Participant lookup below discards
  // whatever is not a contestant.
  const int mask = layers != nullptr ? static_cast<int>(layers->participantLayerMask) : engine::Physics::AllLayers;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(origin, engine::Vector3::forward, hit, kCastAwayRayLength, mask)) return;
  if (hit.collider == nullptr) return;
  Participant* other = hit.collider->GetComponentInParent<Participant>();
  if (other == nullptr || other == parentParticipant.get()) return;
  if (ParticipantFunction_Mugungwha* function = other->GetComponent<ParticipantFunction_Mugungwha>()) function->CastAway();
}

// Starting again drops the rest of the old pattern, including a stop that was still to come.
void ParticipantFunction_Mugungwha::RunControlAI(bool b) {
  StopCoroutine(nowRunControler_AIRoutine);
  if (b) nowRunControler_AIRoutine = StartCoroutine(AIControlRoutine());
}

// With a delay of 0.2 s and a run of 5 s, the stop comes 5.2 s after the start; at speed 14 that
// covers about 70 units, slowing down included. CastAway and Loser leave this routine running, so
// the state is checked again after each wait.
engine::Routine ParticipantFunction_Mugungwha::AIControlRoutine() {
  co_await engine::WaitForSeconds{engine::Random::Range(kAIMinStartDelay, kAIMaxStartDelay)};
  if (nowParticipantState == ParticipantState::GamePlaying) Run(true, true);
  // A stop that falls after the red light has begun gets the contestant caught.
  co_await engine::WaitForSeconds{engine::Random::Range(kAIMinRunSeconds, kAIMaxRunSeconds)};
  if (nowParticipantState == ParticipantState::GamePlaying) Run(false, true);
}

void ParticipantFunction_Mugungwha::CastAway() {
  if (IsPlayer()) return;
  // MakeParticipantState ignores a repeated CastAway, but the push below would still be applied,
  // so without this check each further ray hit would kick the fallen body again.
  if (nowParticipantState == ParticipantState::Loser || nowParticipantState == ParticipantState::Dead ||
      nowParticipantState == ParticipantState::CastAway) {
    return;
  }
  // Comes before the push because it switches the body to rag-doll mode. The impulse is the same
  // for each part, so lighter parts leave faster: 1 N·s gives a 2 kg part 0.5 m/s.
  MakeParticipantState(ParticipantState::CastAway);
  Human* body = parentParticipant ? parentParticipant->human() : nullptr;
  if (body == nullptr) return;
  for (engine::Rigidbody* part : body->GetComponentsInChildren<engine::Rigidbody>(true)) {
    part->AddForce(engine::Vector3::up * kCastAwayImpulse, engine::ForceMode::Impulse);
  }
}

// The walk and the turn overlap: with 0.8 s drawn, the turn begins at 0.4 s, halfway through the
// walk, and takes 0.5 s. The dance starts together with the turn.
engine::Routine ParticipantFunction_Mugungwha::ClearCeremonyRoutine() {
  const engine::Ref<Participant> participant = parentParticipant;
  if (!participant) co_return;
  const bool player = IsPlayer();
  PlayAnim(*participant, HumanAnimTypeName::Run, !player);
  const float seconds = engine::Random::Range(kCeremonyMinSeconds, kCeremonyMaxSeconds);
  const float distance = player ? kPlayerCeremonyDistance : engine::Random::Range(kCeremonyMinDistance, kCeremonyMaxDistance);
  participant->Move(participant->transform().position() + engine::Vector3::forward * distance, seconds);
  co_await engine::WaitForSeconds{seconds * 0.5f};
  // The contestant may have been destroyed during the wait, so the reference is tested again
  // before use.
  if (!participant) co_return;
  participant->Rotate(engine::Quaternion::AngleAxis(180.0f, engine::Vector3::up) * participant->transform().localRotation(),
                      kCeremonyTurnSeconds);
  PlayAnim(*participant, HumanAnimTypeName::Dance, true);
}

// The body is looked up only after the wait, so one that has gone by then is simply skipped.
engine::Routine ParticipantFunction_Mugungwha::CorpseRoutine() {
  co_await engine::WaitForSeconds{kCorpseSettleSeconds};
  if (Human* body = parentParticipant ? parentParticipant->human() : nullptr) body->RemoveRagdoll();
}

}  // namespace marudo
