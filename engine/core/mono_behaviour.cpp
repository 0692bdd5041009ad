/*
 * Forwards routine calls to the scheduler of the owning scene, passing this behaviour's id as the
 * owner so that StopAllCoroutines can stop them by id without keeping a list here.
 */
#include "engine/core/mono_behaviour.h"

#include "engine/core/debug.h"
#include "engine/core/scene.h"

namespace engine {

RoutineHandle MonoBehaviour::StartCoroutine(Routine routine) {
  if (!IsAlive()) return {};
  if (!gameObject().activeInHierarchy()) {
    Debug::LogError("Coroutine couldn't be started because the game object '" + gameObject().name() +
                        "' is inactive; activate it before StartCoroutine",
                    this);
    return {};
  }
  return scene().routines().Start(std::move(routine), id());
}

void MonoBehaviour::StopCoroutine(RoutineHandle handle) {
  // A handle issued by another scene's scheduler is ignored.
  if (handle.scheduler() == &scene().routines()) scene().routines().Stop(handle);
}

void MonoBehaviour::StopAllCoroutines() { scene().routines().StopAllFor(id()); }

}  // namespace engine
