#include "content/rounds/tug_of_war/tug_of_war_stage.h"

#include <cctype>
#include <string>

#include "content/content_meshes.h"
#include "content/contestants/contestant_templates.h"
#include "content/round_stage_plan.h"
#include "content/stage_catalog.h"
#include "content/ui/ui_elements.h"
#include "content/ui/ui_sprites.h"
#include "engine/core/animation_curve.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_primitives.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/contestants/enemy.h"
#include "game/contestants/participant.h"
#include "game/rounds/tug_of_war/manual_panel_tug_of_war.h"
#include "game/rounds/tug_of_war/tug_of_war_round.h"
#include "game/rounds/tug_of_war/tug_of_war_team.h"
#include "game/ui/counter_ui.h"
#include "game/ui/progress_bar_set.h"
#include "game/ui/ui_manager.h"

namespace content {
namespace {

using engine::Color;
using engine::Quaternion;
using engine::Vector3;
using marudo::TugOfWarRound;

constexpr float kCentreHeight = TugOfWarRound::kCentreHeight;
// Members are shown at this scale; at it their hands hold the rope this high above their feet.
constexpr float kMemberScale = 1.5f;
constexpr float kRopeAboveFeet = 1.3f;
constexpr float kPlatformTop = kCentreHeight - kRopeAboveFeet;
// Each member stands this far to the side of the rope, the side its pose holds it on.
constexpr float kMemberSide = 0.38f;
constexpr float kRopeRadius = 0.07f;
constexpr float kRopeLength = 2.0f * (kTugOfWarTeamOffset + kTugOfWarMemberSpacing * kTugOfWarTeamSize + 1.5f);

// The platforms: slabs from the gap's edge outwards on pillars down to the floor.
constexpr float kPlatformWidth = 9.0f;
constexpr float kPlatformLength = 28.0f;
constexpr float kSlabThickness = 1.5f;
constexpr float kPillarShare = 0.55f;
constexpr float kEdgeStripeDepth = 0.5f;

// The floor far below, where the fallen land.
constexpr float kFloorSize = 200.0f;

// The rope cutter: two posts either side of the gap and a blade hanging from the crossbar.
constexpr float kCutterPostX = 3.4f;
// Low over the rope, so that it stays under the line of sight to the devils.
constexpr float kCutterTop = kCentreHeight + 2.3f;

engine::GameObject& Child(engine::GameObject& parent, const std::string& name, const Vector3& localPosition = Vector3::zero) {
  engine::GameObject& child = parent.scene().CreateObject(name, &parent.transform());
  child.transform().SetLocalPosition(localPosition);
  return child;
}

engine::GameObject& Block(engine::GameObject& parent, const std::string& name, const Vector3& centre, const Vector3& size,
                          const Color& color, bool solid) {
  engine::GameObject& block = Child(parent, name, centre);
  AddMesh(block, engine::MeshPrimitives::Box(size), MakeStandardMaterial(name, color));
  if (solid) block.AddComponent<engine::BoxCollider>().SetSize(size);
  return block;
}

// One team's platform on the side `side` (-1: the player's, +1: the devils').
void BuildPlatform(engine::GameObject& root, const std::string& name, float side, const Color& top) {
  const float centreZ = side * (kTugOfWarGapHalf + kPlatformLength * 0.5f);
  Block(root, name, {0.0f, kPlatformTop - kSlabThickness * 0.5f, centreZ}, {kPlatformWidth, kSlabThickness, kPlatformLength},
        top, true);
  const float pillarHeight = kPlatformTop - kSlabThickness;
  Block(root, name + "Pillar", {0.0f, pillarHeight * 0.5f, centreZ + side * 2.0f},
        {kPlatformWidth * kPillarShare, pillarHeight, kPlatformLength * kPillarShare}, Color(0.32f, 0.34f, 0.4f, 1.0f), false);
  // A warning stripe along the edge over the gap.
  Block(root, name + "Edge", {0.0f, kPlatformTop + 0.01f, side * (kTugOfWarGapHalf + kEdgeStripeDepth * 0.5f)},
        {kPlatformWidth, 0.03f, kEdgeStripeDepth}, Color(1.0f, 0.82f, 0.15f, 1.0f), false);
}

void BuildCutter(engine::GameObject& root, marudo::TugOfWarRound& round) {
  engine::GameObject& cutter = Child(root, "TugCutter");
  const Color steel(0.55f, 0.58f, 0.62f, 1.0f);
  for (float x : {-kCutterPostX, kCutterPostX}) {
    Block(cutter, "CutterPost", {x, kCutterTop * 0.5f, 0.0f}, {0.35f, kCutterTop, 0.35f}, steel, false);
  }
  Block(cutter, "CutterBar", {0.0f, kCutterTop, 0.0f}, {2.0f * kCutterPostX + 0.35f, 0.4f, 0.5f}, steel, false);
  Block(cutter, "CutterBlade", {0.0f, kCutterTop - 0.55f, 0.0f}, {1.2f, 0.7f, 0.08f}, Color(0.85f, 0.88f, 0.92f, 1.0f), false);
  round.tugCutter = engine::Ref<engine::GameObject>(&cutter);
}

// side -1: the player's team facing +z; +1: the devils facing -z. Even members hold the rope
// past their left, so they stand on their own right of it.
marudo::TugOfWarTeam& BuildTeam(engine::GameObject& centre, bool isPlayerTeam) {
  const float side = isPlayerTeam ? -1.0f : 1.0f;
  engine::GameObject& teamObject = Child(centre, isPlayerTeam ? "PlayerTeam" : "EnemyTeam", {0.0f, 0.0f, side * kTugOfWarTeamOffset});
  auto& team = teamObject.AddComponent<marudo::TugOfWarTeam>();
  team.isPlayerTeam = isPlayerTeam;
  for (int i = 0; i < kTugOfWarTeamSize; ++i) {
    const float rightOfRope = i % 2 == 0 ? 1.0f : -1.0f;
    // Facing +z the member's right is +x; facing -z it is -x.
    const float x = rightOfRope * kMemberSide * (isPlayerTeam ? 1.0f : -1.0f);
    engine::GameObject& member =
        Child(teamObject, (isPlayerTeam ? "Participant " : "Devil ") + std::to_string(i),
              {x, -kRopeAboveFeet, side * kTugOfWarMemberSpacing * static_cast<float>(i)});
    if (isPlayerTeam) {
      BuildParticipant(member);
    } else {
      BuildDevil(member);
      member.transform().SetLocalRotation(Quaternion::Euler(0.0f, 180.0f, 0.0f));
    }
    member.transform().SetLocalScale(Vector3::one * kMemberScale);
  }
  team.Bake();
  return team;
}

void BuildStage(engine::GameObject& root) {
  auto& round = root.AddComponent<marudo::TugOfWarRound>();

  engine::GameObject& floor = Child(root, "Floor");
  AddMesh(floor, engine::MeshPrimitives::Plane(kFloorSize, kFloorSize, 1), MakeStandardMaterial("HallFloor", Color(0.2f, 0.22f, 0.3f, 1.0f)));
  auto& floorCollider = floor.AddComponent<engine::BoxCollider>();
  floorCollider.SetSize({kFloorSize, 1.0f, kFloorSize});
  floorCollider.SetCenter({0.0f, -0.5f, 0.0f});

  BuildPlatform(root, "PlayerPlatform", -1.0f, Color(0.36f, 0.7f, 0.68f, 1.0f));
  BuildPlatform(root, "EnemyPlatform", 1.0f, Color(0.86f, 0.42f, 0.52f, 1.0f));
  BuildCutter(root, round);

  round.mapCenterTr = Child(root, "MapCenter", {0.0f, kCentreHeight, 0.0f}).transform();

  engine::GameObject& centre = Child(root, "TeamCenter", {0.0f, kCentreHeight, 0.0f});
  round.teamCenterTr = centre.transform();

  engine::GameObject& rope = Child(centre, "Tug");
  rope.transform().SetLocalRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
  AddMesh(rope, engine::MeshPrimitives::Cylinder(kRopeRadius, kRopeLength, 12), MakeStandardMaterial("Rope", Color(0.78f, 0.64f, 0.42f, 1.0f)));
  round.tug = engine::Ref<engine::GameObject>(&rope);

  // The flag hangs from the rope's middle, so its drift shows who is winning.
  engine::GameObject& flag = Child(centre, "Flag");
  Block(flag, "FlagCloth", {0.0f, -0.42f, 0.0f}, {0.05f, 0.7f, 0.55f}, Color(0.9f, 0.12f, 0.14f, 1.0f), false);
  Block(flag, "FlagKnot", {0.0f, 0.0f, 0.0f}, {0.22f, 0.22f, 0.22f}, Color(0.95f, 0.95f, 0.95f, 1.0f), false);
  round.flagObj = engine::Ref<engine::GameObject>(&flag);

  round.player_Team = BuildTeam(centre, true);
  round.enemy_Team = BuildTeam(centre, false);
}

// In play: offsets from the middle of the two teams, behind and above the player's team.
const CameraSetup kPlayingCamera{.position = {5.0f, 13.0f, -29.0f}, .eulerAngles = {21.0f, -9.0f, 0.0f}, .shadowMaxDist = 80};
// The ends are absolute places: facing the player's platform from over the gap, or the
// devils' platform.
const CameraSetup kBeforeClearCamera{
    .position = {3.0f, kCentreHeight + 4.0f, -3.0f}, .eulerAngles = {16.0f, 190.0f, 0.0f}, .cameraPosSpeed = 1.5f, .shadowMaxDist = 80};
const CameraSetup kBeforeFailCamera{
    .position = {-3.0f, kCentreHeight + 4.0f, 3.0f}, .eulerAngles = {16.0f, 10.0f, 0.0f}, .cameraPosSpeed = 1.5f, .shadowMaxDist = 80};
// Waiting for the start: an offset from the arena's centre, seeing both platforms.
const CameraSetup kTapToStartCamera{.position = {8.0f, 11.0f, -36.0f}, .eulerAngles = {16.0f, -12.0f, 0.0f}, .shadowMaxDist = 80};
const CameraSetup kLevelClearCamera{
    .position = {2.0f, kCentreHeight + 3.0f, -8.0f}, .eulerAngles = {14.0f, 190.0f, 0.0f}, .shadowMaxDist = 80};
const CameraSetup kFailCamera{
    .position = {-2.0f, kCentreHeight + 3.0f, 8.0f}, .eulerAngles = {14.0f, 10.0f, 0.0f}, .shadowMaxDist = 80};

const StageCatalog::Registration kRegistration{marudo::StageName::TugOfWar, &BuildTugOfWarStage};

// A digit shows as it is; any other label is a translation key.
engine::Image& CountdownImage(engine::Transform& parent, const std::string& label, const Color& color) {
  engine::Scene& scene = parent.gameObject().scene();
  engine::RectTransform& rect = ui::MakeRect(scene, "Counter " + label, parent, {.size = {460.0f, 460.0f}});
  engine::Image& badge = ui::AddImage(rect.gameObject(), ui::CircleSprite(), color);
  const ui::Place place{.size = {440.0f, 300.0f}};
  if (label.size() == 1 && std::isdigit(static_cast<unsigned char>(label[0]))) {
    ui::MakeLabel(scene, "Digit", rect, place, label, 230);
  } else {
    ui::MakeLocalizedLabel(scene, "Digit", rect, place, label, 150);
  }
  return badge;
}

}  // namespace

const engine::Prefab& TugOfWarStageTemplate() {
  static const engine::Prefab prefab("Stage_TugOfWar", BuildStage);
  return prefab;
}

engine::GameObject& BuildTugOfWarManualPanel(engine::Transform& canvas, engine::GameObject* progressBarSet) {
  engine::Scene& scene = canvas.gameObject().scene();
  engine::RectTransform& panelRect = ui::MakeStretchedRect(scene, "ManualPanel_TugOfWar", canvas);
  engine::GameObject& panelObject = panelRect.gameObject();
  ui::AddImage(panelObject, nullptr, Color(1.0f, 1.0f, 1.0f, 0.0f));
  auto& panel = panelObject.AddComponent<marudo::ManualPanel_TugOfWar>();

  // Counter images by index: 0 is the last shown ("GO"), 3 the first.
  engine::RectTransform& countdown = ui::MakeRect(scene, "Countdown", panelRect, {.position = {0.0f, 640.0f}, .size = {460.0f, 460.0f}});
  auto& counter = countdown.gameObject().AddComponent<marudo::CounterUi>();
  counter.nCurv = engine::AnimationCurve{engine::Keyframe(0.0f, 0.0f, 3.0f, 3.0f), engine::Keyframe(1.0f, 1.0f, 0.0f, 0.0f)};
  const Color go(0.22f, 0.74f, 0.36f, 0.95f);
  const Color count(0.9f, 0.25f, 0.3f, 0.95f);
  counter.counters = {engine::Ref<engine::Image>(CountdownImage(countdown, "GO", go)),
                      engine::Ref<engine::Image>(CountdownImage(countdown, "1", count)),
                      engine::Ref<engine::Image>(CountdownImage(countdown, "2", count)),
                      engine::Ref<engine::Image>(CountdownImage(countdown, "3", count))};
  counter.InitializeCounterUi();
  panel.counterUi = engine::Ref<marudo::CounterUi>(counter);

  // Around the main canvas's progress gauge (760 × 60 at 250 below the top): its caption and
  // the half mark past which the rope comes the player's way.
  auto& caption = ui::MakeLocalizedLabel(scene, "PowerCaption", panelRect, {.anchor = {0.5f, 1.0f}, .position = {0.0f, -175.0f}, .size = {760.0f, 80.0f}},
                                                 "PULL_POWER", 60);
  engine::RectTransform& half =
      ui::MakeRect(scene, "HalfMark", panelRect, {.anchor = {0.5f, 1.0f}, .position = {0.0f, -250.0f}, .size = {10.0f, 96.0f}});
  ui::AddImage(half.gameObject(), ui::RoundedRectSprite(), Color::white);

  std::vector<engine::Ref<engine::GameObject>> playing = {engine::Ref<engine::GameObject>(&countdown.gameObject()),
                                                          engine::Ref<engine::GameObject>(&caption.gameObject()),
                                                          engine::Ref<engine::GameObject>(&half.gameObject())};
  // Hidden until the round's first step shows them; the gauge is hidden by its own set.
  for (const auto& object : playing) object->SetActive(false);
  if (progressBarSet != nullptr) {
    playing.emplace_back(progressBarSet);
    if (auto* set = progressBarSet->GetComponent<marudo::ProgressBarSet>()) panel.tugGuageBar = set->gaugeBar;
  }
  panel.uiPlans = {
      {.stepName = marudo::StepName_TugOfWar::Playing, .sceneObjects = playing},
      {.stepName = marudo::StepName_TugOfWar::BeforeClear, .sceneObjects = {}},
      {.stepName = marudo::StepName_TugOfWar::BeforeFail, .sceneObjects = {}},
  };
  panel.RegisterAllSceneObjects();
  return panelObject;
}

marudo::StagePlan TugOfWarStagePlan(engine::GameObject& manualPanel, int cameraIndexToUse) {
  const RoundStagePlanSettings planSettings{
      .stageName = marudo::StageName::TugOfWar,
      .sceneName = marudo::SceneName::InGame_TugOfWar,
      .uniqueStr = kTugOfWarUniqueStr,
      .gaugeBackground = Color(0.05f, 0.05f, 0.12f, 0.55f),
      .gaugeFill = Color(1.0f, 0.45f, 0.15f, 1.0f),
  };
  return MakeRoundStagePlan(planSettings, TugOfWarStageTemplate(), manualPanel, cameraIndexToUse);
}

marudo::StagePlan BuildTugOfWarStage(StageContentContext& context) {
  // The power gauge is the main canvas's progress gauge, in the stage's colours.
  marudo::UIManager* ui = context.scene().FindObjectOfType<marudo::UIManager>(true);
  engine::GameObject* progressBarSet = ui != nullptr && ui->progressBarSet ? &ui->progressBarSet->gameObject() : nullptr;
  engine::GameObject& panel = BuildTugOfWarManualPanel(context.stagePanelParent(), progressBarSet);
  context.AddCameraPlan(marudo::SceneName::InGame_TugOfWar, kPlayingCamera);
  context.AddCameraPlan(marudo::SceneName::InGame_TugOfWar, kBeforeClearCamera);
  context.AddCameraPlan(marudo::SceneName::InGame_TugOfWar, kBeforeFailCamera);
  const int cameraIndex = context.AddStageCameras(kTapToStartCamera, kLevelClearCamera, kFailCamera);
  return TugOfWarStagePlan(panel, cameraIndex);
}

}  // namespace content
