#pragma once
// The needle holder: glides towards its target every frame, quickly sideways and slowly up
// and down, and carries the tools of which one at a time is shown.
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/vector3.h"
#include "game/rounds/dalgona/tool_info.h"
#include "game/rounds/dalgona/tool_name.h"

namespace marudo {

class ToolsParent : public engine::MonoBehaviour {
 public:
  // Per second: shares of the way to the target covered sideways (x, z) and vertically.
  static constexpr float kSidewaysRate = 6.0f;
  static constexpr float kVerticalRate = 2.5f;

  std::vector<engine::Ref<ToolInfo>> toolInfos;
  engine::Ref<ToolInfo> nowToolInfo;
  engine::Vector3 targetPos{};

  // Without easing the holder is also placed at p at once.
  void SetTargetPos(engine::Vector3 p, bool useLerp);
  // The first tool of that name, or null.
  ToolInfo* GetToolInfo(ToolName name) const;
  // That tool becomes current and is shown; every other tool is hidden.
  void MakeToolInfo(ToolName name, bool usePerformance);
  // No tool shown; the target is where the holder stands.
  void InitializeToolsParent();

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace marudo
