#pragma once
// The base of game behaviours: a Behaviour that can run routines and receives the physics
// contact callbacks of its object.
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace engine {

class Collider;
class Collision;

class MonoBehaviour : public Behaviour {
 public:
  // Runs the routine at once to its first wait. On an inactive object nothing starts (logged),
  // as in the original engine.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  // Called by the physics world on every MonoBehaviour of the object involved.
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
};

}  // namespace engine
