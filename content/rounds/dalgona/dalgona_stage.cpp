/*
 * Assembles the dalgona round: the scenery, the shape buttons, the manual panel and the cameras,
 * joined into one stage plan. A registration object ties the stage name to BuildDalgonaStage,
 * which first gets the bake settings, then builds the panel, adds the cameras and wraps BuildStage
 * in a prefab. BuildStage fills the round component with candy templates, button pictures, the
 * needle and the places and characters it plays with. The piece materials live on the stage
 * manager, and their colours also paint the button pictures, so picture and candy match.
 */
#include "content/rounds/dalgona/dalgona_stage.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/content_meshes.h"
#include "content/contestants/contestant_templates.h"
#include "content/rounds/dalgona/dalgona_candy.h"
#include "content/rounds/dalgona/dalgona_needle.h"
#include "content/rounds/dalgona/dalgona_outline.h"
#include "content/round_stage_plan.h"
#include "content/stage_catalog.h"
#include "content/ui/ui_elements.h"
#include "content/ui/ui_sprites.h"
#include "engine/core/layer_mask.h"
#include "engine/core/mathf.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/texture2d.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/contestants/enemy.h"
#include "game/contestants/participant.h"
#include "game/flow/stage_manager.h"
#include "game/rounds/dalgona/dalgona_round.h"
#include "game/rounds/dalgona/dalgona_select_btn.h"
#include "game/rounds/dalgona/manual_panel_dalgona.h"

namespace content {
namespace {

using engine::Color;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using marudo::DalgonaShapeName;
using marudo::StepName_Dalgona;

// Height of the table's upper face. The slab, legs and tray are all placed from it, but the candy
// is placed from kDalgonaCandyCentre, so moving the table means checking that too.
constexpr float kTableTop = 0.75f;
// Leaves 0.07 of tray showing around a candy of radius 0.4.
constexpr float kTrayRadius = 0.47f;
constexpr float kTrayHeight = 0.01f;
// The player stands at the table's near side, the devil at the player's right.
const Vector3 kPlayerPosition(0.0f, 0.0f, -0.95f);
const Vector3 kDevilPosition(0.85f, 0.0f, -0.75f);
// Turns the devil towards the player: from its place the player lies at (-0.85, -0.2) in x and z,
// a yaw of about -103 degrees.
constexpr float kDevilYaw = -105.0f;
// The carved shape floats up to here, tilted to face the camera.
const Vector3 kFloatingPosition(0.0f, 2.1f, 0.15f);
// A tilt of -90 would stand the candy's top upright; -65 leaves it leaning back by 25 degrees.
constexpr float kFloatingTilt = -65.0f;
// The needle carves at the candy's top and lifts this much above it.
constexpr float kNeedleLift = 0.35f;

// Shared by the button pictures and the piece materials, so a change here shows in both.
const Color kCandyInside(0.95f, 0.7f, 0.32f, 1.0f);
const Color kCandyOutside(0.88f, 0.6f, 0.24f, 1.0f);
const Color kCandyLine(0.55f, 0.32f, 0.12f, 1.0f);

// Creates the child in the parent's own scene, so the builders work in whichever scene the root
// belongs to. The position is relative to the parent.
engine::GameObject& Child(engine::GameObject& parent, const std::string& name, const Vector3& localPosition = Vector3::zero) {
  engine::GameObject& child = parent.scene().CreateObject(name, &parent.transform());
  child.transform().SetLocalPosition(localPosition);
  return child;
}

// The shape's button picture: the candy with its outline pressed in, as the player will see it.
std::shared_ptr<engine::Sprite> ShapeSprite(DalgonaShapeName shape) {
  // The picture is worked out pixel by pixel from the outline's signed distance, the same outline
  // data that describes the shape, so it needs no image file.
  constexpr int kSize = 192;
  const DalgonaOutline& outline = DalgonaOutline::Of(shape);
  auto texture = std::make_shared<engine::Texture2D>(kSize, kSize, "Dalgona_" + std::string(marudo::ToString(shape)));
  texture->wrapMode = engine::TextureWrapMode::Clamp;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Maps pixel centres to candy units, with a 5% margin so the disc doesn't touch the
      // picture's edge. At x = 0 this gives about -0.418, just outside the 0.4 radius.
      const Vector2 p(((static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f) * kDalgonaRadius * 1.05f,
                      ((static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f) * kDalgonaRadius * 1.05f);
      // Negative within the disc. Pixels beyond it keep the transparent colour, which leaves the
      // button's background visible around the candy.
      const float rim = p.magnitude() - kDalgonaRadius;
      Color color(0.0f, 0.0f, 0.0f, 0.0f);
      if (rim <= 0.0f) {
        const float d = outline.SignedDistance(p);
        // The line is tested first because it covers both sides of the outline. Its half width is
        // 0.018, so a distance of -0.01 is line, -0.03 is inside and 0.03 is outside. That makes
        // it 0.036 wide, slightly more than kDalgonaLineWidth, or about 8 pixels.
        color = std::fabs(d) <= kDalgonaLineWidth * 0.6f ? kCandyLine : (d < 0.0f ? kCandyInside : kCandyOutside);
        // A darker rim so the disc reads at a glance.
        if (rim > -0.012f) color = Color(color.r * 0.8f, color.g * 0.8f, color.b * 0.8f, 1.0f);
      }
      texture->SetPixel(x, y, color);
    }
  }
  texture->Apply();
  return engine::Sprite::Create(texture, engine::Rect(0.0f, 0.0f, static_cast<float>(kSize), static_cast<float>(kSize)));
}

// Built on the first call and shared afterwards. The picture is left empty here, since one
// template serves every shape.
const engine::Prefab& SelectButtonTemplate() {
  // The root is where the panel puts the button; its face pops in and out, so the pop's
  // own scale never fights the grid's.
  static const engine::Prefab prefab = engine::Prefab::WithRoot<engine::RectTransform>("DalgonaSelectBtn", [](engine::GameObject& root) {
    // The cast holds because WithRoot creates the root with a RectTransform; with a plain root it
    // would be undefined behaviour.
    auto& rect = static_cast<engine::RectTransform&>(root.transform());
    rect.SetSizeDelta({330.0f, 330.0f});
    auto& select = root.AddComponent<marudo::DalgonaSelectBtn>();
    engine::RectTransform& face = ui::MakeStretchedRect(root.scene(), "Face", root.transform());
    engine::Image& background = ui::AddImage(face.gameObject(), ui::RoundedRectSprite(), Color(1.0f, 0.97f, 0.9f, 0.95f));
    // The Button is added to this same object, so this image is the area that takes the pointer.
    background.raycastTarget = true;
    select.background = engine::Ref<engine::Image>(&background);
    select.btn = engine::Ref<engine::Button>(&face.gameObject().AddComponent<engine::Button>());
    // At 280 in a 330 face, the picture leaves a border of 25 on each side.
    engine::RectTransform& picture = ui::MakeRect(root.scene(), "PresentImg", face, {.size = {280.0f, 280.0f}});
    select.presentImg = engine::Ref<engine::Image>(&ui::AddImage(picture.gameObject(), nullptr, Color::white));
    ui::AddPopAnim(face.gameObject());
  });
  return prefab;
}

// Runs on the stage root and fills the round's fields. Positions are local to that root, while the
// in-game cameras are absolute, so the two agree when the root stands at the origin without
// rotation.
void BuildStage(engine::GameObject& root, const marudo::DalgonaBakeSettings& settings) {
  auto& round = root.AddComponent<marudo::DalgonaRound>();
  // Walks the enum, so a new shape gets a plan here without further edits, but it also needs its
  // own case in DalgonaOutline::Of, which otherwise falls back to the leaf. The first request for
  // a template bakes it, so this loop can be slow the first time.
  for (DalgonaShapeName shape : marudo::EnumValues<DalgonaShapeName>()) {
    round.dalgonaPlans.push_back({.dalgonaShapeName = shape, .dalgonaTemplate = DalgonaTemplate(shape, settings), .shapeSprite = ShapeSprite(shape)});
  }
  round.toolsParentTemplate = DalgonaNeedleTemplate();
  // The low end is the candy's upper face, half a thickness (0.0125) above its centre; the high
  // end is kNeedleLift above that. These are heights for the holder; at rest the needle's tip is
  // another kNeedleTipRest higher.
  round.toolsParentHeightRange = {kDalgonaCandyCentre.y + kDalgonaThickness * 0.5f, kDalgonaCandyCentre.y + kDalgonaThickness * 0.5f + kNeedleLift};
  round.goodColor = Color(0.3f, 1.0f, 0.4f, 1.0f);
  round.notGoodColor = Color(1.0f, 0.15f, 0.1f, 1.0f);

  engine::GameObject& floor = Child(root, "Floor");
  AddMesh(floor, engine::MeshPrimitives::Plane(16.0f, 16.0f, 1), MakeStandardMaterial("DalgonaFloor", Color(0.36f, 0.62f, 0.6f, 1.0f)));
  auto& floorCollider = floor.AddComponent<engine::BoxCollider>();
  floorCollider.SetSize({16.0f, 1.0f, 16.0f});
  // Sinks the 1 unit thick box by half its height, so its upper face lies at y = 0, level with the
  // visible plane.
  floorCollider.SetCenter({0.0f, -0.5f, 0.0f});

  // The slab is 0.06 thick and placed by its centre, hence the 0.03: it spans 0.69 to 0.75.
  engine::GameObject& table = Child(root, "Table", {0.0f, kTableTop - 0.03f, 0.0f});
  AddMesh(table, engine::MeshPrimitives::Box({1.5f, 0.06f, 1.2f}), MakeStandardMaterial("DalgonaTableTop", Color(0.93f, 0.9f, 0.84f, 1.0f)));
  auto& tableCollider = table.AddComponent<engine::BoxCollider>();
  tableCollider.SetSize({1.5f, 0.06f, 1.2f});
  auto legs = MakeStandardMaterial("DalgonaTableLeg", Color(0.35f, 0.25f, 0.18f, 1.0f));
  for (float x : {-0.68f, 0.68f}) {
    for (float z : {-0.52f, 0.52f}) {
      // Legs run from the floor to the slab's underside at 0.69, so their centre is at 0.345.
      // Their outer faces at x = 0.71 and z = 0.55 stay under the slab's edges at 0.75 and 0.6.
      engine::GameObject& leg = Child(root, "Leg", {x, (kTableTop - 0.06f) * 0.5f, z});
      AddMesh(leg, engine::MeshPrimitives::Box({0.06f, kTableTop - 0.06f, 0.06f}), legs);
    }
  }
  engine::GameObject& tray = Child(root, "Tray", {0.0f, kTableTop + kTrayHeight * 0.5f, 0.0f});
  AddMesh(tray, engine::MeshPrimitives::Cylinder(kTrayRadius, kTrayHeight, 48), MakeStandardMaterial("DalgonaTray", Color(0.7f, 0.72f, 0.75f, 1.0f)));
  auto& trayCollider = tray.AddComponent<engine::BoxCollider>();
  // A square box stands in for the round tray, so the collider reaches past the visible rim at the
  // corners.
  trayCollider.SetSize({kTrayRadius * 2.0f, kTrayHeight, kTrayRadius * 2.0f});

  engine::GameObject& spawn = Child(root, "DalgonaSpawnPos", kDalgonaCandyCentre);
  round.dalgonaSpawnPosTr = spawn.transform();
  engine::GameObject& floating = Child(root, "DalgonaFloatingPos", kFloatingPosition);
  floating.transform().SetLocalRotation(Quaternion::Euler(kFloatingTilt, 0.0f, 0.0f));
  round.dalgonaFloatingPosTr = floating.transform();

  engine::GameObject& player = Child(root, "Player", kPlayerPosition);
  // Must run before the lookup below, which takes the Participant from the built object. The devil
  // and its Enemy follow the same order.
  BuildParticipant(player);
  round.playerParticipant = player.GetComponent<marudo::Participant>();

  engine::GameObject& devil = Child(root, "Devil", kDevilPosition);
  BuildDevil(devil);
  devil.transform().SetLocalRotation(Quaternion::Euler(0.0f, kDevilYaw, 0.0f));
  round.enemy = devil.GetComponent<marudo::Enemy>();
}

// In-game cameras by step (absolute places): the table from afar, closer, looking down on
// the candy, the floating shape with the devil dancing, the devil striking the player.
const CameraSetup kSelectUICamera{.position = {0.0f, 2.1f, -3.0f}, .eulerAngles = {18.0f, 0.0f, 0.0f}};
const CameraSetup kSelectZoomCamera{.position = {0.0f, 1.7f, -1.6f}, .eulerAngles = {32.0f, 0.0f, 0.0f}};
// From 2.44 up at a pitch of 72 degrees, the view meets the tray's height about 0.55 further along
// z, which is almost exactly the tray's centre.
const CameraSetup kCarvingCamera{.position = {0.0f, 2.44f, -0.54f}, .eulerAngles = {72.0f, 0.0f, 0.0f}, .cameraPosSpeed = 4.0f, .cameraRotSpeed = 4.0f};
// Level with kFloatingPosition, both at 2.1, so the floating shape is seen straight ahead without
// pitch.
const CameraSetup kBeforeClearCamera{.position = {0.3f, 2.1f, -3.6f}, .eulerAngles = {0.0f, 0.0f, 0.0f}, .cameraPosSpeed = 3.0f};
// The yaw of 22 degrees aims between the player, at about 11 degrees from here, and the devil, at
// about 32.
const CameraSetup kBeforeFailCamera{.position = {-0.35f, 1.55f, -2.7f}, .eulerAngles = {10.0f, 22.0f, 0.0f}, .cameraPosSpeed = 3.5f, .cameraRotSpeed = 3.5f};
const CameraSetup kTapToStartCamera{.position = {0.0f, 2.4f, -3.4f}, .eulerAngles = {20.0f, 0.0f, 0.0f}};
// Same place and angles as kBeforeClearCamera, so the view holds still when the clear screen takes
// over. Change the two together.
const CameraSetup kLevelClearCamera{.position = {0.3f, 2.1f, -3.6f}, .eulerAngles = {0.0f, 0.0f, 0.0f}};
const CameraSetup kFailCamera{.position = {-0.45f, 1.45f, -2.9f}, .eulerAngles = {8.0f, 22.0f, 0.0f}};

// A namespace-scope object, so it is constructed during static initialisation and holds the
// builder's address without calling it.
const StageCatalog::Registration kRegistration{marudo::StageName::Dalgona, &BuildDalgonaStage};

}  // namespace

// Fills in only the materials the stage manager lacks, so ones already set there are kept and
// repeated calls share the same materials. The manager is changed by this call.
marudo::DalgonaBakeSettings DalgonaBakeSettingsFor(marudo::StageManager& stages) {
  if (!stages.mat_dalgonaPiece_Inside) stages.mat_dalgonaPiece_Inside = MakeStandardMaterial("mat_dalgonaPiece_Inside", kCandyInside);
  if (!stages.mat_dalgonaPiece_Outside) stages.mat_dalgonaPiece_Outside = MakeStandardMaterial("mat_dalgonaPiece_Outside", kCandyOutside);
  if (!stages.mat_dalgonaPiece_Line) stages.mat_dalgonaPiece_Line = MakeStandardMaterial("mat_dalgonaPiece_Line", kCandyLine);
  return {.mat_dalgonaPiece_Inside = stages.mat_dalgonaPiece_Inside,
          .mat_dalgonaPiece_Outside = stages.mat_dalgonaPiece_Outside,
          .mat_dalgonaPiece_Line = stages.mat_dalgonaPiece_Line,
          .dalgonaPieceLayerMask = engine::LayerMask::GetMask({"DalgonaPiece"})};
}

// The settings are captured by copy because the prefab can outlive the reference passed in.
engine::Prefab DalgonaStageTemplate(const marudo::DalgonaBakeSettings& settings) {
  return engine::Prefab("Stage_Dalgona", [settings](engine::GameObject& root) { BuildStage(root, settings); });
}

// Builds the panel under the canvas: the children come first, then they are hidden, then the step
// plans refer to them, and registration comes last.
engine::GameObject& BuildDalgonaManualPanel(engine::Transform& canvas) {
  engine::Scene& scene = canvas.gameObject().scene();
  engine::RectTransform& panelRect = ui::MakeStretchedRect(scene, "ManualPanel_Dalgona", canvas);
  engine::GameObject& panelObject = panelRect.gameObject();
  // Has no sprite and zero alpha, so the panel's background stays invisible.
  ui::AddImage(panelObject, nullptr, Color(1.0f, 1.0f, 1.0f, 0.0f));
  auto& panel = panelObject.AddComponent<marudo::ManualPanel_Dalgona>();
  panel.dalgonaSelectBtnTemplate = SelectButtonTemplate();

  // Wide enough for two buttons of 330 side by side (660) but not three (990), which suits the
  // four shapes as two rows of two.
  engine::RectTransform& buttons = ui::MakeRect(scene, "DalgonaBtns", panelObject.transform(), {.position = {0.0f, -80.0f}, .size = {900.0f, 1000.0f}});
  panel.dalgonaBtnsParent = buttons.transform();
  engine::Text& title = ui::MakeLocalizedLabel(scene, "ChooseTitle", panelObject.transform(), {.anchor = {0.5f, 0.5f}, .position = {0.0f, 620.0f}, .size = {1000.0f, 140.0f}},
                                               "CHOOSE_A_SHAPE", 96, Color(1.0f, 1.0f, 1.0f, 1.0f));
  engine::Text& hint = ui::MakeLocalizedLabel(scene, "CarveHint", panelObject.transform(), {.anchor = {0.5f, 1.0f}, .position = {0.0f, -330.0f}, .size = {1100.0f, 120.0f}},
                                              "HINT_DRAG_THE_NEEDLE", 64, Color(1.0f, 1.0f, 1.0f, 1.0f));
  const engine::Ref<engine::GameObject> buttonsObject(&buttons.gameObject());
  const engine::Ref<engine::GameObject> titleObject(&title.gameObject());
  const engine::Ref<engine::GameObject> hintObject(&hint.gameObject());
  // The step objects start hidden, so none of them shows before a step asks for it.
  buttons.gameObject().SetActive(false);
  title.gameObject().SetActive(false);
  hint.gameObject().SetActive(false);
  // Lists what each step shows. Steps with nothing of their own still get an entry with an empty
  // list.
  panel.uiPlans = {
      {.stepName_Dalgona = StepName_Dalgona::SelectUI, .sceneObjects = {buttonsObject, titleObject}},
      {.stepName_Dalgona = StepName_Dalgona::SelectZoom, .sceneObjects = {}},
      {.stepName_Dalgona = StepName_Dalgona::DalgonaCarving, .sceneObjects = {hintObject}},
      {.stepName_Dalgona = StepName_Dalgona::BeforeClear, .sceneObjects = {}},
      {.stepName_Dalgona = StepName_Dalgona::BeforeFail, .sceneObjects = {}},
  };
  // Takes no arguments and works from what the panel already holds, so it has to follow the
  // filling of uiPlans.
  panel.RegisterAllSceneObjects();
  return panelObject;
}

// Creates the materials, panel and cameras straight away, while the scenery is left to the
// template's builder.
marudo::StagePlan BuildDalgonaStage(StageContentContext& context) {
  const marudo::DalgonaBakeSettings settings = DalgonaBakeSettingsFor(context.stageManager());
  engine::GameObject& panel = BuildDalgonaManualPanel(context.stagePanelParent());
  // The cameras are added in the order the steps have in the panel's uiPlans; keep the two lists
  // in step.
  for (const CameraSetup* camera : {&kSelectUICamera, &kSelectZoomCamera, &kCarvingCamera, &kBeforeClearCamera, &kBeforeFailCamera}) {
    context.AddCameraPlan(marudo::SceneName::InGame_Dalgona, *camera);
  }
  // The returned index goes into the stage plan, which is how the plan finds these three cameras.
  const int cameraIndex = context.AddStageCameras(kTapToStartCamera, kLevelClearCamera, kFailCamera);

  const RoundStagePlanSettings planSettings{
      .stageName = marudo::StageName::Dalgona,
      .sceneName = marudo::SceneName::InGame_Dalgona,
      .uniqueStr = kDalgonaUniqueStr,
      .gaugeFill = Color(0.95f, 0.66f, 0.25f, 1.0f),
      .startByMouseButtonDown = false,
  };
  return MakeRoundStagePlan(planSettings, DalgonaStageTemplate(settings), panel, cameraIndex);
}

}  // namespace content
