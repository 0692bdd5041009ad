#pragma once
// The kill-and-run round's on-screen arrow: pinned to the screen point of a devil's head,
// clamped to the screen edges, pointing along the screen line from the chaser's head to it.
// Lives on a screen-space canvas; copies come from StageManager::chasingUITemplate.
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"
#include "game/contestants/enemy.h"
#include "game/contestants/participant.h"

namespace marudo {

class ChasingUi : public engine::MonoBehaviour {
 public:
  engine::Ref<engine::Image> icon;
  engine::Ref<Enemy> nowTarget;
  engine::Ref<Participant> nowChaser;
  engine::RoutineHandle nowChasingRoutine;

  // Stores both and hides the icon.
  void InitializeChasingUi(Participant& chaser, Enemy& target);
  // Shows or hides the icon and (re)starts or stops following.
  void StartChaseTarget(bool b);
  void ShowChasingUI(bool b);

 private:
  engine::Routine ChasingRoutine();
  // One placement step; false once the target is dead (the icon is hidden then).
  bool Place();
};

}  // namespace marudo
