#pragma once
// What a body does in the kill-and-run round: its status with the matching animation, the
// player's hammer strike and a devil's fall. Sits on the player and on every devil, next to
// its Participant or Enemy.
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/vector3.h"
#include "game/contestants/human.h"
#include "game/contestants/participant_round_function.h"
#include "game/rounds/kill_and_run/kill_and_run_status.h"

namespace marudo {

class Enemy;

class ParticipantFunction_KillAndRun : public ParticipantRoundFunction {
 public:
  // The strike's Attack clip plays this much faster than authored.
  static constexpr float kAttackSpeed = 1.5f;
  // Seconds the hit effect lives.
  static constexpr float kHitEffectSeconds = 3.0f;
  // The fall: camera shake radius (world units) and seconds, impulse on the head (N·s).
  static constexpr float kFallShakeRadius = 0.2f;
  static constexpr float kFallShakeSeconds = 0.1f;
  static constexpr float kFallImpulse = 110.0f;

  engine::Ref<Human> human;
  KillAndRunStatus nowKillAndRunStatus = KillAndRunStatus::Idle;

  void InitializeFuction(Human& body);

  StageName RoundStageName() const override { return StageName::KillAndRun; }
  void SetUpForBody(Human& body) override { InitializeFuction(body); }
  bool IsDead() const override { return nowKillAndRunStatus == KillAndRunStatus::Dead; }

  // Nothing when unchanged; Run and Idle play their animations, Attack and Dead none.
  void MakeStatus(KillAndRunStatus status);
  // The player's blow; the target falls half-way through the swing. The caller waits for it.
  engine::Routine AttackRoutine(engine::Ref<Enemy> target);
  // Dead, a camera shake, a head wound, rag-doll and a push of the head along `direction`.
  engine::Routine CastAwayRoutine(engine::Vector3 direction);

 private:
  void CastAway(const engine::Vector3& direction);
};

}  // namespace marudo
