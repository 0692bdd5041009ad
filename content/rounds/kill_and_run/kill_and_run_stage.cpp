/*
 * Builds the playground where the player hunts devils, with the on-screen panel and cameras for
 * it. A registration made at program start ties the stage name to BuildKillAndRunStage, which
 * creates the panel, adds the cameras and hands the arena's prefab, the panel and a camera index
 * to MakeRoundStagePlan. The arena comes from BuildKillAndRunStageTemplate: it lays out ground,
 * fence, obstacles and scenery, then adds empty spawn anchors whose transforms go to the round
 * component on the root. The spawn points and the camera plans are told apart by their order, so
 * both must keep it.
 */
#include "content/rounds/kill_and_run/kill_and_run_stage.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "content/content_meshes.h"
#include "content/main_scene.h"
#include "content/round_stage_plan.h"
#include "content/stage_catalog.h"
#include "content/ui/ui_elements.h"
#include "content/ui/ui_sprites.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/rounds/kill_and_run/kill_and_run_round.h"
#include "game/rounds/kill_and_run/manual_panel_kill_and_run.h"

namespace content {
namespace {

using engine::Color;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

// The fence: posts this far apart, rails at two heights; the wall colliders stand inside it.
constexpr float kPostSpacing = 2.5f;
// Height of the fence's colliders. The posts rise 0.2 above it, for looks alone.
constexpr float kFenceHeight = 1.3f;
constexpr float kWallThickness = 0.6f;
// The grass beyond the fence.
constexpr float kGroundHalf = 45.0f;

// Obstacles inside the arena: crate stacks (centre x, z, crates per side) and low walls
// (centre x, z, length along x or z).
struct CrateStack {
  float x, z;
  // Widens the footprint but not the height: 2 gives a block 3.2 by 3.2 and still 1.6 high, built
  // as one box.
  int width;
};
// Keep these footprints clear of KillAndRunSpawnPoints, since nothing checks for overlap. The
// first stack covers x -9.6 to -6.4 and z 4.4 to 7.6, which leaves the devil at (-4, 8) free.
constexpr std::array<CrateStack, 4> kCrateStacks{{{-8.0f, 6.0f, 2}, {9.0f, -4.0f, 2}, {-9.0f, -8.0f, 1}, {6.0f, 10.0f, 1}}};
constexpr float kCrateSize = 1.6f;
struct LowWall {
  float x, z, length;
  // Picks the axis that length runs along; the other side is 0.7 thick.
  bool alongX;
};
// The first wall covers x -4 to 4 at z = 2, the second z 9 to 15 at x = -2. As with the crates,
// spawn points must stay outside them.
constexpr std::array<LowWall, 2> kLowWalls{{{0.0f, 2.0f, 8.0f, true}, {-2.0f, 12.0f, 6.0f, false}}};
constexpr float kLowWallHeight = 0.9f;

engine::GameObject& Child(engine::GameObject& parent, const std::string& name, const Vector3& localPosition = Vector3::zero) {
  engine::GameObject& child = parent.scene().CreateObject(name, &parent.transform());
  child.transform().SetLocalPosition(localPosition);
  return child;
}

// A box the runner cannot enter: on the floor layer, its collider the size of its mesh.
engine::GameObject& Wall(engine::GameObject& parent, const std::string& name, const Vector3& centre, const Vector3& size,
                         const std::shared_ptr<engine::Material>& material) {
  // The object sits at the box's centre, not on the floor, so children added to the returned wall
  // measure their height from the middle of the box.
  engine::GameObject& wall = Child(parent, name, centre);
  wall.SetLayer(kBottomLayer);
  AddMesh(wall, engine::MeshPrimitives::Box(size), material);
  wall.AddComponent<engine::BoxCollider>().SetSize(size);
  return wall;
}

void BuildFence(engine::GameObject& root) {
  engine::GameObject& fence = Child(root, "Fence");
  const auto post = MakeStandardMaterial("FencePost", Color(0.55f, 0.36f, 0.2f, 1.0f));
  const auto rail = MakeStandardMaterial("FenceRail", Color(0.93f, 0.93f, 0.88f, 1.0f));
  const auto hidden = MakeStandardMaterial("FenceFooting", Color(0.42f, 0.55f, 0.3f, 1.0f));
  // Half a thickness beyond the arena's half-size puts the collider's inner face exactly on the
  // arena's limit, so a thicker wall grows outwards and takes no playing space.
  const float edge = kKillAndRunArenaHalf + kWallThickness * 0.5f;
  // Longer than the arena by one thickness at both ends, so neighbouring sides overlap in a 0.6 by
  // 0.6 square and leave no gap at the corners.
  const float span = 2.0f * kKillAndRunArenaHalf + 2.0f * kWallThickness;
  // Four sides: the collider along each side, posts and rails on it.
  for (int side = 0; side < 4; ++side) {
    // Sides 0 and 1 run along x at +z and -z; sides 2 and 3 run along z at +x and -x.
    const bool alongX = side < 2;
    const float sign = side % 2 == 0 ? 1.0f : -1.0f;
    const Vector3 centre = alongX ? Vector3(0.0f, kFenceHeight * 0.5f, sign * edge) : Vector3(sign * edge, kFenceHeight * 0.5f, 0.0f);
    const Vector3 size = alongX ? Vector3(span, kFenceHeight, kWallThickness) : Vector3(kWallThickness, kFenceHeight, span);
    engine::GameObject& wall = Child(fence, "FenceSide " + std::to_string(side), centre);
    wall.SetLayer(kBottomLayer);
    // This one box does the blocking for the whole side; the footing, rails and posts below get no
    // collider here.
    wall.AddComponent<engine::BoxCollider>().SetSize(size);
    // A low footing so the fence reads as solid ground-level edge.
    engine::GameObject& footing = Child(wall, "Footing", {0.0f, -kFenceHeight * 0.5f + 0.1f, 0.0f});
    AddMesh(footing, engine::MeshPrimitives::Box({size.x, 0.2f, size.z}), hidden, false);
    for (float height : {0.45f, 1.05f}) {
      // The side's origin is at half the fence height, so subtracting 0.65 turns a height above
      // the floor into a local one: 0.45 becomes -0.2.
      engine::GameObject& bar = Child(wall, "Rail", {0.0f, height - kFenceHeight * 0.5f, 0.0f});
      AddMesh(bar, engine::MeshPrimitives::Box(alongX ? Vector3(span, 0.14f, 0.1f) : Vector3(0.1f, 0.14f, span)), rail);
    }
    // The number of gaps, rounded down, with one post more than that. The gaps are then stretched
    // to fill the side exactly, so kPostSpacing is the least distance: a span of 31.2 would give
    // 12 gaps of 2.6 and 13 posts. The span must be at least one spacing long, because the count
    // is a divisor below.
    const int posts = static_cast<int>(span / kPostSpacing);
    for (int i = 0; i <= posts; ++i) {
      const float along = -span * 0.5f + span * static_cast<float>(i) / static_cast<float>(posts);
      // With its centre 0.1 above the side's centre and a height of 1.5, a post runs from the
      // floor at 0 up to 1.5.
      engine::GameObject& p = Child(wall, "Post", alongX ? Vector3(along, 0.1f, 0.0f) : Vector3(0.0f, 0.1f, along));
      AddMesh(p, engine::MeshPrimitives::Box({0.22f, kFenceHeight + 0.2f, 0.22f}), post);
    }
  }
}

void BuildObstacles(engine::GameObject& root) {
  engine::GameObject& obstacles = Child(root, "Obstacles");
  const auto crate = MakeStandardMaterial("Crate", Color(0.78f, 0.56f, 0.3f, 1.0f));
  const auto band = MakeStandardMaterial("CrateBand", Color(0.45f, 0.3f, 0.15f, 1.0f));
  int index = 0;
  for (const CrateStack& stack : kCrateStacks) {
    const float side = kCrateSize * static_cast<float>(stack.width);
    engine::GameObject& pile = Wall(obstacles, "Crates " + std::to_string(index++), {stack.x, kCrateSize * 0.5f, stack.z},
                                    {side, kCrateSize, side}, crate);
    // The planks' bands around each crate of the lower layer, and one crate on top.
    for (float y : {-0.35f, 0.35f}) {
      // The offsets are fractions of a crate: 0.35 × 1.6 = 0.56 from the centre, so the bands lie
      // at heights 0.24 and 1.36. They stand out 0.02 from the crate faces, which keeps the
      // surfaces from flickering through each other.
      engine::GameObject& strip = Child(pile, "Band", {0.0f, y * kCrateSize, 0.0f});
      AddMesh(strip, engine::MeshPrimitives::Box({side + 0.04f, 0.12f, side + 0.04f}), band, false);
    }
    // Half the pile plus half the smaller crate (0.8 + 0.64) rests the 1.28 cube on the pile's top
    // at 1.6. The small shift and the turn below make it look casually placed. It gets no collider
    // here, so the pile's collider still ends at 1.6.
    engine::GameObject& top = Child(pile, "TopCrate", {0.2f, kCrateSize * 0.5f + kCrateSize * 0.4f, -0.1f});
    top.transform().SetLocalRotation(Quaternion::Euler(0.0f, 20.0f, 0.0f));
    AddMesh(top, engine::MeshPrimitives::Box(Vector3::one * kCrateSize * 0.8f), crate);
  }
  const auto brick = MakeStandardMaterial("LowWall", Color(0.72f, 0.36f, 0.3f, 1.0f));
  const auto coping = MakeStandardMaterial("LowWallTop", Color(0.86f, 0.84f, 0.8f, 1.0f));
  // Restarts the numbering, so the low walls are named from 0 as the crates are.
  index = 0;
  for (const LowWall& w : kLowWalls) {
    const Vector3 size = w.alongX ? Vector3(w.length, kLowWallHeight, 0.7f) : Vector3(0.7f, kLowWallHeight, w.length);
    engine::GameObject& wall = Wall(obstacles, "LowWall " + std::to_string(index++), {w.x, kLowWallHeight * 0.5f, w.z}, size, brick);
    // Half the wall plus half the slab's 0.12 lays the coping on top, from 0.9 to 1.02. It
    // overhangs the wall by 0.05 on the sides and adds nothing to the collider.
    engine::GameObject& top = Child(wall, "Coping", {0.0f, kLowWallHeight * 0.5f + 0.06f, 0.0f});
    AddMesh(top, engine::MeshPrimitives::Box({size.x + 0.1f, 0.12f, size.z + 0.1f}), coping);
  }
}

// Trees and tyres outside the fence: they frame the arena without getting in the way.
void BuildScenery(engine::GameObject& root) {
  engine::GameObject& scenery = Child(root, "Scenery");
  const auto trunk = MakeStandardMaterial("TreeTrunk", Color(0.45f, 0.3f, 0.18f, 1.0f));
  const auto leaves = MakeStandardMaterial("TreeLeaves", Color(0.22f, 0.52f, 0.24f, 1.0f));
  // Ground positions: the second component is the world z, not a height. The trees get no
  // colliders, so they must stay outside the fence.
  const std::array<Vector2, 8> trees{{{-24, 22}, {-21, -6}, {-25, 8}, {23, 20}, {22, 2}, {25, -14}, {-8, 24}, {10, 25}}};
  for (const Vector2& at : trees) {
    engine::GameObject& tree = Child(scenery, "Tree", {at.x, 0.0f, at.y});
    engine::GameObject& stem = Child(tree, "Trunk", {0.0f, 1.2f, 0.0f});
    AddMesh(stem, engine::MeshPrimitives::Cylinder(0.3f, 2.4f, 10), trunk);
    engine::GameObject& crown = Child(tree, "Crown", {0.0f, 3.4f, 0.0f});
    crown.transform().SetLocalScale({1.0f, 1.15f, 1.0f});
    AddMesh(crown, engine::MeshPrimitives::Sphere(1.8f, 16), leaves);
  }
  const auto rubber = MakeStandardMaterial("Tyre", Color(0.12f, 0.12f, 0.14f, 1.0f));
  for (int i = 0; i < 3; ++i) {
    // Half the tyre's 0.5 height lifts it to lie flat on the grass.
    engine::GameObject& tyre = Child(scenery, "Tyre", {-20.0f + 1.4f * static_cast<float>(i), 0.25f, -20.0f});
    AddMesh(tyre, engine::MeshPrimitives::Cylinder(0.6f, 0.5f, 16), rubber);
  }
}

}  // namespace

void BuildKillAndRunStageTemplate(engine::GameObject& root) {
  auto& round = root.AddComponent<marudo::KillAndRunRound>();

  engine::GameObject& ground = Child(root, "Ground");
  AddMesh(ground, engine::MeshPrimitives::Plane(2.0f * kGroundHalf, 2.0f * kGroundHalf, 1),
          MakeStandardMaterial("Grass", Color(0.45f, 0.68f, 0.36f, 1.0f)));
  auto& groundCollider = ground.AddComponent<engine::BoxCollider>();
  groundCollider.SetSize({2.0f * kGroundHalf, 1.0f, 2.0f * kGroundHalf});
  // Lowers the one-unit-thick box by half, so its top face is level with the grass at y = 0.
  groundCollider.SetCenter({0.0f, -0.5f, 0.0f});
  // The playground's sand inside the fence.
  engine::GameObject& sand = Child(root, "Sand", {0.0f, 0.01f, 0.0f});
  AddMesh(sand, engine::MeshPrimitives::Plane(2.0f * kKillAndRunArenaHalf, 2.0f * kKillAndRunArenaHalf, 1),
          MakeStandardMaterial("Sand", Color(0.9f, 0.8f, 0.6f, 1.0f)), false);

  BuildFence(root);
  BuildObstacles(root);
  BuildScenery(root);

  engine::GameObject& anchors = Child(root, "SpawnTrs");
  const auto& points = KillAndRunSpawnPoints();
  for (std::size_t i = 0; i < points.size(); ++i) {
    engine::GameObject& anchor = Child(anchors, i == 0 ? std::string("Player") : "Devil " + std::to_string(i), points[i]);
    // The anchors are empty objects, no contestant is built here; the scale is stored on the
    // anchor along with place and heading.
    anchor.transform().SetLocalScale(Vector3::one * kKillAndRunBodyScale);
    // Devils face the middle of the arena, the player faces north.
    if (i > 0) anchor.transform().SetLocalRotation(Quaternion::Euler(0.0f, std::atan2(-points[i].x, -points[i].z) * 57.29578f, 0.0f));
    // Appended in the order of the points, so index 0 is the player's anchor and the devils follow
    // from 1.
    round.spawnTrs.emplace_back(&anchor.transform());
  }
}

namespace {

// A devil's face for the count: a red circle with two horns and slit eyes, white shapes the
// image tints.
std::shared_ptr<engine::Sprite> DevilFaceSprite() {
  // Painted on the first call and shared by later ones. The colours are in the pixels themselves,
  // so the image using it is tinted white to leave them unchanged.
  static const std::shared_ptr<engine::Sprite> sprite = [] {
    constexpr int kSize = 96;
    auto texture = std::make_shared<engine::Texture2D>(kSize, kSize, "DevilCountIcon");
    texture->wrapMode = engine::TextureWrapMode::Clamp;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        // Pixel centres mapped to -0.5 to 0.5, with v growing upwards; the shapes below are tested
        // in these units, so they do not depend on kSize.
        const float u = (static_cast<float>(x) + 0.5f) / kSize - 0.5f;
        const float v = (static_cast<float>(y) + 0.5f) / kSize - 0.5f;
        // A disc of radius 0.36, centred a little low to leave room for the horns.
        const bool face = std::hypot(u, v + 0.06f) < 0.36f;
        // Horns: two triangles above the face.
        const float hx = std::fabs(u) - 0.25f;
        const bool horn = v > 0.15f && v < 0.48f && std::fabs(hx) < (0.48f - v) * 0.35f;
        // Two flattened diamonds centred 0.14 from the middle: 0.08 to either side at v = 0,
        // shrinking to 0.03 where they are cut off at a height of 0.05. Pixel (61, 48) has u =
        // 0.141 and v = 0.005, so it falls in an eye.
        const bool eye = std::fabs(v) < 0.05f && std::fabs(std::fabs(u) - 0.14f) < 0.08f - std::fabs(v);
        Color color(0.0f, 0.0f, 0.0f, 0.0f);
        if (face || horn) color = Color(0.9f, 0.16f, 0.2f, 1.0f);
        // Must come after the red, which it overwrites.
        if (face && eye) color = Color(1.0f, 0.95f, 0.4f, 1.0f);
        texture->SetPixel(x, y, color);
      }
    }
    texture->Apply();
    return engine::Sprite::Create(texture, engine::Rect(0.0f, 0.0f, kSize, kSize));
  }();
  return sprite;
}

// The hunt: high behind the player looking down, so the arena ahead reads up the screen.
const CameraSetup kKillingCamera{.position = {0.0f, 14.0f, -10.0f}, .eulerAngles = {52.0f, 0.0f, 0.0f}};
// The dance: in front of the player, who turns round to face the camera; high enough to look
// over the fence when the last devil fell next to it.
const CameraSetup kBeforeClearCamera{.position = {0.0f, 5.0f, -5.5f}, .eulerAngles = {32.0f, 0.0f, 0.0f}};
// Same view as the hunt, so the camera set-up does not change when the player is caught. As a
// copy, it has to be defined after kKillingCamera.
const CameraSetup kBeforeFailCamera = kKillingCamera;
// Waiting for the start: the whole playground (an absolute place).
const CameraSetup kTapToStartCamera{.position = {0.0f, 26.0f, -34.0f}, .eulerAngles = {40.0f, 0.0f, 0.0f}};
// Keeps the view of the dance for the clear screen.
const CameraSetup kLevelClearCamera = kBeforeClearCamera;
// The middle of the view meets the floor about 10.1 ahead of the camera (12 / tan 50°), roughly
// 1.1 beyond the point the position is measured from.
const CameraSetup kFailCamera{.position = {0.0f, 12.0f, -9.0f}, .eulerAngles = {50.0f, 0.0f, 0.0f}};

// Its constructor runs during static initialisation, before main, and nothing else here refers to
// it.
const StageCatalog::Registration kRegistration{marudo::StageName::KillAndRun, &BuildKillAndRunStage};

}  // namespace

// One player and ten devils. The first entry must stay the player's: the template names it so and
// leaves it unturned. Adding a point adds another devil anchor; it must lie inside the fence and
// off the obstacles.
const std::vector<engine::Vector3>& KillAndRunSpawnPoints() {
  static const std::vector<engine::Vector3> points = {
      {0.0f, 0.0f, -13.0f},                                                                     // the player
      {-12.0f, 0.0f, 13.0f}, {-4.0f, 0.0f, 8.0f},  {5.0f, 0.0f, 14.0f},  {13.0f, 0.0f, 8.0f},   // north
      {-13.0f, 0.0f, 0.0f},  {3.0f, 0.0f, -2.0f},  {13.0f, 0.0f, 3.0f},                         // middle
      {-5.0f, 0.0f, -12.0f}, {12.0f, 0.0f, -12.0f}, {-14.0f, 0.0f, -14.0f},                     // south
  };
  return points;
}

const engine::Prefab& KillAndRunStageTemplate() {
  static const engine::Prefab prefab("Stage_KillAndRun", BuildKillAndRunStageTemplate);
  return prefab;
}

engine::GameObject& BuildKillAndRunManualPanel(engine::Transform& canvas) {
  engine::Scene& scene = canvas.gameObject().scene();
  engine::RectTransform& panelRect = ui::MakeStretchedRect(scene, "ManualPanel_KillAndRun", canvas);
  engine::GameObject& panelObject = panelRect.gameObject();
  auto& panel = panelObject.AddComponent<marudo::ManualPanel_KillAndRun>();

  // Under the money strip: the devils left on the left, the clock on the right.
  engine::RectTransform& countRoot =
      ui::MakeRect(scene, "LiveEnemyCount", panelRect, {.anchor = {0.5f, 1.0f}, .position = {-230.0f, -330.0f}, .size = {400.0f, 150.0f}});
  ui::AddImage(countRoot.gameObject(), ui::RoundedRectSprite(), Color(0.0f, 0.0f, 0.0f, 0.45f)).type = engine::Image::Type::Sliced;
  engine::RectTransform& face = ui::MakeRect(scene, "Icon", countRoot, {.anchor = {0.0f, 0.5f}, .position = {80.0f, 0.0f}, .size = {110.0f, 110.0f}});
  ui::AddImage(face.gameObject(), DevilFaceSprite(), Color::white);
  panel.liveEnemyCountTxt = engine::Ref<engine::Text>(
      &ui::MakeLabel(scene, "Count", countRoot, {.anchor = {0.5f, 0.5f}, .position = {60.0f, 0.0f}, .size = {230.0f, 120.0f}}, "0", 96));

  engine::RectTransform& timerRoot =
      ui::MakeRect(scene, "Timer", panelRect, {.anchor = {0.5f, 1.0f}, .position = {230.0f, -330.0f}, .size = {400.0f, 150.0f}});
  ui::AddImage(timerRoot.gameObject(), ui::RoundedRectSprite(), Color(0.0f, 0.0f, 0.0f, 0.45f)).type = engine::Image::Type::Sliced;
  panel.timerTxt = engine::Ref<engine::Text>(
      &ui::MakeLabel(scene, "TimerText", timerRoot, {.anchor = {0.5f, 0.5f}, .position = {0.0f, 0.0f}, .size = {360.0f, 120.0f}}, "03 : 00", 88));

  // An empty full-screen layer that the panel gets as the parent for its chasing markers.
  engine::RectTransform& markers = ui::MakeStretchedRect(scene, "ChasingUiParent", panelRect);
  panel.chasingUiParent = engine::Ref<engine::Transform>(&markers);

  const engine::Ref<engine::GameObject> count(&countRoot.gameObject());
  const engine::Ref<engine::GameObject> timer(&timerRoot.gameObject());
  const engine::Ref<engine::GameObject> markerObject(&markers.gameObject());
  // The hunt lists the count, the clock and the marker layer; the two closing steps list nothing.
  panel.uiPlans = {
      {.stepName = marudo::StepName_KillAndRunRound::Killing, .sceneObjects = {count, timer, markerObject}},
      {.stepName = marudo::StepName_KillAndRunRound::BeforeClear, .sceneObjects = {}},
      {.stepName = marudo::StepName_KillAndRunRound::BeforeFail, .sceneObjects = {}},
  };
  // Keep this after uiPlans is filled and before the loop, which walks allSceneObjects to start
  // with the panel's parts hidden.
  panel.RegisterAllSceneObjects();
  for (const auto& object : panel.allSceneObjects) object->SetActive(false);
  return panelObject;
}

marudo::StagePlan BuildKillAndRunStage(StageContentContext& context) {
  engine::GameObject& panel = BuildKillAndRunManualPanel(context.stagePanelParent());
  // The three plans share one scene name, so their order tells them apart: Killing, BeforeClear,
  // BeforeFail, as in the panel's uiPlans.
  context.AddCameraPlan(marudo::SceneName::InGame_KillAndRun, kKillingCamera);
  context.AddCameraPlan(marudo::SceneName::InGame_KillAndRun, kBeforeClearCamera);
  context.AddCameraPlan(marudo::SceneName::InGame_KillAndRun, kBeforeFailCamera);
  const int cameraIndex = context.AddStageCameras(kTapToStartCamera, kLevelClearCamera, kFailCamera);

  const RoundStagePlanSettings planSettings{
      .stageName = marudo::StageName::KillAndRun,
      .sceneName = marudo::SceneName::InGame_KillAndRun,
      .uniqueStr = kKillAndRunUniqueStr,
      .skyBox = marudo::SkyBoxTypeName::Ocean,
      .gaugeFill = Color(0.9f, 0.2f, 0.25f, 1.0f),
  };
  return MakeRoundStagePlan(planSettings, KillAndRunStageTemplate(), panel, cameraIndex);
}

}  // namespace content
