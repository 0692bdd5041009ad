#pragma once
// Keeps the round's 3D timer readable and clear of the screen's top bar (coins, light banner)
// wherever the camera follows the player: the timer sits at its designed spot above the doll
// unless that spot would show too high on screen, in which case it comes down to the highest
// point allowed, at the same depth or, where that would be below the crowd's heads (far down
// the field), nearer the camera on the same line of sight; and it is scaled with its distance
// to the camera so its lines keep one height on screen, from the start line to the doll.
// Placed in LateUpdate from the camera of that moment (the camera's own step follows in the
// same frame, a few centimetres at most).
#include "engine/core/mono_behaviour.h"
#include "engine/core/vector3.h"

namespace marudo {

class TimerTextPlacement : public engine::MonoBehaviour {
 public:
  // World position the designer chose (above the doll).
  engine::Vector3 anchor;
  // Viewport height (0 bottom, 1 top) the timer's centre may reach at most: below the top bar.
  float highestViewportY = 0.62f;
  // Height of one line of the timer as a share of the screen's height.
  float lineScreenHeight = 0.045f;
  // World height (metres) the timer never goes below: clear of the contestants' heads.
  float lowestHeight = 4.0f;

 protected:
  void LateUpdate() override;
};

}  // namespace marudo
