#pragma once
// What a contestant or a devil does in one particular round lives in that round's function:
// a subclass of this component on the same object, found with
// GetComponent<ParticipantRoundFunction>() (one per object; each stage builds fresh copies).
// The contestant and the devil hand it their set-up when they are set up for the function's
// own stage; everything outside the round asks it only what any round can answer: whether
// its holder is out of the round, and the holder's state for rounds that keep one.
//
// A round's function lives in game/rounds/<round>/ and derives from this; nothing here names
// it, so the contestants never depend on a round.
#include <optional>

#include "engine/core/mono_behaviour.h"
#include "game/common/stage_name.h"
#include "game/contestants/participant_state.h"

namespace marudo {

class Human;
class Participant;

class ParticipantRoundFunction : public engine::MonoBehaviour {
 public:
  // The stage whose round this function plays; the set-ups below run only there.
  virtual StageName RoundStageName() const = 0;

  // From Participant::InitializeParticipant, first of the contestant's set-up. By default the
  // function is given the body, as a devil's is.
  virtual void SetUpForParticipant(Participant& participant, Human& body) {
    (void)participant;
    SetUpForBody(body);
  }
  // From Enemy::InitializeEnemy (and the default above). Nothing by default.
  virtual void SetUpForBody(Human& body) { (void)body; }

  // Out of the round (shot, struck down); the chase marker stops following a dead target.
  virtual bool IsDead() const = 0;
  // The holder's state in rounds that keep one (red light); none elsewhere, which the
  // selection by state (participant_selection.h) passes over.
  virtual std::optional<ParticipantState> participantState() const { return std::nullopt; }
};

}  // namespace marudo
