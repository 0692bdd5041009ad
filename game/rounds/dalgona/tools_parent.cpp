/*
 * Moves the needle holder towards targetPos each frame and switches which tool shows. Awake sets
 * the starting state; after that SetTargetPos and MakeToolInfo steer it.
 */
#include "game/rounds/dalgona/tools_parent.h"

#include "engine/core/mathf.h"
#include "engine/core/time.h"

namespace marudo {

void ToolsParent::Awake() { InitializeToolsParent(); }

void ToolsParent::Update() {
  const float dt = engine::Time::deltaTime();
  const engine::Vector3 now = transform().position();
  // Each step is a share of the remaining gap, so the glide slows as it nears. At 60 frames per
  // second that is 6/60 = 10 % sideways and about 4 % vertically per frame.
  transform().SetPosition({engine::Mathf::Lerp(now.x, targetPos.x, dt * kSidewaysRate),
                           engine::Mathf::Lerp(now.y, targetPos.y, dt * kVerticalRate),
                           engine::Mathf::Lerp(now.z, targetPos.z, dt * kSidewaysRate)});
}

void ToolsParent::SetTargetPos(engine::Vector3 p, bool useLerp) {
  targetPos = p;
  if (!useLerp) transform().SetPosition(p);
}

ToolInfo* ToolsParent::GetToolInfo(ToolName name) const {
  for (const auto& tool : toolInfos) {
    if (tool && tool->toolName == name) return tool.get();
  }
  return nullptr;
}

void ToolsParent::MakeToolInfo(ToolName name, bool usePerformance) {
  nowToolInfo = engine::Ref<ToolInfo>(GetToolInfo(name));
  for (const auto& tool : toolInfos) {
    if (tool) tool->SetOn(tool->toolName == name, usePerformance);
  }
}

void ToolsParent::InitializeToolsParent() {
  MakeToolInfo(ToolName::None, false);
  // Without this, Update would pull the holder towards the zero default of targetPos.
  targetPos = transform().position();
}

}  // namespace marudo
