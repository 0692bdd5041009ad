#pragma once
// One tool under a needle holder: shown by growing to its scale, hidden by shrinking to
// nothing. specialObjs[0] is the aim marker, specialObjs[1] the needle body.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/rounds/dalgona/tool_name.h"

namespace marudo {

class ToolInfo : public engine::MonoBehaviour {
 public:
  static constexpr int kAimMarkerIndex = 0;
  static constexpr int kNeedleBodyIndex = 1;

  ToolName toolName = ToolName::None;
  float targetScaleFactor = 1.0f;
  // Shares of the scale animation per second.
  float speed_show = 1.0f;
  float speed_hide = 1.0f;
  std::vector<engine::Ref<engine::GameObject>> specialObjs;
  bool isActive = false;
  engine::RoutineHandle nowScaleRoutine;

  void SetOn(bool b, bool usePerformance);
  void SetScale(bool b, bool usePerformance);
  // The object at that index of specialObjs, or null.
  engine::GameObject* SpecialObj(int index) const;

 private:
  engine::Routine ScaleRoutine(float target, float speed);
};

}  // namespace marudo
