/*
 * Sets a contestant up for a stage and moves it during play. InitializeParticipant runs the round
 * function first and the outfit last, working through the Human on the same object. Move and
 * Rotate each keep their own handle, so a new move replaces only a running move and a turn can go
 * on beside it. JumpRoutine is handed to the caller instead, is not stopped by Move, and checks
 * after each wait that the contestant still exists.
 */
#include "game/contestants/participant.h"

#include "engine/core/debug.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/render/renderer.h"
#include "game/common/layer_manager.h"
#include "game/common/static_method.h"
#include "game/contestants/human.h"
#include "game/contestants/participant_round_function.h"
#include "game/contestants/simple_animator.h"

namespace marudo {

namespace {

constexpr const char* kPowerUpEffect = "_PowerUpEffect";

// Accepts null so that callers can pass on a failed renderer lookup; a renderer without a material
// is skipped as well.
void SetPowerUpFlag(engine::Renderer* renderer, bool b) {
  if (renderer == nullptr) return;
  if (auto material = renderer->material()) material->SetInt(kPowerUpEffect, b ? 1 : 0);
}

}  // namespace

Human* Participant::human() const { return GetComponent<Human>(); }

ParticipantRoundFunction* Participant::roundFunction() const { return GetComponent<ParticipantRoundFunction>(); }

engine::Collider* Participant::thisCol() const { return GetComponent<engine::Collider>(); }

void Participant::InitializeParticipant(ParticipantType participantType, StageName stageName) {
  Human* body = human();
  if (body == nullptr) {
    engine::Debug::LogError("Participant: no Human on the contestant; the participant template must carry one", this);
    return;
  }

  // A function that belongs to another stage is left alone. As this comes before SetProperSkin,
  // items it puts in the slots dressed there are replaced.
  if (ParticipantRoundFunction* function = roundFunction(); function != nullptr && function->RoundStageName() == stageName) {
    function->SetUpForParticipant(*this, *body);
  }

  // Clears the look on the body and on the hands still worn from before, since the outfit is
  // changed only at the end.
  SetBoosteredEffect(false);

  nowParticipantType = participantType;
  if (playerMark) playerMark->SetActive(false);
  if (participantStateDisplayer) participantStateDisplayer->SetOn(false, 0.0f, true);

  body->SetRagDollMode(false);

  if (LayerManager* layers = LayerManager::Instance()) {
    StaticMethod::SetLayerRecursively(gameObject(), layers->participantLayerMask);
  }
  if (engine::Collider* own = thisCol()) own->SetIsTrigger(true);

  if (SimpleAnimator* animator = body->simpleAnimator()) {
    animator->PlayAnim(AnimCategoryName::Human, HumanAnimTypeName::Idle, participantType != ParticipantType::Player, 1.0f);
  }

  SetProperSkin(stageName, participantType == ParticipantType::Player);
}

void Participant::SetProperSkin(StageName stageName, bool isPlayer) {
  Human* body = human();
  if (body == nullptr) return;
  body->EquipCloth(isPlayer ? SkinName_Cloth::Participant_Player : SkinName_Cloth::Participant_NonPlayer);
  body->EquipHead(isPlayer ? SkinName_Head::HairBand_Player : SkinName_Head::HairBand_NonPlayer);
  body->EquipWeapon(stageName == StageName::SquidBattle ? SkinName_Weapon::BbyongHammer : SkinName_Weapon::None);
  body->EquipRightHand(SkinName_RightHand::ParticipantHand_Default);
  body->EquipLeftHand(SkinName_LeftHand::ParticipantHand_Default);
  body->EquipTail(SkinName_Tail::None);
}

void Participant::SetBoosteredEffect(bool b) {
  if (boosterEffect) boosterEffect->SetActive(b);
  Human* body = human();
  if (body == nullptr) return;
  // The flag sits on the materials worn at this moment. Dressing swaps the cloth material and the
  // hand objects, so switch the look on after SetProperSkin, not before.
  SetPowerUpFlag(body->skinMesh.get(), b);
  for (SkinTypeName hand : {SkinTypeName::RightHand, SkinTypeName::LeftHand}) {
    const HumanEquipPlan* plan = body->GetHumanEquipPlan(hand);
    if (plan == nullptr) continue;
    if (SkinObj* worn = plan->nowEquipedSkinObj.get()) SetPowerUpFlag(worn->GetComponentInChildren<engine::Renderer>(), b);
  }
}

void Participant::Move(const engine::Vector3& targetPos, float totalTime) {
  StopCoroutine(moveRoutine);
  moveRoutine = StartCoroutine(MoveRoutine(targetPos, totalTime));
}

void Participant::Rotate(const engine::Quaternion& targetRot, float totalTime) {
  StopCoroutine(nowRotateRoutine);
  nowRotateRoutine = StartCoroutine(RotateRoutine(targetRot, totalTime));
}

// The target is taken by value because the coroutine outlives the call to Move, and a reference
// could dangle. The start is read once, so the path is fixed from then on.
engine::Routine Participant::MoveRoutine(engine::Vector3 targetPos, float totalTime) {
  engine::Vector3 start = transform().position();
  float elapsed = 0.0f;
  while (true) {
    co_await engine::WaitForFixedUpdate{};
    elapsed += engine::Time::fixedDeltaTime();
    // A zero or negative time gives an infinite ratio, which ends the loop after a single step.
    float ratio = totalTime > 0.0f ? elapsed / totalTime : engine::Mathf::Infinity;
    transform().SetPosition(engine::Vector3::Lerp(start, targetPos, ratio));
    // The test is strict, so a ratio of exactly 1 takes one more step. With totalTime 0.5 and
    // steps of 0.25 the ratios are 0.5, 1.0 and 1.5, and the third step ends the move.
    if (ratio > 1.0f) break;
  }
}

engine::Routine Participant::RotateRoutine(engine::Quaternion targetRot, float totalTime) {
  engine::Quaternion start = transform().localRotation();
  float elapsed = 0.0f;
  while (true) {
    // Time is added before the first wait, so the turn begins with one frame's share already
    // applied, unlike MoveRoutine, which waits first.
    elapsed += engine::Time::deltaTime();
    float ratio = totalTime > 0.0f ? elapsed / totalTime : engine::Mathf::Infinity;
    transform().SetLocalRotation(engine::Quaternion::Lerp(start, targetRot, ratio));
    if (ratio > 1.0f) break;
    co_await engine::NextFrame{};
  }
}

engine::Routine Participant::JumpRoutine(engine::Vector3 taretPos, float totalTime, engine::AnimationCurve jumpCurv, float jumpHeight) {
  // The caller owns this routine, so the contestant may be gone at any resume.
  engine::Ref<Participant> self(this);
  if (Human* body = human()) {
    if (SimpleAnimator* animator = body->simpleAnimator()) {
      animator->PlayAnim(AnimCategoryName::Human, HumanAnimTypeName::Jump, false, 1.0f);
    }
  }
  co_await engine::WaitForSeconds{kJumpWindUpSeconds};
  if (!self) co_return;

  // Read after the wind-up, so any shift of the contestant during that wait is included in the
  // start of the flight.
  engine::Vector3 start = transform().position();
  // The target's own height is ignored: from a start at height 0, a target of (3, 5, 4) lands at
  // (3, 0, 4).
  engine::Vector3 landing{taretPos.x, start.y, taretPos.z};
  float elapsed = 0.0f;
  while (true) {
    elapsed += engine::Time::deltaTime();
    float u = totalTime > 0.0f ? elapsed / totalTime : engine::Mathf::Infinity;
    // The lift is part of the point aimed at, so the Lerp below scales it by u too. With u 0.5, a
    // curve value of 1 and jumpHeight 2, the aim is 2 up and the contestant 1 up.
    engine::Vector3 aim = landing + engine::Vector3::up * (jumpCurv.Evaluate(u) * jumpHeight);
    self->transform().SetPosition(engine::Vector3::Lerp(start, aim, u));
    if (u > 1.0f) {
      if (Human* body = self->human()) {
        if (SimpleAnimator* animator = body->simpleAnimator()) {
          animator->PlayAnim(AnimCategoryName::Human, HumanAnimTypeName::Idle, false, 1.0f);
        }
      }
      co_return;
    }
    co_await engine::NextFrame{};
    if (!self) co_return;
  }
}

}  // namespace marudo
