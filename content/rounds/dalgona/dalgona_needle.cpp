/*
 * Builds the needle tool as a small object tree and wraps it in a prefab that is shared by
 * reference. The holder is the root, the needle hangs under it, and under the needle sit the aim
 * marker and the body made of point, tip, shaft and eye. Body parts are stacked upwards from
 * kNeedleTipRest, so a change to one length moves the parts above it. The finished parts are then
 * handed to the needle and the needle to the holder.
 */
#include "content/rounds/dalgona/dalgona_needle.h"

#include <cmath>
#include <vector>

#include "content/content_meshes.h"
#include "engine/core/mathf.h"
#include "engine/core/scene.h"
#include "engine/render/mesh_primitives.h"
#include "game/rounds/dalgona/tool_info.h"
#include "game/rounds/dalgona/tools_parent.h"

namespace content {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

constexpr const char* kNeedleShader = "Needle";
constexpr float kShaftRadius = 0.006f;
constexpr float kShaftLength = 0.5f;
constexpr float kPointLength = 0.04f;
// The tool shows and hides in a third of a second.
constexpr float kToolSpeed = 3.0f;

// Heights in the body are centres, because the cylinders and spheres are placed by their middle.
// With the rest height at 0.05, the point spans 0.05 to 0.09, the shaft 0.09 to 0.59, and the eye
// sits at 0.59.
void BuildHolder(engine::GameObject& root) {
  engine::Scene& scene = root.scene();
  auto& holder = root.AddComponent<marudo::ToolsParent>();

  engine::GameObject& needleObject = scene.CreateObject("Needle", &root.transform());
  auto& needle = needleObject.AddComponent<marudo::ToolInfo>();
  needle.toolName = marudo::ToolName::Needle;
  needle.speed_show = kToolSpeed;
  needle.speed_hide = kToolSpeed;

  // The marker hangs beside the body, not under it, so it stays on the candy while the body pecks.
  engine::GameObject& marker = scene.CreateObject("AimMarker", &needleObject.transform());
  marker.transform().SetLocalPosition({0.0f, 0.002f, 0.0f});
  std::vector<Vector2> circle;
  // The closing corner is left out: i = 8 gives (0, 1) and i = 31 stops one step short of the
  // start.
  for (int i = 0; i < 32; ++i) {
    const float angle = static_cast<float>(i) / 32.0f * 2.0f * engine::Mathf::PI;
    circle.emplace_back(std::cos(angle), std::sin(angle));
  }
  AddMesh(marker, engine::MeshPrimitives::ExtrudedPolygon(circle, 0.1f), MakeMaterial("Unlit/Color", "AimMarker", Color(0.3f, 1.0f, 0.4f, 1.0f)),
          false);

  // The body's own origin is where it pecks from: its point is kNeedleTipRest above it.
  engine::GameObject& body = scene.CreateObject("NeedleBody", &needleObject.transform());
  auto steel = MakeMaterial(kNeedleShader, "Needle", Color(0.82f, 0.84f, 0.88f, 1.0f));
  engine::GameObject& point = scene.CreateObject("Point", &body.transform());
  point.transform().SetLocalPosition({0.0f, kNeedleTipRest + kPointLength * 0.5f, 0.0f});
  // Halving x and z thins the point to a radius of 0.003, the same as the tip sphere below.
  point.transform().SetLocalScale({0.5f, 1.0f, 0.5f});
  AddMesh(point, engine::MeshPrimitives::Cylinder(kShaftRadius, kPointLength, 12), steel);
  engine::GameObject& tip = scene.CreateObject("Tip", &body.transform());
  tip.transform().SetLocalPosition({0.0f, kNeedleTipRest + 0.004f, 0.0f});
  AddMesh(tip, engine::MeshPrimitives::Sphere(kShaftRadius * 0.5f, 8), steel);
  engine::GameObject& shaft = scene.CreateObject("Shaft", &body.transform());
  shaft.transform().SetLocalPosition({0.0f, kNeedleTipRest + kPointLength + kShaftLength * 0.5f, 0.0f});
  AddMesh(shaft, engine::MeshPrimitives::Cylinder(kShaftRadius, kShaftLength, 12), steel);
  engine::GameObject& eye = scene.CreateObject("Eye", &body.transform());
  eye.transform().SetLocalPosition({0.0f, kNeedleTipRest + kPointLength + kShaftLength, 0.0f});
  AddMesh(eye, engine::MeshPrimitives::Sphere(kShaftRadius * 1.6f, 10), steel);

  needle.specialObjs = {engine::Ref<engine::GameObject>(&marker), engine::Ref<engine::GameObject>(&body)};
  holder.toolInfos = {engine::Ref<marudo::ToolInfo>(&needle)};
}

}  // namespace

const engine::Prefab& DalgonaNeedleTemplate() {
  static const engine::Prefab prefab("ToolsParent", BuildHolder);
  return prefab;
}

}  // namespace content
