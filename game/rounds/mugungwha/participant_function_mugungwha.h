#pragma once
// What a contestant does in the red-light round: its state, its run with acceleration, the
// player's touch control with the forward ray that knocks others aside, the computer's
// run-and-stop pattern, being knocked aside, the clear ceremony and death. Sits on every
// contestant object next to its Participant.
#include <optional>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/contestants/participant.h"
#include "game/contestants/participant_round_function.h"
#include "game/contestants/participant_state.h"

namespace marudo {

class MugungwhaRound;

class ParticipantFunction_Mugungwha : public ParticipantRoundFunction {
 public:
  // Units of force gained (running) or lost (stopping) per second: full speed after 0.5 s.
  static constexpr float kAccelerationPerSecond = 2.0f;
  // Units per second at full force, drawn per contestant.
  static constexpr float kMinMoveSpeed = 10.0f;
  static constexpr float kMaxMoveSpeed = 18.0f;
  // The player's forward ray, world units.
  static constexpr float kCastAwayRayLength = 3.0f;
  // Seconds a corpse keeps its rag-doll before it is left still.
  static constexpr float kCorpseSettleSeconds = 4.0f;
  static constexpr const char* kIsDeadProperty = "_IsDead";

  ParticipantState nowParticipantState = ParticipantState::Ready;
  float nowAcceleratingForce = 0.0f;  // 0…1
  float nowMoveSpeed = 0.0f;          // units per second at full force
  bool isMoving = false;              // the run input is on
  engine::RoutineHandle nowRunRoutine;
  engine::RoutineHandle nowRunControler_PlayerRoutine;
  engine::RoutineHandle nowRunControler_AIRoutine;
  engine::Ref<Participant> parentParticipant;

  // The contestant is the player and the speed booster of this stage is bought.
  bool IsRVBoostered() const;
  bool IsPlayer() const;

  void InitializeFuction(Participant& participant);

  // As a round function: set up by the contestant on this stage, Dead when shot, and its
  // nowParticipantState for the selections by state.
  StageName RoundStageName() const override { return StageName::Mugungwha; }
  void SetUpForParticipant(Participant& participant, Human& body) override;
  bool IsDead() const override { return nowParticipantState == ParticipantState::Dead; }
  std::optional<ParticipantState> participantState() const override { return nowParticipantState; }
  // A repeated state other than Ready is ignored.
  void MakeParticipantState(ParticipantState state);
  // isGamePlayingStatus also plays the run or stop animation.
  void Run(bool run, bool isGamePlayingStatus);
  void RunControlPlayer(bool b);
  void RunControlAI(bool b);
  // Knocked aside by the running player: rag-doll and a small upward push. Never the player,
  // a Loser or the dead.
  void CastAway();

 private:
  MugungwhaRound* Round() const;
  void StopControl();
  void SetDeadLook();
  engine::Routine RunRoutine(bool run);
  engine::Routine PlayerControlRoutine();
  engine::Routine AIControlRoutine();
  engine::Routine ClearCeremonyRoutine();
  engine::Routine CorpseRoutine();
  void KnockAsideAhead();
};

}  // namespace marudo
