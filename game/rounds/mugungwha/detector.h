#pragma once
// The doll's looking head: turns away while the song plays, turns to the field for the red
// light, sweeps it left and right during the look and catches everyone who still runs.
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/quaternion.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "game/contestants/participant.h"
#include "game/rounds/mugungwha/red_light.h"

namespace marudo {

class MugungwhaRound;

class Detector : public engine::MonoBehaviour {
 public:
  // Head yaws in degrees: identity has the doll's back to the field; facing is 180°, and the
  // look sweeps 45° to either side of it.
  static constexpr float kFacingYaw = 180.0f;
  static constexpr float kSweepYaw = 45.0f;
  static constexpr float kSweepSeconds = 0.8f;

  engine::Ref<RedLight> redLight;
  // The head mesh; its local rotation is what turns.
  engine::Ref<engine::Transform> head;
  engine::RoutineHandle nowRotateRoutine;

  // Head to the field at once, red light off.
  void InitializeDetector();
  // To the field (isDetectingRot) or back to identity, over totalTime seconds.
  void RotateHead(bool isDetectingRot, float totalTime);
  // From the head's current local rotation, a per-frame quaternion lerp to targetRot over
  // totalTime seconds (0: at once); a new turn stops the running one.
  void RotateHead(const engine::Quaternion& targetRot, float totalTime);

  // The look: a check, a sweep to one side, a check, a sweep to the other, a last check. Its
  // waits end early once the round is decided.
  engine::Routine DetectingRoutine(std::vector<engine::Ref<Participant>> checkParticipants);
  // Everyone of the list whose run input is on while it plays becomes a Loser.
  void CheckAndMakeLoser(const std::vector<engine::Ref<Participant>>& checkParticipants);

  // The red-light round of the live stage, or null.
  MugungwhaRound* ParenetMugungwhaRound() const;

 private:
  engine::Routine RotateRoutine(engine::Quaternion targetRot, float totalTime);
};

}  // namespace marudo
