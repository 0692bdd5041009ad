/*
 * Keeps what one body is doing and carries out the blow between two of them. The striker's
 * AttackRoutine looks up the target's own function and calls CastAway on it, so a devil's death is
 * recorded on the devil. InitializeFuction has to supply the body first; without it the status
 * still changes, but nothing is animated and no blow lands.
 */
#include "game/rounds/kill_and_run/participant_function_kill_and_run.h"

#include "engine/physics/force_mode.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/common/particle_manager.h"
#include "game/contestants/enemy.h"
#include "game/contestants/simple_animator.h"
#include "game/flow/game_manager.h"
#include "plugins/haptics/mm_vibration_manager.h"

namespace marudo {
namespace {

SimpleAnimator* AnimatorOf(const engine::Ref<Human>& body) { return body ? body->simpleAnimator() : nullptr; }

engine::Vector3 HeadOf(Human& body) {
  const engine::Transform* head = body.headTr();
  return head != nullptr ? head->position() : body.center();
}

}  // namespace

void ParticipantFunction_KillAndRun::InitializeFuction(Human& body) { human = engine::Ref<Human>(&body); }

void ParticipantFunction_KillAndRun::MakeStatus(KillAndRunStatus status) {
  // The round asks for Run on each frame of a drag; without this return the clip would be started
  // again each time.
  if (status == nowKillAndRunStatus) return;
  nowKillAndRunStatus = status;
  SimpleAnimator* animator = AnimatorOf(human);
  if (animator == nullptr) return;
  // Attack and Dead start no clip here: AttackRoutine plays its own because it needs the length,
  // and a dead body goes over to the ragdoll.
  if (status == KillAndRunStatus::Run) animator->PlayAnim(AnimCategoryName::Human, HumanAnimTypeName::Run, false, 1.0f);
  if (status == KillAndRunStatus::Idle) animator->PlayAnim(AnimCategoryName::Human, HumanAnimTypeName::FightIdle, false, 1.0f);
}

engine::Routine ParticipantFunction_KillAndRun::AttackRoutine(engine::Ref<Enemy> target) {
  plugins::MMVibrationManager::Haptic(plugins::HapticTypes::LightImpact);
  MakeStatus(KillAndRunStatus::Attack);
  float swingSeconds = 0.0f;
  if (SimpleAnimator* animator = AnimatorOf(human)) {
    if (const auto clip = animator->PlayAnim(AnimCategoryName::Human, HumanAnimTypeName::Attack, false, kAttackSpeed)) {
      // Playing faster shortens the swing: a 1.2 s clip at speed 2 would take 0.6 s, with the blow
      // at 0.3 s. Without a clip both waits are zero and the blow still lands.
      swingSeconds = clip->length() / kAttackSpeed;
    }
  }
  co_await engine::WaitForSeconds{swingSeconds * 0.5f};

  // The devil may have gone with its stage while the hammer was up.
  if (target && human) {
    if (Human* targetBody = target->human()) {
      const engine::Vector3 targetHead = HeadOf(*targetBody);
      if (const ParticleManager* particles = ParticleManager::Instance()) {
        if (const ParticlePlan* hit = particles->GetParticle(ParticleTypeName::BbyongHammerHitEffect)) {
          hit->ParticleInstantiatePlay(targetHead, kHitEffectSeconds);
        }
      }
      if (auto* function = dynamic_cast<ParticipantFunction_KillAndRun*>(target->roundFunction())) {
        // Points from the striker's head to the target's, so the devil is thrown away from the
        // player.
        function->CastAway(targetHead - HeadOf(*human));
      }
    }
  }
  plugins::MMVibrationManager::Haptic(plugins::HapticTypes::LightImpact);
  co_await engine::WaitForSeconds{swingSeconds * 0.5f};
  // Leaving Attack lets the round's next Run take effect and tells the bot it may press again.
  MakeStatus(KillAndRunStatus::Idle);
}

engine::Routine ParticipantFunction_KillAndRun::CastAwayRoutine(engine::Vector3 direction) {
  CastAway(direction);
  co_return;
}

void ParticipantFunction_KillAndRun::CastAway(const engine::Vector3& direction) {
  // Set before the body is looked at, so a devil without one still counts as struck down.
  MakeStatus(KillAndRunStatus::Dead);
  if (GameManager* game = GameManager::Instance()) game->CameraShake(kFallShakeRadius, kFallShakeSeconds);
  Human* body = human.get();
  if (body == nullptr) return;
  body->BleedingHead(direction);
  // Comes before the push, so the head is already a ragdoll part when the impulse arrives.
  body->SetRagDollMode(true);
  // A blow straight down the head would have no direction to push along.
  if (direction.sqrMagnitude() <= 0.0f) return;
  if (auto* head = body->GetComponentInChildren<engine::SphereCollider>(true)) {
    if (engine::Rigidbody* part = head->attachedRigidbody()) {
      // Normalized so that the push is equally strong at whatever distance the blow landed.
      part->AddForce(direction.normalized() * kFallImpulse, engine::ForceMode::Impulse);
    }
  }
}

}  // namespace marudo
