#include "content/rounds/squid_battle/squid_battle_stage.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/content_meshes.h"
#include "content/contestants/contestant_templates.h"
#include "content/contestants/part_mesh_builder.h"
#include "content/round_stage_plan.h"
#include "content/stage_catalog.h"
#include "content/ui/ui_elements.h"
#include "content/ui/ui_sprites.h"
#include "engine/core/mathf.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_primitives.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/contestants/enemy.h"
#include "game/contestants/participant.h"
#include "game/rounds/squid_battle/manual_panel_squid_battle.h"
#include "game/rounds/squid_battle/squid_battle_round.h"
#include "game/ui/widgets/simple_gauge_bar.h"

namespace content {
namespace {

using engine::Color;
using engine::Matrix4x4;
using engine::MeshPrimitives;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using ui::Place;

// The court, painted on the sand: the square body about the origin, the triangle above it and
// the circle of the head at kSquidBattleHeadZ (world units).
constexpr float kCourtHalfSide = 4.5f;
constexpr float kTriangleTipZ = 7.6f;
constexpr float kTriangleHalfBase = 3.2f;
constexpr float kHeadRadius = 2.4f;
constexpr float kLineWidth = 0.16f;
constexpr float kLineHeight = 0.02f;
constexpr int kHeadSegments = 48;

// The sand floor and the low wall round the arena.
constexpr float kFloorHalfSize = 30.0f;
constexpr float kWallHalfX = 11.0f;
constexpr float kWallBackZ = -9.0f;
constexpr float kWallFrontZ = 16.0f;
constexpr float kWallHeight = 0.9f;
constexpr float kWallThickness = 0.5f;

// The fighters' sizes: the devil a head taller than the player.
constexpr float kPlayerScale = 1.5f;
constexpr float kDevilScale = 1.75f;

const Color kSand(0.83f, 0.69f, 0.5f, 1.0f);
const Color kPaint(0.97f, 0.96f, 0.92f, 1.0f);
const Color kWallPink(0.93f, 0.47f, 0.6f, 1.0f);
const Color kMint(0.42f, 0.8f, 0.72f, 1.0f);
const Color kPastels[] = {{0.96f, 0.62f, 0.7f, 1.0f}, {0.55f, 0.82f, 0.78f, 1.0f}, {0.98f, 0.86f, 0.52f, 1.0f},
                          {0.66f, 0.7f, 0.92f, 1.0f}};

engine::GameObject& Child(engine::GameObject& parent, const std::string& name, const Vector3& localPosition = Vector3::zero) {
  engine::GameObject& child = parent.scene().CreateObject(name, &parent.transform());
  child.transform().SetLocalPosition(localPosition);
  return child;
}

// A painted stroke on the ground from a to b (y ignored).
void AddStroke(PartMeshBuilder& lines, Vector3 a, Vector3 b) {
  Vector3 along = b - a;
  along.y = 0.0f;
  const float length = along.magnitude();
  if (length <= 0.0f) return;
  const Vector3 middle = (a + b) * 0.5f;
  const float yaw = std::atan2(along.x, along.z) * engine::Mathf::Rad2Deg;
  lines.Add(*MeshPrimitives::Box({kLineWidth, kLineHeight, length + kLineWidth}),
            Matrix4x4::TRS({middle.x, kLineHeight * 0.5f, middle.z}, Quaternion::Euler(0.0f, yaw, 0.0f), Vector3::one));
}

// The court's outline as one mesh: the square, the triangle on its far side, the head circle.
std::shared_ptr<engine::Mesh> CourtLinesMesh() {
  PartMeshBuilder lines;
  const float s = kCourtHalfSide;
  AddStroke(lines, {-s, 0, -s}, {s, 0, -s});
  AddStroke(lines, {s, 0, -s}, {s, 0, s});
  AddStroke(lines, {s, 0, s}, {-s, 0, s});
  AddStroke(lines, {-s, 0, s}, {-s, 0, -s});
  AddStroke(lines, {-kTriangleHalfBase, 0, s}, {0, 0, kTriangleTipZ});
  AddStroke(lines, {kTriangleHalfBase, 0, s}, {0, 0, kTriangleTipZ});
  for (int i = 0; i < kHeadSegments; ++i) {
    const float a0 = 2.0f * engine::Mathf::PI * static_cast<float>(i) / kHeadSegments;
    const float a1 = 2.0f * engine::Mathf::PI * static_cast<float>(i + 1) / kHeadSegments;
    AddStroke(lines, {kHeadRadius * std::sin(a0), 0, kSquidBattleHeadZ + kHeadRadius * std::cos(a0)},
              {kHeadRadius * std::sin(a1), 0, kSquidBattleHeadZ + kHeadRadius * std::cos(a1)});
  }
  return lines.Build("SquidCourtLines");
}

void BuildFloor(engine::GameObject& root) {
  engine::GameObject& floor = Child(root, "Sand");
  AddMesh(floor, MeshPrimitives::Plane(2.0f * kFloorHalfSize, 2.0f * kFloorHalfSize, 1), MakeStandardMaterial("Sand", kSand));
  // The beaten fighter falls onto it.
  auto& collider = floor.AddComponent<engine::BoxCollider>();
  collider.SetSize({2.0f * kFloorHalfSize, 1.0f, 2.0f * kFloorHalfSize});
  collider.SetCenter({0.0f, -0.5f, 0.0f});

  engine::GameObject& lines = Child(root, "CourtLines", {0.0f, 0.005f, 0.0f});
  AddMesh(lines, CourtLinesMesh(), MakeStandardMaterial("CourtPaint", kPaint), false);
}

// The low wall round the arena, striped pink and mint, with a lamp post at each corner.
void BuildWall(engine::GameObject& root) {
  engine::GameObject& wall = Child(root, "Wall");
  const float depth = kWallFrontZ - kWallBackZ;
  const float middleZ = (kWallBackZ + kWallFrontZ) * 0.5f;
  struct Side {
    Vector3 centre;
    Vector3 size;
  };
  const Side sides[] = {{{-kWallHalfX, kWallHeight * 0.5f, middleZ}, {kWallThickness, kWallHeight, depth}},
                        {{kWallHalfX, kWallHeight * 0.5f, middleZ}, {kWallThickness, kWallHeight, depth}},
                        {{0.0f, kWallHeight * 0.5f, kWallFrontZ}, {2.0f * kWallHalfX, kWallHeight, kWallThickness}}};
  PartMeshBuilder blocks;
  PartMeshBuilder caps;
  for (const Side& side : sides) {
    blocks.Add(*MeshPrimitives::Box(side.size), Matrix4x4::TRS(side.centre, Quaternion::identity, Vector3::one));
    caps.Add(*MeshPrimitives::Box({side.size.x + 0.08f, 0.12f, side.size.z + 0.08f}),
             Matrix4x4::TRS(side.centre + Vector3(0.0f, kWallHeight * 0.5f + 0.06f, 0.0f), Quaternion::identity, Vector3::one));
  }
  AddMesh(Child(wall, "Blocks"), blocks.Build("ArenaWall"), MakeStandardMaterial("ArenaWallPink", kWallPink));
  AddMesh(Child(wall, "Caps"), caps.Build("ArenaWallCaps"), MakeStandardMaterial("ArenaWallMint", kMint));

  const Vector3 posts[] = {{-kWallHalfX, 0, kWallFrontZ}, {kWallHalfX, 0, kWallFrontZ}, {-kWallHalfX, 0, kWallBackZ + 3.0f},
                           {kWallHalfX, 0, kWallBackZ + 3.0f}};
  int index = 0;
  for (const Vector3& at : posts) {
    engine::GameObject& post = Child(wall, "LampPost " + std::to_string(index++), at);
    AddMesh(Child(post, "Pole", {0.0f, 2.2f, 0.0f}), MeshPrimitives::Cylinder(0.09f, 4.4f, 12),
            MakeStandardMaterial("LampPole", Color(0.2f, 0.2f, 0.24f, 1.0f)));
    AddMesh(Child(post, "Lamp", {0.0f, 4.5f, 0.0f}), MeshPrimitives::Sphere(0.32f, 16),
            MakeStandardMaterial("LampGlow", Color(1.0f, 0.93f, 0.7f, 1.0f)), false);
  }
}

// The pastel stair blocks of the games' hall, behind the head of the squid.
void BuildStairs(engine::GameObject& root) {
  engine::GameObject& stairs = Child(root, "Stairs", {0.0f, 0.0f, kWallFrontZ + 3.5f});
  constexpr int kColumns = 7;
  constexpr int kSteps = 6;
  constexpr float kBlock = 1.6f;
  for (int column = 0; column < kColumns; ++column) {
    // Each flight rises one way or the other, like the hall's crossing stairways.
    const bool rising = column % 2 == 0;
    PartMeshBuilder flight;
    for (int step = 0; step < kSteps; ++step) {
      const int height = rising ? step + 1 : kSteps - step;
      const float x = (static_cast<float>(column) - (kColumns - 1) * 0.5f) * kBlock * 1.05f;
      const float z = static_cast<float>(step) * kBlock * 0.5f;
      flight.Add(*MeshPrimitives::Box({kBlock, kBlock * 0.5f * static_cast<float>(height), kBlock * 0.5f}),
                 Matrix4x4::TRS({x, kBlock * 0.25f * static_cast<float>(height), z}, Quaternion::identity, Vector3::one));
    }
    AddMesh(Child(stairs, "Flight " + std::to_string(column)), flight.Build("StairFlight"),
            MakeStandardMaterial("StairPastel", kPastels[column % 4]));
  }
}

void BuildStage(engine::GameObject& root) {
  auto& round = root.AddComponent<marudo::SquidBattleRound>();
  BuildFloor(root);
  BuildWall(root);
  BuildStairs(root);

  engine::GameObject& player = Child(root, "Player", {kSquidBattlePlayerX, 0.0f, 0.0f});
  BuildParticipant(player);
  player.transform().SetLocalScale(Vector3::one * kPlayerScale);
  player.transform().SetLocalRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
  round.player = player.GetComponent<marudo::Participant>();

  engine::GameObject& devil = Child(root, "BossDevil", {kSquidBattleDevilX, 0.0f, 0.0f});
  BuildDevil(devil);
  devil.transform().SetLocalScale(Vector3::one * kDevilScale);
  devil.transform().SetLocalRotation(Quaternion::Euler(0.0f, -90.0f, 0.0f));
  round.devil = devil.GetComponent<marudo::Enemy>();

  round.cameraCenterTr = Child(root, "CameraCenter", {(kSquidBattlePlayerX + kSquidBattleDevilX) * 0.5f, 1.4f, 0.0f}).transform();
}

// --- The panel ---

const Color kShade(0.0f, 0.0f, 0.0f, 0.5f);
const Color kPlayerColor(0.2f, 0.78f, 0.55f, 1.0f);
const Color kDevilColor(0.92f, 0.22f, 0.25f, 1.0f);

engine::RectTransform& Rect(engine::GameObject& parent, const std::string& name, const Place& place) {
  return ui::MakeRect(parent.scene(), name, parent.transform(), place);
}

// A hit-point gauge: a dark track, a fill in the fighter's colour (the player's track suit,
// the devil's red) that drains towards its own screen edge, and the number over it.
marudo::SimpleGaugeBar& BuildHpGauge(engine::GameObject& parent, const std::string& name, const Place& place,
                                     const Color& color, bool onTheLeft, engine::Ref<engine::Text>& number) {
  engine::RectTransform& rect = Rect(parent, name, place);
  auto& gauge = rect.gameObject().AddComponent<marudo::SimpleGaugeBar>();
  gauge.background = ui::AddImage(rect.gameObject(), ui::RoundedRectSprite(), kShade);
  engine::RectTransform& fillRect = ui::MakeStretchedRect(parent.scene(), "Fill", rect);
  fillRect.SetOffsetMin({8, 8});
  fillRect.SetOffsetMax({-8, -8});
  // Plain, so that a draining bar keeps square ends at any fill.
  engine::Image& fill = ui::AddImage(fillRect.gameObject(), nullptr, color);
  fill.type = engine::Image::Type::Filled;
  fill.fillMethod = engine::Image::FillMethod::Horizontal;
  fill.fillOrigin = static_cast<int>(onTheLeft ? engine::Image::OriginHorizontal::Left : engine::Image::OriginHorizontal::Right);
  fill.SetFillAmount(1.0f);
  gauge.fillRect = fill;
  number = ui::MakeLabel(parent.scene(), "HpText", rect, {.size = {place.size.x, place.size.y}}, "100", 64);
  return gauge;
}

// The power gauge: red edges, a yellow band and a green middle where the blows are heaviest,
// with a needle riding the swing.
marudo::SimpleGaugeBar& BuildPowerGauge(engine::GameObject& parent, const Place& place) {
  engine::RectTransform& rect = Rect(parent, "PowerGauge", place);
  auto& gauge = rect.gameObject().AddComponent<marudo::SimpleGaugeBar>();
  gauge.background = ui::AddImage(rect.gameObject(), ui::RoundedRectSprite(), Color(0.1f, 0.1f, 0.12f, 0.75f));
  const float inner = place.size.x - 24.0f;
  const float height = place.size.y - 24.0f;
  // Shares of the bar from its middle: 30 and more damage inside the green, 15 inside the yellow.
  struct Band {
    const char* name;
    float share;
    Color color;
  };
  const Band bands[] = {{"Weak", 1.0f, Color(0.86f, 0.25f, 0.22f, 1.0f)},
                        {"Fair", 0.46f, Color(1.0f, 0.8f, 0.22f, 1.0f)},
                        {"Strong", 0.16f, Color(0.3f, 0.85f, 0.4f, 1.0f)}};
  for (const Band& band : bands) {
    ui::AddImage(Rect(rect.gameObject(), band.name, {.size = {inner * band.share, height}}).gameObject(), ui::RoundedRectSprite(),
                 band.color);
  }
  // The needle's travel is the inner bar; it rides over the bands.
  engine::RectTransform& track = Rect(rect.gameObject(), "Travel", {.size = {inner, height}});
  gauge.knobStandardImg = ui::AddImage(track.gameObject(), nullptr, Color(1.0f, 1.0f, 1.0f, 0.0f));
  engine::RectTransform& needle = Rect(rect.gameObject(), "Needle", {.size = {30.0f, place.size.y + 50.0f}});
  gauge.knob = ui::AddImage(needle.gameObject(), ui::RoundedRectSprite(), Color(0.08f, 0.08f, 0.1f, 1.0f));
  ui::AddImage(Rect(needle.gameObject(), "Core", {.size = {14.0f, place.size.y + 34.0f}}).gameObject(), ui::RoundedRectSprite(),
               Color::white);
  gauge.usingKnob = true;
  gauge.lerpSpeed = 1.0f;
  return gauge;
}

// In the duel the cameras stand where they are (the round adds nothing to them in play).
const CameraSetup kBattleCamera{.position = {0.05f, 3.0f, -9.5f}, .eulerAngles = {9.0f, 0.0f, 0.0f}};
// The swing: from behind the player's shoulder, both fighters in view.
const CameraSetup kWaitStopGuageCamera{.position = {-8.5f, 3.6f, -5.5f}, .eulerAngles = {11.0f, 56.0f, 0.0f}};
// The walk to the squid's head: from behind, so the winner walks away and turns to face it.
const CameraSetup kBeforeClearCamera{.position = {-0.4f, 4.4f, -3.8f}, .eulerAngles = {15.0f, 0.0f, 0.0f}};
// The devil gloating: far enough back to keep the player fallen on the left in view.
const CameraSetup kBeforeFailCamera{.position = {-0.6f, 5.5f, -11.0f}, .eulerAngles = {20.0f, 1.0f, 0.0f}};
// Waiting for the start: the court and the two fighters from high in front.
const CameraSetup kTapToStartCamera{.position = {0.0f, 8.5f, -13.5f}, .eulerAngles = {25.0f, 0.0f, 0.0f}};
// Cleared: in front of the winner dancing on the squid's head.
const CameraSetup kLevelClearCamera{.position = {0.0f, 3.4f, kSquidBattleHeadZ - 6.0f}, .eulerAngles = {12.0f, 0.0f, 0.0f}};
// Failed: an offset from the middle of the beaten player's body.
const CameraSetup kFailCamera{.position = {0.0f, 4.6f, -5.0f}, .eulerAngles = {42.0f, 0.0f, 0.0f}};

const StageCatalog::Registration kRegistration{marudo::StageName::SquidBattle, &BuildSquidBattleStage};

}  // namespace

const engine::Prefab& SquidBattleStageTemplate() {
  static const engine::Prefab prefab("Stage_SquidBattle", BuildStage);
  return prefab;
}

engine::GameObject& BuildSquidBattleManualPanel(engine::Transform& canvas) {
  engine::Scene& scene = canvas.gameObject().scene();
  engine::RectTransform& panelRect = ui::MakeStretchedRect(scene, "ManualPanel_SquidBattle", canvas);
  engine::GameObject& panelObject = panelRect.gameObject();
  ui::AddImage(panelObject, nullptr, Color(1.0f, 1.0f, 1.0f, 0.0f));
  auto& panel = panelObject.AddComponent<marudo::ManualPanel_SquidBattle>();

  // Hit points hang from the top, below the money and settings strip.
  engine::RectTransform& hp = Rect(panelObject, "HitPoints", {.anchor = {0.5f, 1.0f}, .position = {0, -330}, .size = {1160, 110}});
  panel.playerHpGuageBar = BuildHpGauge(hp.gameObject(), "PlayerHp", {.anchor = {0.0f, 0.5f}, .size = {500, 96}}, kPlayerColor,
                                        true, panel.playerHpText);
  panel.rivalHpGuageBar = BuildHpGauge(hp.gameObject(), "RivalHp", {.anchor = {1.0f, 0.5f}, .size = {500, 96}}, kDevilColor,
                                       false, panel.rivalHpText);
  ui::MakeLabel(scene, "Versus", hp, {.size = {140, 110}}, "VS", 70, Color(1.0f, 0.95f, 0.85f, 1.0f));
  hp.gameObject().SetActive(false);

  // The power gauge sits above the booster offer, the damage it would deal above it.
  engine::RectTransform& power = Rect(panelObject, "Power", {.anchor = {0.5f, 0.0f}, .position = {0, 640}, .size = {980, 330}});
  panel.powerGuageBar = BuildPowerGauge(power.gameObject(), {.anchor = {0.5f, 0.0f}, .position = {0, 30}, .size = {940, 110}});
  engine::RectTransform& damage = Rect(power.gameObject(), "Damage", {.anchor = {0.5f, 1.0f}, .position = {0, -10}, .size = {300, 150}});
  ui::AddImage(damage.gameObject(), ui::RoundedRectSprite(), kShade);
  panel.powerGaugeTxt = ui::MakeLabel(scene, "DamageText", damage, {.size = {300, 150}}, "0", 110);
  power.gameObject().SetActive(false);

  const engine::Ref<engine::GameObject> hpObject(&hp.gameObject());
  const engine::Ref<engine::GameObject> powerObject(&power.gameObject());
  using Step = marudo::StepName_SquidBattle;
  panel.uiPlans = {
      {.stepName = Step::Battle, .sceneObjects = {hpObject, powerObject}},
      {.stepName = Step::BeforeClear, .sceneObjects = {hpObject}},
      {.stepName = Step::BeforeFail, .sceneObjects = {hpObject}},
      {.stepName = Step::WaitStopGuage, .sceneObjects = {hpObject, powerObject}},
  };
  panel.RegisterAllSceneObjects();
  return panelObject;
}

marudo::StagePlan SquidBattleStagePlan(engine::GameObject& manualPanel, int cameraIndexToUse) {
  // On the release: the press that starts the round must not also stop the first swing.
  const RoundStagePlanSettings planSettings{
      .stageName = marudo::StageName::SquidBattle,
      .sceneName = marudo::SceneName::InGame_SquidBattle,
      .uniqueStr = kSquidBattleUniqueStr,
      .gaugeFill = kDevilColor,
      .startByMouseButtonDown = false,
  };
  return MakeRoundStagePlan(planSettings, SquidBattleStageTemplate(), manualPanel, cameraIndexToUse);
}

marudo::StagePlan BuildSquidBattleStage(StageContentContext& context) {
  engine::GameObject& panel = BuildSquidBattleManualPanel(context.stagePanelParent());
  // In the order of the steps' cameras: Battle 0, WaitStopGuage 1, BeforeClear 2, BeforeFail 3.
  context.AddCameraPlan(marudo::SceneName::InGame_SquidBattle, kBattleCamera);
  context.AddCameraPlan(marudo::SceneName::InGame_SquidBattle, kWaitStopGuageCamera);
  context.AddCameraPlan(marudo::SceneName::InGame_SquidBattle, kBeforeClearCamera);
  context.AddCameraPlan(marudo::SceneName::InGame_SquidBattle, kBeforeFailCamera);
  const int cameraIndex = context.AddStageCameras(kTapToStartCamera, kLevelClearCamera, kFailCamera);
  return SquidBattleStagePlan(panel, cameraIndex);
}

}  // namespace content
