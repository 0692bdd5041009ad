/*
 * Builds the scene of the secret walking round: a garden walk along +z with six devil anchors, the
 * speed meter on the panel, the cameras and the stage plan. The registration hands
 * BuildSecretWalkingStage to the catalog; it builds the panel, adds the cameras and passes both on
 * with the stage prefab. BuildStage, wrapped in that prefab, gives the round component its start
 * and end lines, its ball template and the devils' spawn points. The walk's length, the stepping
 * stones, the gate and the clear camera are all derived from kSecretWalkingEndLineZ, so they move
 * together.
 */
#include "content/rounds/secret_walking/secret_walking_stage.h"

#include <memory>
#include <string>

#include "content/content_meshes.h"
#include "content/round_stage_plan.h"
#include "content/stage_catalog.h"
#include "content/ui/ui_elements.h"
#include "content/ui/ui_sprites.h"
#include "engine/core/color.h"
#include "engine/core/quaternion.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/rounds/common/soccer_ball.h"
#include "game/rounds/secret_walking/manual_panel_secret_walking.h"
#include "game/rounds/secret_walking/secret_walking_round.h"
#include "game/ui/widgets/simple_gauge_bar.h"

namespace content {
namespace {

using engine::Color;
using engine::Quaternion;
using engine::Vector3;

// The garden: a lawn, a gravel walk down its middle, hedges either side behind the devils.
constexpr float kLawnWidth = 60.0f;
constexpr float kLawnBackZ = -30.0f;
constexpr float kLawnFrontZ = 80.0f;
constexpr float kWalkWidth = 3.0f;
constexpr float kWalkBackZ = -6.0f;
constexpr float kWalkFrontZ = kSecretWalkingEndLineZ + 14.0f;
constexpr float kLineLength = 4.2f;
constexpr float kLineWidth = 0.25f;
constexpr float kHedgeX = 6.5f;
constexpr Vector3 kHedgeSize{1.2f, 1.4f, 3.6f};
constexpr float kHedgeGap = 0.6f;

// Devil anchors either side of the walk, facing it, a little larger than the player.
constexpr float kDevilX = 3.2f;
// Used twice: for the devils' anchors and, 2.5 further on, for the lanterns, so moving a row moves
// its lights as well.
constexpr float kDevilZs[] = {9.0f, 18.0f, 27.0f};
constexpr float kDevilScale = 1.25f;

// The gate over the end line: two posts and a beam.
constexpr float kGateHalfWidth = 2.6f;
constexpr float kGateHeight = 4.2f;

const Color kLawn(0.36f, 0.58f, 0.3f, 1.0f);
const Color kGravel(0.78f, 0.72f, 0.62f, 1.0f);
const Color kHedge(0.16f, 0.4f, 0.2f, 1.0f);
const Color kGateRed(0.72f, 0.14f, 0.12f, 1.0f);

engine::GameObject& Child(engine::GameObject& parent, const std::string& name, const Vector3& localPosition = Vector3::zero) {
  engine::GameObject& child = parent.scene().CreateObject(name, &parent.transform());
  child.transform().SetLocalPosition(localPosition);
  return child;
}

// The position is the block's centre, not its foot. Callers may pass the same material many times,
// as the stones and hedges do, and the blocks then share it.
void Block(engine::GameObject& parent, const std::string& name, const Vector3& centre, const Vector3& size,
           std::shared_ptr<engine::Material> material, bool castShadows = true) {
  engine::GameObject& block = Child(parent, name, centre);
  AddMesh(block, engine::MeshPrimitives::Box(size), std::move(material), castShadows);
}

void BuildGarden(engine::GameObject& root) {
  // The plane is centred on its object, so a lawn from -30 to 80 needs its centre at 25 and a
  // length of 110.
  engine::GameObject& lawn = Child(root, "Lawn", {0.0f, 0.0f, (kLawnBackZ + kLawnFrontZ) * 0.5f});
  AddMesh(lawn, engine::MeshPrimitives::Plane(kLawnWidth, kLawnFrontZ - kLawnBackZ, 1), MakeStandardMaterial("Lawn", kLawn));
  auto& collider = lawn.AddComponent<engine::BoxCollider>();
  collider.SetSize({kLawnWidth, 1.0f, kLawnFrontZ - kLawnBackZ});
  collider.SetCenter({0.0f, -0.5f, 0.0f});

  // Flat pieces are layered by height so their faces don't flicker: the walk's top is at 0.01, the
  // stones' at 0.025 and the start and end lines' at 0.03.
  Block(root, "Walk", {0.0f, 0.005f, (kWalkBackZ + kWalkFrontZ) * 0.5f}, {kWalkWidth, 0.01f, kWalkFrontZ - kWalkBackZ},
        MakeStandardMaterial("Gravel", kGravel), false);
  // Stepping stones every few metres read the distance covered.
  auto stone = MakeStandardMaterial("SteppingStone", Color(0.62f, 0.6f, 0.58f, 1.0f));
  // Begins one step past the start line and stops short of the end line, so no stone is centred on
  // either.
  for (float z = 3.0f; z < kSecretWalkingEndLineZ; z += 3.0f) {
    Block(root, "Stone", {0.0f, 0.015f, z}, {kWalkWidth * 0.7f, 0.02f, 0.5f}, stone, false);
  }

  auto hedge = MakeStandardMaterial("Hedge", kHedge);
  for (float side : {-1.0f, 1.0f}) {
    // z is the near edge of each hedge, the first spanning -6 to -2.4 and the next starting at
    // -1.8. The loop tests that edge alone, so the last hedge may reach past the end of the walk.
    for (float z = kWalkBackZ; z < kWalkFrontZ; z += kHedgeSize.z + kHedgeGap) {
      Block(root, "Hedge", {side * kHedgeX, kHedgeSize.y * 0.5f, z + kHedgeSize.z * 0.5f}, kHedgeSize, hedge);
    }
  }

  auto gate = MakeStandardMaterial("Gate", kGateRed);
  for (float side : {-1.0f, 1.0f}) {
    // Posts are 2.6 from the middle, outside the walk's edge at 1.5, so the gate doesn't narrow
    // the path. They stand 0.4 past the end line, clear of the line's own stripe.
    Block(root, "GatePost", {side * kGateHalfWidth, kGateHeight * 0.5f, kSecretWalkingEndLineZ + 0.4f}, {0.35f, kGateHeight, 0.35f}, gate);
  }
  Block(root, "GateBeam", {0.0f, kGateHeight, kSecretWalkingEndLineZ + 0.4f}, {kGateHalfWidth * 2.0f + 1.0f, 0.35f, 0.45f}, gate);
  Block(root, "GateLintel", {0.0f, kGateHeight - 0.6f, kSecretWalkingEndLineZ + 0.4f}, {kGateHalfWidth * 2.0f, 0.2f, 0.3f}, gate);

  // Lanterns on low posts at the devils' backs.
  auto post = MakeStandardMaterial("LanternPost", Color(0.3f, 0.22f, 0.16f, 1.0f));
  auto glow = MakeStandardMaterial("Lantern", Color(1.0f, 0.85f, 0.45f, 1.0f));
  for (float z : kDevilZs) {
    for (float side : {-1.0f, 1.0f}) {
      // At x = 5.3 the lanterns stand between the devils at 3.2 and the hedges' inner face at 5.9.
      engine::GameObject& lantern = Child(root, "LanternPost", {side * (kHedgeX - 1.2f), 0.6f, z + 2.5f});
      AddMesh(lantern, engine::MeshPrimitives::Cylinder(0.08f, 1.2f, 10), post);
      engine::GameObject& light = Child(lantern, "Lantern", {0.0f, 0.75f, 0.0f});
      AddMesh(light, engine::MeshPrimitives::Sphere(0.22f, 14), glow, false);
    }
  }
}

void BuildStage(engine::GameObject& root) {
  auto& round = root.AddComponent<marudo::SecretWalkingRound>();
  round.soccerBallTemplate = SecretWalkingBallTemplate();
  BuildGarden(root);

  engine::GameObject& startLine = Child(root, "StartLine", {0.0f, 0.02f, 0.0f});
  AddMesh(startLine, engine::MeshPrimitives::Box({kLineLength, 0.02f, kLineWidth}), MakeStandardMaterial("StartLine", Color::white), false);
  round.startLineTr = startLine.transform();
  engine::GameObject& endLine = Child(root, "EndLine", {0.0f, 0.02f, kSecretWalkingEndLineZ});
  AddMesh(endLine, engine::MeshPrimitives::Box({kLineLength, 0.02f, kLineWidth}),
          MakeStandardMaterial("EndLine", Color(0.9f, 0.12f, 0.12f, 1.0f)), false);
  round.endLineTr = endLine.transform();

  // The leader (horned) first, in the middle on the left; then the rest front to back.
  const Vector3 anchors[] = {{-kDevilX, 0.0f, kDevilZs[1]}, {kDevilX, 0.0f, kDevilZs[0]}, {-kDevilX, 0.0f, kDevilZs[0]},
                             {kDevilX, 0.0f, kDevilZs[1]},  {kDevilX, 0.0f, kDevilZs[2]}, {-kDevilX, 0.0f, kDevilZs[2]}};
  int index = 0;
  // The order of this list becomes the order of enemySpawnTrs, so the first entry must remain the
  // leader's place.
  for (const Vector3& at : anchors) {
    engine::GameObject& anchor = Child(root, "DevilSpawn " + std::to_string(index++), at);
    anchor.transform().SetLocalRotation(Quaternion::Euler(0.0f, at.x < 0.0f ? 90.0f : -90.0f, 0.0f));
    anchor.transform().SetLocalScale(Vector3::one * kDevilScale);
    round.enemySpawnTrs.emplace_back(&anchor.transform());
  }
}

// The secret walking stage's in-game cameras: behind the walker (an offset from the player);
// over the end line looking back at the dancing player (absolute); beside the fallen head
// (an offset from it).
const CameraSetup kWalkingCamera{.position = {0.0f, 3.4f, -5.8f}, .eulerAngles = {18.0f, 0.0f, 0.0f}};
// The half turn about y gives the look back, from 5.5 beyond the end line; the position is tied to
// that line and follows it when it moves.
const CameraSetup kBeforeClearCamera{.position = {0.0f, 2.4f, kSecretWalkingEndLineZ + 5.5f}, .eulerAngles = {12.0f, 180.0f, 0.0f}};
const CameraSetup kBeforeFailCamera{.position = {3.0f, 2.5f, -4.0f}, .eulerAngles = {26.0f, -37.0f, 0.0f}};
// Waiting for the start: the whole walk ahead.
const CameraSetup kTapToStartCamera{.position = {0.0f, 4.6f, -7.5f}, .eulerAngles = {16.0f, 0.0f, 0.0f}};
// Sharing the set-up keeps the same view when the clear scene follows the dance. The copy needs
// kBeforeClearCamera to be initialised already, so it has to stay below it.
const CameraSetup kLevelClearCamera = kBeforeClearCamera;
const CameraSetup kFailCamera{.position = {4.0f, 3.5f, -5.5f}, .eulerAngles = {28.0f, -36.0f, 0.0f}};

// Its construction registers the builder under the stage name; nothing else here refers to it, yet
// the catalog entry depends on it.
const StageCatalog::Registration kRegistration{marudo::StageName::SecretWalking, &BuildSecretWalkingStage};

}  // namespace

// The ball component sits on the root and the mesh on a child, so the visible ball can be turned
// without turning the root. BuildStage hands this prefab to the round.
const engine::Prefab& SecretWalkingBallTemplate() {
  static const engine::Prefab prefab("SecretWalkingBall", [](engine::GameObject& root) {
    root.AddComponent<marudo::SoccerBall>();
    engine::GameObject& ball = Child(root, "Ball");
    AddMesh(ball, engine::MeshPrimitives::Sphere(0.2f, 16), MakeStandardMaterial("Football", Color(0.96f, 0.96f, 0.96f, 1.0f)));
    engine::GameObject& band = Child(ball, "Band");
    band.transform().SetLocalScale({1.02f, 0.35f, 1.02f});
    AddMesh(band, engine::MeshPrimitives::Sphere(0.2f, 16), MakeStandardMaterial("FootballBand", Color(0.08f, 0.08f, 0.08f, 1.0f)), false);
  });
  return prefab;
}

const engine::Prefab& SecretWalkingStageTemplate() {
  static const engine::Prefab prefab("Stage_SecretWalking", BuildStage);
  return prefab;
}

engine::GameObject& BuildSecretWalkingManualPanel(engine::Transform& canvas) {
  engine::Scene& scene = canvas.gameObject().scene();
  engine::RectTransform& panelRect = ui::MakeStretchedRect(scene, "ManualPanel_SecretWalking", canvas);
  auto& panel = panelRect.gameObject().AddComponent<marudo::ManualPanel_SecretWalking>();

  // The gauge and its reading hang from the top, below the money and settings strip.
  engine::RectTransform& meter = ui::MakeRect(scene, "SpeedMeter", panelRect, {.anchor = {0.5f, 1.0f}, .position = {0.0f, -420.0f}, .size = {860.0f, 260.0f}});
  Velmora::UI::Label& speed = ui::MakeLabel(scene, "SpeedTxt", meter, {.position = {0.0f, 55.0f}, .size = {500.0f, 130.0f}}, "0", 110);
  panel.speedTxt = engine::Ref<engine::Text>(&speed);

  engine::RectTransform& gaugeRect = ui::MakeRect(scene, "SpeedGauge", meter, {.position = {0.0f, -65.0f}, .size = {820.0f, 56.0f}});
  auto& gauge = gaugeRect.gameObject().AddComponent<marudo::SimpleGaugeBar>();
  engine::RectTransform& back = ui::MakeRect(scene, "Background", gaugeRect, {.size = {820.0f, 56.0f}});
  engine::Image& backImage = ui::AddImage(back.gameObject(), ui::RoundedRectSprite(), Color(0.0f, 0.0f, 0.0f, 0.45f));
  backImage.type = engine::Image::Type::Sliced;
  gauge.background = backImage;
  engine::RectTransform& fillRect = ui::MakeRect(scene, "Fill", gaugeRect, {.size = {804.0f, 40.0f}});
  engine::Image& fill = ui::AddImage(fillRect.gameObject(), ui::RoundedRectSprite(), Color(0.35f, 0.9f, 0.45f, 1.0f));
  // The fill keeps its full 804 width and is revealed by amount from the left, so its shape isn't
  // squeezed and the mark can be placed on the same scale.
  fill.type = engine::Image::Type::Filled;
  fill.fillMethod = engine::Image::FillMethod::Horizontal;
  fill.fillOrigin = static_cast<int>(engine::Image::OriginHorizontal::Left);
  fill.SetFillAmount(0.0f);
  gauge.fillRect = fill;
  // The mark past which fast walking gets noticed.
  const float markX = -402.0f + 804.0f * marudo::SecretWalkingRound::kDetectionSpeed;
  // -402 is the left end of the 804 wide fill, and the detection speed counts as a share of that
  // width: 0.5 would put the mark at 0, the middle. Changing the fill's width means changing both
  // numbers.
  engine::RectTransform& mark = ui::MakeRect(scene, "NoticedMark", gaugeRect, {.position = {markX, 0.0f}, .size = {10.0f, 76.0f}});
  ui::AddImage(mark.gameObject(), ui::RoundedRectSprite(), Color(0.95f, 0.15f, 0.12f, 1.0f)).type = engine::Image::Type::Sliced;
  panel.speedGaugeBar = gauge;

  // Hidden until the round's first step shows it.
  meter.gameObject().SetActive(false);
  const engine::Ref<engine::GameObject> meterObject(&meter.gameObject());
  // The readout and the gauge are both children of the meter, so this one reference covers them
  // together. The two closing steps have empty lists because the meter belongs to walking alone.
  panel.uiPlans = {
      {.stepName = marudo::StepName_SecretWalking::Walking, .sceneObjects = {meterObject}},
      {.stepName = marudo::StepName_SecretWalking::BeforeClear, .sceneObjects = {}},
      {.stepName = marudo::StepName_SecretWalking::BeforeFail, .sceneObjects = {}},
  };
  // Needs the filled plans, so it has to come after them.
  panel.RegisterAllSceneObjects();
  return panelRect.gameObject();
}

marudo::StagePlan BuildSecretWalkingStage(StageContentContext& context) {
  engine::GameObject& panel = BuildSecretWalkingManualPanel(context.stagePanelParent());
  // The in-game cameras go in the same order as the panel's steps: walking, before clear, before
  // fail. Keep the two in line when adding a step.
  context.AddCameraPlan(marudo::SceneName::InGame_SecretWalking, kWalkingCamera);
  context.AddCameraPlan(marudo::SceneName::InGame_SecretWalking, kBeforeClearCamera);
  context.AddCameraPlan(marudo::SceneName::InGame_SecretWalking, kBeforeFailCamera);
  const int cameraIndex = context.AddStageCameras(kTapToStartCamera, kLevelClearCamera, kFailCamera);

  const RoundStagePlanSettings planSettings{
      .stageName = marudo::StageName::SecretWalking,
      .sceneName = marudo::SceneName::InGame_SecretWalking,
      .uniqueStr = kSecretWalkingUniqueStr,
      .skyBox = marudo::SkyBoxTypeName::Ocean,
      .gaugeFill = Color(0.95f, 0.55f, 0.2f, 1.0f),
  };
  return MakeRoundStagePlan(planSettings, SecretWalkingStageTemplate(), panel, cameraIndex);
}

}  // namespace content
