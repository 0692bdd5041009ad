#pragma once
// A human contestant: the player or a computer-driven one. Sits on the root of the contestant
// object next to its Human. What a contestant does in a particular round lives in that round's
// function component on the same object (ParticipantRoundFunction).
#include "engine/core/animation_curve.h"
#include "engine/core/game_object.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/quaternion.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/vector3.h"
#include "engine/physics/collider.h"
#include "game/common/stage_name.h"
#include "game/contestants/participant_state_displayer.h"
#include "game/contestants/participant_type.h"

namespace marudo {

class Human;
class ParticipantRoundFunction;

class Participant : public engine::MonoBehaviour {
 public:
  ParticipantType nowParticipantType = ParticipantType::NonPlayer;
  // The sprite above the player's head; hidden at set-up, the rounds show it.
  engine::Ref<engine::GameObject> playerMark;
  engine::Ref<ParticipantStateDisplayer> participantStateDisplayer;
  // Shown while the player enjoys a rewarded booster.
  engine::Ref<engine::GameObject> boosterEffect;
  engine::Ref<engine::GameObject> leftHand;
  engine::RoutineHandle nowRotateRoutine;
  engine::RoutineHandle moveRoutine;

  Human* human() const;
  // The round's function on this contestant, or null.
  ParticipantRoundFunction* roundFunction() const;
  // The contestant's own collider (on the root). A trigger once set up.
  engine::Collider* thisCol() const;

  // Set-up for a stage: the round function when it plays this stage, marks, body physics off, participant layer, idle
  // animation (the player the first clip, the crowd a random one), outfit.
  void InitializeParticipant(ParticipantType participantType, StageName stageName);
  void SetProperSkin(StageName stageName, bool isPlayer);
  // The booster look: the effect object and the "_PowerUpEffect" shader flag on the body
  // and on the first mesh of each worn hand.
  void SetBoosteredEffect(bool b);

  // Straight move in world space, paced by the physics step; a running move stops first.
  void Move(const engine::Vector3& targetPos, float totalTime);
  // Turn of the local rotation, per frame; a running turn stops first.
  void Rotate(const engine::Quaternion& targetRot, float totalTime);
  // A jump the caller runs and waits for: the Jump animation, a 0.44 s wind-up, then a flight
  // to the target (at the start's height) lifted by jumpCurv(progress) * jumpHeight, ending on
  // Idle.
  engine::Routine JumpRoutine(engine::Vector3 taretPos, float totalTime, engine::AnimationCurve jumpCurv, float jumpHeight);

  static constexpr float kJumpWindUpSeconds = 0.44f;

 private:
  engine::Routine MoveRoutine(engine::Vector3 targetPos, float totalTime);
  engine::Routine RotateRoutine(engine::Quaternion targetRot, float totalTime);
};

}  // namespace marudo
