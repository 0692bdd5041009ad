#include "content/rounds/glass_bridge/glass_bridge_stage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/content_meshes.h"
#include "content/contestants/contestant_templates.h"
#include "content/round_stage_plan.h"
#include "content/stage_catalog.h"
#include "content/ui/ui_elements.h"
#include "content/ui/ui_sprites.h"
#include "engine/core/animation_curve.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/contestants/enemy.h"
#include "game/contestants/participant.h"
#include "game/flow/stage_manager.h"
#include "game/rounds/glass_bridge/foot_hold.h"
#include "game/rounds/glass_bridge/foot_hold_break.h"
#include "game/rounds/glass_bridge/foot_hold_rank.h"
#include "game/rounds/glass_bridge/foot_hold_rank_parent.h"
#include "game/rounds/glass_bridge/glass_bridge_round.h"
#include "game/rounds/glass_bridge/manual_panel_glass_bridge.h"

namespace content {
namespace {

using engine::Color;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

constexpr const char* kGlassShader = "Glass";

// Platforms: the start one around the origin, the far one beyond the last rank; tops at y = 0.
constexpr float kPlatformSide = 7.0f;
constexpr float kPlatformThickness = 1.2f;
constexpr float kLastRankZ = -(kGlassBridgeFirstRankDistance + kGlassBridgeRankSpacing * (kGlassBridgeRankCount - 1));
constexpr float kFarPlatformZ = kLastRankZ - kGlassBridgeRankSpacing - kPlatformSide * 0.5f + 1.5f;
constexpr float kLandingZ = kFarPlatformZ + kPlatformSide * 0.5f - 1.5f;
constexpr float FootHoldRankOffsetX() { return marudo::FootHoldRank::kFootHoldOffsetX; }
// The steel under the panes: two rails outside, two between the columns, and a cross beam at
// each end of a pane.
constexpr float kRailInnerX = FootHoldRankOffsetX() - kGlassPaneSide * 0.5f - 0.08f;
constexpr float kRailOuterX = FootHoldRankOffsetX() + kGlassPaneSide * 0.5f + 0.08f;
constexpr float kRailSection = 0.16f;
constexpr float kContestantScale = 1.5f;
constexpr float kDevilScale = 1.7f;
// Shards per pane side: the pane is cut on a jittered grid, every cell into two triangles.
constexpr int kShardCells = 4;

engine::GameObject& Child(engine::GameObject& parent, const std::string& name, const Vector3& localPosition = Vector3::zero) {
  engine::GameObject& child = parent.scene().CreateObject(name, &parent.transform());
  child.transform().SetLocalPosition(localPosition);
  return child;
}

const std::vector<Color>& RankColors() {
  // Pale tints, so a row reads as one rank and the next as another.
  static const std::vector<Color> colors{Color(0.62f, 0.9f, 1.0f, 0.42f), Color(0.7f, 1.0f, 0.86f, 0.42f),
                                         Color(0.82f, 0.8f, 1.0f, 0.42f), Color(1.0f, 0.86f, 0.72f, 0.42f)};
  return colors;
}

std::shared_ptr<engine::Material> GlassMaterial() {
  auto material = MakeMaterial(kGlassShader, "BridgeGlass", RankColors().front());
  const Color tint = RankColors().front();
  material->SetColor(marudo::FootHold::kDarkColorProperty, Color(tint.r * 0.5f, tint.g * 0.5f, tint.b * 0.5f, tint.a * 0.5f));
  material->SetInt(marudo::FootHold::kIsCrackProperty, 0);
  material->SetInt(marudo::FootHold::kSeeTheGlassProperty, 0);
  return material;
}

const std::shared_ptr<engine::Material>& SteelMaterial() {
  static const auto material = MakeStandardMaterial("BridgeSteel", Color(0.32f, 0.34f, 0.38f, 1.0f));
  return material;
}

// A deterministic jitter in -1…1 for grid point (i, j), so every copy of the broken pane is
// cut alike.
float Jitter(int i, int j, int salt) {
  std::uint32_t h = static_cast<std::uint32_t>(i * 73856093) ^ static_cast<std::uint32_t>(j * 19349663) ^
                    static_cast<std::uint32_t>(salt * 83492791);
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xffffu) / 32767.5f - 1.0f;
}

// A flat-shaded triangular prism around its centroid: the corners a, b, c on the pane (x, z
// in pane space), `thickness` tall. UVs follow the pane, so the crack lines carry over.
std::shared_ptr<engine::Mesh> ShardMesh(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& centroid, float thickness) {
  const float half = thickness * 0.5f;
  const Vector2 corners[3] = {a, b, c};
  auto local = [&](int k, float y) { return Vector3(corners[k].x - centroid.x, y, corners[k].y - centroid.y); };
  auto uv = [&](int k) { return Vector2(corners[k].x / kGlassPaneSide + 0.5f, corners[k].y / kGlassPaneSide + 0.5f); };
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uvs;
  std::vector<int> triangles;
  // Faces wind so that their normal points away from the centroid (the prism is convex).
  auto face = [&](std::vector<Vector3> quad, std::vector<Vector2> quadUv) {
    const int base = static_cast<int>(vertices.size());
    Vector3 normal = Vector3::Cross(quad[1] - quad[0], quad[2] - quad[0]).normalized();
    Vector3 centre = Vector3::zero;
    for (const Vector3& corner : quad) centre += corner / static_cast<float>(quad.size());
    if (Vector3::Dot(normal, centre) < 0.0f) {
      std::reverse(quad.begin(), quad.end());
      std::reverse(quadUv.begin(), quadUv.end());
      normal = -normal;
    }
    for (std::size_t k = 0; k < quad.size(); ++k) {
      vertices.push_back(quad[k]);
      normals.push_back(normal);
      uvs.push_back(quadUv[k]);
    }
    for (int k = 1; k + 1 < static_cast<int>(quad.size()); ++k) triangles.insert(triangles.end(), {base, base + k, base + k + 1});
  };
  const int order[3] = {0, 1, 2};
  face({local(order[0], half), local(order[1], half), local(order[2], half)}, {uv(order[0]), uv(order[1]), uv(order[2])});
  face({local(order[0], -half), local(order[2], -half), local(order[1], -half)}, {uv(order[0]), uv(order[2]), uv(order[1])});
  for (int k = 0; k < 3; ++k) {
    const int p = order[k];
    const int q = order[(k + 1) % 3];
    face({local(p, half), local(p, -half), local(q, -half), local(q, half)}, {uv(p), uv(p), uv(q), uv(q)});
  }
  auto mesh = std::make_shared<engine::Mesh>("GlassShard");
  mesh->SetVertices(std::move(vertices));
  mesh->SetNormals(std::move(normals));
  mesh->SetUVs(std::move(uvs));
  mesh->SetColors(std::vector<Color>(mesh->vertexCount(), Color::white));
  mesh->SetTriangles(std::move(triangles));
  return mesh;
}

void BuildFootHold(engine::GameObject& root) {
  auto& footHold = root.AddComponent<marudo::FootHold>();
  // The pane's top is the foothold's height: a jump lands on the glass, not in it.
  engine::GameObject& pane = Child(root, "Glass", {0.0f, -kGlassPaneThickness * 0.5f, 0.0f});
  engine::MeshRenderer& renderer =
      AddMesh(pane, engine::MeshPrimitives::Box({kGlassPaneSide, kGlassPaneThickness, kGlassPaneSide}), GlassMaterial(), false);
  renderer.receiveShadows = false;
  footHold.graphic = engine::Ref<engine::Renderer>(&renderer);
  auto& trigger = root.AddComponent<engine::BoxCollider>();
  trigger.SetCenter({0.0f, -kGlassPaneThickness * 0.5f, 0.0f});
  trigger.SetSize({kGlassPaneSide, kGlassPaneThickness, kGlassPaneSide});
  trigger.SetIsTrigger(true);
  footHold.thisCol = engine::Ref<engine::BoxCollider>(&trigger);
}

void BuildFootHoldBreak(engine::GameObject& root) {
  auto& broken = root.AddComponent<marudo::FootHoldBreak>();
  const auto material = GlassMaterial();
  const float cell = kGlassPaneSide / kShardCells;
  auto point = [&](int i, int j) {
    // Edge points stay on the edge, so the shards still make the whole pane.
    const bool edgeX = i == 0 || i == kShardCells;
    const bool edgeZ = j == 0 || j == kShardCells;
    const float x = -kGlassPaneSide * 0.5f + cell * static_cast<float>(i) + (edgeX ? 0.0f : Jitter(i, j, 1) * cell * 0.3f);
    const float z = -kGlassPaneSide * 0.5f + cell * static_cast<float>(j) + (edgeZ ? 0.0f : Jitter(i, j, 2) * cell * 0.3f);
    return Vector2(x, z);
  };
  int index = 0;
  for (int i = 0; i < kShardCells; ++i) {
    for (int j = 0; j < kShardCells; ++j) {
      const Vector2 p00 = point(i, j), p10 = point(i + 1, j), p01 = point(i, j + 1), p11 = point(i + 1, j + 1);
      // Alternate diagonals so the cracks do not line up.
      const bool flip = Jitter(i, j, 3) > 0.0f;
      const Vector2 tris[2][3] = {{p00, p10, flip ? p11 : p01}, {flip ? p00 : p10, p11, p01}};
      for (const auto& tri : tris) {
        const Vector2 centroid((tri[0].x + tri[1].x + tri[2].x) / 3.0f, (tri[0].y + tri[1].y + tri[2].y) / 3.0f);
        engine::GameObject& shard =
            Child(root, "Fragment " + std::to_string(index++), {centroid.x, -kGlassPaneThickness * 0.5f, centroid.y});
        AddMesh(shard, ShardMesh(tri[0], tri[1], tri[2], centroid, kGlassPaneThickness), material, false);
      }
    }
  }
  broken.Bake();
}

void AddBox(engine::GameObject& parent, const std::string& name, const Vector3& position, const Vector3& size,
            const std::shared_ptr<engine::Material>& material, bool collider = false) {
  engine::GameObject& box = Child(parent, name, position);
  AddMesh(box, engine::MeshPrimitives::Box(size), material);
  if (collider) box.AddComponent<engine::BoxCollider>().SetSize(size);
}

// A platform with a railing on its three open sides and pillars down to the floor.
void BuildPlatform(engine::GameObject& parent, const std::string& name, float z, bool facesPlusZ) {
  engine::GameObject& platform = Child(parent, name, {0.0f, 0.0f, z});
  static const auto deck = MakeStandardMaterial("PlatformDeck", Color(0.78f, 0.22f, 0.32f, 1.0f));
  static const auto trim = MakeStandardMaterial("PlatformTrim", Color(0.95f, 0.92f, 0.86f, 1.0f));
  AddBox(platform, "Deck", {0.0f, -kPlatformThickness * 0.5f, 0.0f}, {kPlatformSide, kPlatformThickness, kPlatformSide}, deck, true);
  AddBox(platform, "Stripe", {0.0f, 0.005f, 0.0f}, {kPlatformSide - 1.0f, 0.01f, kPlatformSide - 1.0f}, trim);
  AddBox(platform, "Inner", {0.0f, 0.01f, 0.0f}, {kPlatformSide - 1.3f, 0.01f, kPlatformSide - 1.3f}, deck);
  const float edge = kPlatformSide * 0.5f - 0.1f;
  const float back = facesPlusZ ? -edge : edge;
  AddBox(platform, "RailBack", {0.0f, 0.55f, back}, {kPlatformSide, 0.08f, 0.08f}, SteelMaterial());
  for (float side : {-1.0f, 1.0f}) {
    AddBox(platform, "RailSide", {side * edge, 0.55f, 0.0f}, {0.08f, 0.08f, kPlatformSide}, SteelMaterial());
    for (float post : {-edge, 0.0f, edge}) AddBox(platform, "Post", {side * edge, 0.28f, post}, {0.08f, 0.56f, 0.08f}, SteelMaterial());
    const float pillarHeight = -kGlassBridgeFloorY - kPlatformThickness;
    AddBox(platform, "Pillar", {side * (edge - 0.6f), -kPlatformThickness - pillarHeight * 0.5f, 0.0f}, {0.6f, pillarHeight, 0.6f},
           SteelMaterial());
  }
}

void BuildBridge(engine::GameObject& root, marudo::GlassBridgeRound& round) {
  engine::GameObject& bridge = Child(root, "FootHoldRankParent");
  auto& parent = bridge.AddComponent<marudo::FootHoldRankParent>();
  for (int i = 0; i < kGlassBridgeRankCount; ++i) {
    const float z = -(kGlassBridgeFirstRankDistance + kGlassBridgeRankSpacing * static_cast<float>(i));
    engine::GameObject& rankObject = Child(bridge, "FootHoldRank " + std::to_string(i), {0.0f, 0.0f, z});
    auto& rank = rankObject.AddComponent<marudo::FootHoldRank>();
    for (const auto& [suffix, x] : {std::pair{"_Left", FootHoldRankOffsetX()}, std::pair{"_Right", -FootHoldRankOffsetX()}}) {
      engine::GameObject& footHold = Child(rankObject, std::string("FootHold") + suffix, {x, 0.0f, 0.0f});
      BuildFootHold(footHold);
      rank.footHolds.emplace_back(footHold.GetComponent<marudo::FootHold>());
    }
    // Cross beams under both ends of the panes.
    for (float end : {-1.0f, 1.0f}) {
      AddBox(rankObject, "Beam", {0.0f, -kGlassPaneThickness - kRailSection * 0.5f, end * (kGlassPaneSide * 0.5f - 0.05f)},
             {kRailOuterX * 2.0f, kRailSection * 0.6f, kRailSection * 0.6f}, SteelMaterial());
    }
    parent.footHoldRanks.emplace_back(&rank);
  }
  // Rails from platform to platform; no colliders, so a tap through them still finds the glass.
  const float from = -kPlatformSide * 0.5f;
  const float to = kFarPlatformZ + kPlatformSide * 0.5f;
  for (float x : {-kRailOuterX, -kRailInnerX, kRailInnerX, kRailOuterX}) {
    AddBox(bridge, "Rail", {x, -kGlassPaneThickness - kRailSection * 0.5f, (from + to) * 0.5f}, {kRailSection, kRailSection, from - to},
           SteelMaterial());
  }
  round.footHoldRankParent = engine::Ref<marudo::FootHoldRankParent>(&parent);
}

void BuildHall(engine::GameObject& root) {
  // The floor far below, where the shards and the fallen land.
  engine::GameObject& floor = Child(root, "Floor", {0.0f, kGlassBridgeFloorY, kFarPlatformZ * 0.5f});
  const float floorSide = 90.0f;
  AddMesh(floor, engine::MeshPrimitives::Plane(floorSide, floorSide, 1), MakeStandardMaterial("HallFloor", Color(0.18f, 0.2f, 0.26f, 1.0f)));
  auto& floorCollider = floor.AddComponent<engine::BoxCollider>();
  floorCollider.SetSize({floorSide, 1.0f, floorSide});
  floorCollider.SetCenter({0.0f, -0.5f, 0.0f});
  floor.SetLayer(0);
  // Lamp posts along the bridge, so the depth reads.
  static const auto lamp = MakeStandardMaterial("HallLamp", Color(1.0f, 0.93f, 0.7f, 1.0f));
  for (int i = 0; i <= kGlassBridgeRankCount; ++i) {
    const float z = -(kGlassBridgeFirstRankDistance - kGlassBridgeRankSpacing * 0.5f + kGlassBridgeRankSpacing * static_cast<float>(i));
    for (float side : {-1.0f, 1.0f}) {
      const float x = side * (kRailOuterX + 0.25f);
      AddBox(root, "LampPost", {x, 0.4f, z}, {0.1f, 1.0f, 0.1f}, SteelMaterial());
      engine::GameObject& bulb = Child(root, "Lamp", {x, 0.98f, z});
      AddMesh(bulb, engine::MeshPrimitives::Sphere(0.13f, 12), lamp, false);
    }
  }
}

void BuildStage(engine::GameObject& root) {
  auto& round = root.AddComponent<marudo::GlassBridgeRound>();
  round.footHoldRankColors = RankColors();
  round.footHoldSelectColor = Color(1.0f, 0.95f, 0.4f, 1.0f);
  round.jumpHeightCurve = engine::AnimationCurve::Mountain();

  BuildHall(root);
  BuildPlatform(root, "StartPlatform", 0.0f, false);
  BuildPlatform(root, "FarPlatform", kFarPlatformZ, true);
  BuildBridge(root, round);

  engine::GameObject& landing = Child(root, "LastJumpPoint", {0.0f, 0.0f, kLandingZ});
  round.lastJumpTr = engine::Ref<engine::Transform>(&landing.transform());

  engine::GameObject& player = Child(root, "Player", {0.0f, 0.0f, 0.0f});
  BuildParticipant(player);
  player.transform().SetLocalScale(Vector3::one * kContestantScale);
  player.transform().SetLocalRotation(Quaternion::Euler(0.0f, 180.0f, 0.0f));
  round.player = engine::Ref<marudo::Participant>(player.GetComponent<marudo::Participant>());

  // The watcher stands aside on the far platform, facing the bridge.
  engine::GameObject& devil = Child(root, "Devil", {2.4f, 0.0f, kFarPlatformZ - 1.8f});
  BuildDevil(devil);
  devil.transform().SetLocalScale(Vector3::one * kDevilScale);
  devil.transform().SetLocalRotation(Quaternion::Euler(0.0f, -20.0f, 0.0f));
  round.devil = engine::Ref<marudo::Enemy>(devil.GetComponent<marudo::Enemy>());
}

engine::RectTransform& MakeRect(engine::GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size) {
  engine::GameObject& object = parent.scene().CreateObject<engine::RectTransform>(name, &parent.transform());
  auto& rect = static_cast<engine::RectTransform&>(object.transform());
  rect.SetAnchorMin(anchor);
  rect.SetAnchorMax(anchor);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return rect;
}

engine::Image& AddImage(engine::RectTransform& rect, std::shared_ptr<engine::Sprite> sprite, const Color& color) {
  auto& image = rect.gameObject().AddComponent<engine::Image>();
  image.sprite = std::move(sprite);
  image.color = color;
  image.raycastTarget = false;
  return image;
}

// In play the camera follows the player along the bridge (x stays on the bridge's middle):
// these are offsets from the player. BeforeFail and Fail: offsets from the fallen body across,
// at the given height.
const CameraSetup kJumpCamera{.position = {0.0f, 5.5f, 9.0f}, .eulerAngles = {22.0f, 180.0f, 0.0f}};
const CameraSetup kAwaitCamera{.position = {0.0f, 8.5f, 8.0f}, .eulerAngles = {33.0f, 180.0f, 0.0f}};
const CameraSetup kBeforeClearCamera{.position = {0.0f, 6.5f, -9.0f}, .eulerAngles = {22.0f, 0.0f, 0.0f}, .cameraPosSpeed = 1.5f};
// Falling: nearly straight down over the hole, the shattered pane and the body below it.
const CameraSetup kBeforeFailCamera{.position = {0.0f, 7.5f, 1.0f}, .eulerAngles = {80.0f, 180.0f, 0.0f}};
// Waiting for the start: the whole bridge from behind the start platform (an absolute place).
const CameraSetup kTapToStartCamera{.position = {0.0f, 9.0f, 12.0f}, .eulerAngles = {28.0f, 180.0f, 0.0f}};
const CameraSetup kLevelClearCamera{.position = {0.0f, 2.6f, -6.5f}, .eulerAngles = {10.0f, 0.0f, 0.0f}};
// Failed: down in the hall under the bridge, looking at the body on the floor.
// The body sits below the fail screen's buttons.
const CameraSetup kFailCamera{.position = {0.0f, kGlassBridgeFloorY + 10.0f, 6.0f}, .eulerAngles = {47.0f, 180.0f, 0.0f}};

const StageCatalog::Registration kRegistration{marudo::StageName::GlassBridge, &BuildGlassBridgeStage};

}  // namespace

const engine::Prefab& GlassBridgeStageTemplate() {
  static const engine::Prefab prefab("Stage_GlassBridge", BuildStage);
  return prefab;
}

const engine::Prefab& FootHoldTemplate() {
  static const engine::Prefab prefab("FootHold", BuildFootHold);
  return prefab;
}

const engine::Prefab& FootHoldBreakTemplate() {
  static const engine::Prefab prefab("FootHoldBreak", BuildFootHoldBreak);
  return prefab;
}

engine::GameObject& BuildGlassBridgeManualPanel(engine::Transform& canvas) {
  engine::Scene& scene = canvas.gameObject().scene();
  engine::GameObject& panelObject = ui::MakeStretchedRect(scene, "ManualPanel_GlassBridge", canvas).gameObject();
  ui::AddImage(panelObject, nullptr, Color(1.0f, 1.0f, 1.0f, 0.0f));
  auto& panel = panelObject.AddComponent<marudo::ManualPanel_GlassBridge>();

  // While a rank waits: two panes and a finger between them, hanging from the top.
  engine::RectTransform& pick = MakeRect(panelObject, "PickAPane", {0.5f, 1.0f}, {0.0f, -330.0f}, {560.0f, 200.0f});
  AddImage(pick, ui::RoundedRectSprite(), Color(0.05f, 0.08f, 0.12f, 0.55f)).type = engine::Image::Type::Sliced;
  for (float side : {-1.0f, 1.0f}) {
    engine::RectTransform& pane = MakeRect(pick.gameObject(), "Pane", {0.5f, 0.5f}, {side * 160.0f, 0.0f}, {150.0f, 150.0f});
    AddImage(pane, ui::RoundedRectSprite(), Color(0.62f, 0.92f, 1.0f, 0.75f)).type = engine::Image::Type::Sliced;
  }
  engine::RectTransform& hand = MakeRect(pick.gameObject(), "Finger", {0.5f, 0.5f}, {0.0f, -10.0f}, {120.0f, 120.0f});
  AddImage(hand, ui::HandIcon(), Color::white);
  pick.gameObject().SetActive(false);

  const engine::Ref<engine::GameObject> pickObject(&pick.gameObject());
  panel.uiPlans = {
      {.stepName = marudo::StepName_GlassBridge::AfterSelectFootHold, .sceneObjects = {}},
      {.stepName = marudo::StepName_GlassBridge::AwaitSelectFootHold, .sceneObjects = {pickObject}},
      {.stepName = marudo::StepName_GlassBridge::BeforeClear, .sceneObjects = {}},
      {.stepName = marudo::StepName_GlassBridge::BeforeFail, .sceneObjects = {}},
  };
  panel.RegisterAllSceneObjects();
  return panelObject;
}

marudo::StagePlan GlassBridgeStagePlan(engine::GameObject& manualPanel, int cameraIndexToUse) {
  // The start tap is a tap: the round begins once the finger lifts.
  const RoundStagePlanSettings planSettings{
      .stageName = marudo::StageName::GlassBridge,
      .sceneName = marudo::SceneName::InGame_GlassBridge,
      .uniqueStr = kGlassBridgeUniqueStr,
      .gaugeFill = Color(0.45f, 0.85f, 1.0f, 1.0f),
      .startByMouseButtonDown = false,
  };
  return MakeRoundStagePlan(planSettings, GlassBridgeStageTemplate(), manualPanel, cameraIndexToUse);
}

marudo::StagePlan BuildGlassBridgeStage(StageContentContext& context) {
  marudo::StageManager& stages = context.stageManager();
  stages.footHoldTemplate = FootHoldTemplate();
  stages.footHoldBreakTemplate = FootHoldBreakTemplate();

  engine::GameObject& panel = BuildGlassBridgeManualPanel(context.stagePanelParent());
  // In the order of the step numbers: AfterSelectFootHold, AwaitSelectFootHold, BeforeClear, BeforeFail.
  context.AddCameraPlan(marudo::SceneName::InGame_GlassBridge, kJumpCamera);
  context.AddCameraPlan(marudo::SceneName::InGame_GlassBridge, kAwaitCamera);
  context.AddCameraPlan(marudo::SceneName::InGame_GlassBridge, kBeforeClearCamera);
  context.AddCameraPlan(marudo::SceneName::InGame_GlassBridge, kBeforeFailCamera);
  const int cameraIndex = context.AddStageCameras(kTapToStartCamera, kLevelClearCamera, kFailCamera);
  return GlassBridgeStagePlan(panel, cameraIndex);
}

}  // namespace content
