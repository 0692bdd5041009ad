/*
 * Builds the scene of the marbles round: the courtyard with the player and the rival, the screen
 * panel, the cameras and the plan tying them together. The registration hands BuildOddOrEvenStage
 * to the catalog; that function builds the panel, adds the step cameras, then the three scene
 * cameras, and passes panel and camera index to OddOrEvenStagePlan. The world half comes from
 * BuildStage, wrapped in a prefab, which wires player, rival and hand material into the round
 * component. Both halves draw on kMarbleColors, so the counter on screen matches the marbles in
 * the hand.
 */
#include "content/rounds/odd_or_even/odd_or_even_stage.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "content/content_meshes.h"
#include "content/contestants/contestant_templates.h"
#include "content/round_stage_plan.h"
#include "content/stage_catalog.h"
#include "content/ui/ui_elements.h"
#include "content/ui/ui_sprites.h"
#include "engine/core/mathf.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_primitives.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/contestants/enemy.h"
#include "game/contestants/human.h"
#include "game/contestants/participant.h"
#include "game/rounds/odd_or_even/manual_panel_odd_or_even.h"
#include "game/rounds/odd_or_even/marble.h"
#include "game/rounds/odd_or_even/marble_displayer.h"
#include "game/rounds/odd_or_even/marble_displayer_fragment.h"
#include "game/rounds/odd_or_even/odd_or_even_btn.h"
#include "game/rounds/odd_or_even/odd_or_even_round.h"
#include "game/rounds/odd_or_even/progress_bar_odd_or_even.h"

namespace content {
namespace {

using engine::Color;
using engine::MeshPrimitives;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using ui::Place;

// The marbles' looks: bright glass colours that read against the glove and the mat.
const Color kMarbleColors[] = {{0.15f, 0.55f, 1.0f, 1.0f}, {1.0f, 0.3f, 0.25f, 1.0f}, {0.3f, 0.9f, 0.35f, 1.0f},
                               {1.0f, 0.85f, 0.2f, 1.0f},  {0.75f, 0.35f, 1.0f, 1.0f}, {1.0f, 0.55f, 0.1f, 1.0f}};
constexpr int kMarbleColorCount = static_cast<int>(std::size(kMarbleColors));

// Marble radius in the hand, at the body's own scale (the hand's palm is 0.1 across).
constexpr float kHeldMarbleRadius = 0.014f;
// Where the held marbles sit, from the right-hand anchor: under the palm (its -z side), behind
// the knuckles, where the fingers close over them. Two rows of three.
const Vector3 kHeldMarbles[] = {{-0.024f, -0.05f, -0.04f}, {0.0f, -0.05f, -0.04f}, {0.024f, -0.05f, -0.04f},
                                {-0.024f, -0.02f, -0.04f}, {0.0f, -0.02f, -0.04f}, {0.024f, -0.02f, -0.04f}};
// BuildHeldMarbles indexes the positions up to kOddOrEvenMarbleCount, so raising the count without
// adding a position stops the build here instead of reading past the array.
static_assert(std::size(kHeldMarbles) == kOddOrEvenMarbleCount);

// The courtyard: packed earth, a woven mat under the two, walls on three sides, two lamps.
constexpr float kGroundSize = 40.0f;
constexpr float kMatRadius = 2.4f;
constexpr float kWallDistance = 7.0f;
constexpr float kWallHeight = 3.2f;

engine::GameObject& Child(engine::GameObject& parent, const std::string& name, const Vector3& localPosition = Vector3::zero) {
  engine::GameObject& child = parent.scene().CreateObject(name, &parent.transform());
  child.transform().SetLocalPosition(localPosition);
  return child;
}

// The materials are made once, on the first call, and shared by all marbles of the same colour, so
// a change to one shows on all of them. Indices past the palette wrap round, 7 giving colour 1.
// The index must not be negative, as its remainder would turn into a huge subscript.
std::shared_ptr<engine::Material> MarbleMaterial(int index) {
  static const std::vector<std::shared_ptr<engine::Material>> materials = [] {
    std::vector<std::shared_ptr<engine::Material>> made;
    for (int i = 0; i < kMarbleColorCount; ++i) {
      auto material = MakeStandardMaterial("Marble " + std::to_string(i), kMarbleColors[i]);
      material->SetFloat("_Glossiness", 0.9f);
      made.push_back(std::move(material));
    }
    return made;
  }();
  return materials[static_cast<std::size_t>(index % kMarbleColorCount)];
}

// A marble: a glossy ball with a white swirl band, so it reads as glass at a glance.
engine::GameObject& MakeMarble(engine::GameObject& parent, const std::string& name, const Vector3& at, float radius, int colorIndex) {
  static const auto swirl = MakeStandardMaterial("MarbleSwirl", Color(1.0f, 1.0f, 1.0f, 1.0f));
  engine::GameObject& marble = Child(parent, name, at);
  AddMesh(marble, MeshPrimitives::Sphere(radius, 14), MarbleMaterial(colorIndex), false);
  engine::GameObject& band = Child(marble, "Swirl");
  // The tilt grows by 20 degrees per colour index, 25 for index 0 and 65 for index 2, so marbles
  // lying side by side don't show the same stripe.
  band.transform().SetLocalRotation(Quaternion::Euler(25.0f + 20.0f * static_cast<float>(colorIndex), 0.0f, 35.0f));
  // The band is a second ball squashed to 28% height and made 2% wider. Just its outermost edge
  // comes through the marble's surface, which leaves a thin stripe; at a width below 1.0 the
  // marble would swallow it.
  band.transform().SetLocalScale({1.02f, 0.28f, 1.02f});
  AddMesh(band, MeshPrimitives::Sphere(radius, 12), swirl, false);
  return marble;
}

// Returns null when the body has no Human, when the Human has no plan for the slot, or when the
// plan names no anchor, so callers need a fallback.
engine::Transform* AnchorOf(engine::GameObject& body, marudo::SkinTypeName slot) {
  marudo::Human* human = body.GetComponent<marudo::Human>();
  const marudo::HumanEquipPlan* plan = human != nullptr ? human->GetHumanEquipPlan(slot) : nullptr;
  return plan != nullptr ? plan->equipTr.get() : nullptr;
}

// The marbles ride on the rival's right-hand anchor, so they move with the hand and its skin
// object (equipped at set-up) closes over them.
void BuildHeldMarbles(engine::GameObject& rival) {
  // Without a right-hand anchor the marbles hang from the rival's root instead: they still exist
  // for the round, but their offsets then count from the body's origin and not from the palm.
  engine::Transform* anchor = AnchorOf(rival, marudo::SkinTypeName::RightHand);
  engine::GameObject& held = rival.scene().CreateObject("HeldMarbles", anchor != nullptr ? anchor : &rival.transform());
  for (int i = 0; i < kOddOrEvenMarbleCount; ++i) {
    engine::GameObject& marble = MakeMarble(held, "Marble " + std::to_string(i), kHeldMarbles[i], kHeldMarbleRadius, i);
    marble.AddComponent<marudo::Marble>();
  }
}

// The player's winnings so far, in a low wooden bowl at its feet (decoration: no Marble).
void BuildBowl(engine::GameObject& root, const Vector3& at) {
  engine::GameObject& bowl = Child(root, "MarbleBowl", at);
  AddMesh(bowl, MeshPrimitives::Cylinder(0.32f, 0.16f, 24), MakeStandardMaterial("BowlWood", Color(0.45f, 0.27f, 0.13f, 1.0f)));
  engine::GameObject& rim = Child(bowl, "Rim", {0.0f, 0.08f, 0.0f});
  AddMesh(rim, MeshPrimitives::Cylinder(0.27f, 0.01f, 24), MakeStandardMaterial("BowlInside", Color(0.28f, 0.16f, 0.08f, 1.0f)), false);
  // The first marble lies in the middle and the other six go round it, 0.9 radians apart at radius
  // 0.15. Neighbours are then about 0.13 apart, just more than a marble's diameter of 0.12, so
  // they don't cut into each other.
  for (int i = 0; i < 7; ++i) {
    const float angle = static_cast<float>(i) * 0.9f;
    const float r = i == 0 ? 0.0f : 0.15f;
    // Centred at 0.11 with radius 0.06, a marble reaches down to 0.05, below the bowl's top face
    // at 0.08, so it looks sunk in.
    MakeMarble(bowl, "BowlMarble", {r * std::cos(angle), 0.11f, r * std::sin(angle)}, 0.06f, i + 2);
  }
}

void BuildCourtyard(engine::GameObject& root) {
  engine::GameObject& ground = Child(root, "Ground");
  AddMesh(ground, MeshPrimitives::Plane(kGroundSize, kGroundSize, 1), MakeStandardMaterial("Earth", Color(0.5f, 0.4f, 0.3f, 1.0f)));
  auto& collider = ground.AddComponent<engine::BoxCollider>();
  // The collider is one unit thick and its centre is lowered by half of that, so its top lies at y
  // = 0, level with the visible ground.
  collider.SetSize({kGroundSize, 1.0f, kGroundSize});
  collider.SetCenter({0.0f, -0.5f, 0.0f});

  // The mat: a woven disc with two coloured rings and a chalk circle the marbles are played in.
  engine::GameObject& mat = Child(root, "Mat", {0.0f, 0.015f, 0.0f});
  AddMesh(mat, MeshPrimitives::Cylinder(kMatRadius, 0.03f, 48), MakeStandardMaterial("Mat", Color(0.85f, 0.72f, 0.45f, 1.0f)), false);
  const Color ringColors[] = {{0.75f, 0.2f, 0.3f, 1.0f}, {0.2f, 0.45f, 0.7f, 1.0f}};
  for (int i = 0; i < 2; ++i) {
    // Measured from the mat's centre, its top face is at 0.015, so the discs start at 0.017 and
    // each later one lies a little higher; faces at one height would flicker.
    engine::GameObject& ring = Child(mat, "MatRing", {0.0f, 0.017f + 0.001f * static_cast<float>(i), 0.0f});
    // These are full discs, not rings. Radii of 2.16 and 1.97, then 1.78 for the inner disc, leave
    // a band of about 0.19 showing of each coloured one.
    AddMesh(ring, MeshPrimitives::Cylinder(kMatRadius * (0.9f - 0.08f * static_cast<float>(i)), 0.001f, 48),
            MakeStandardMaterial("MatRing", ringColors[i]), false);
  }
  engine::GameObject& inner = Child(mat, "MatInner", {0.0f, 0.02f, 0.0f});
  AddMesh(inner, MeshPrimitives::Cylinder(kMatRadius * 0.74f, 0.001f, 48), MakeStandardMaterial("MatInner", Color(0.9f, 0.78f, 0.5f, 1.0f)), false);

  // Walls behind the rival and at the sides, in the faded pink of the game's halls.
  const Color wallColor(0.93f, 0.62f, 0.68f, 1.0f);
  const Color trimColor(0.3f, 0.55f, 0.55f, 1.0f);
  struct Wall {
    Vector3 at;
    Vector3 size;
  };
  // The side towards -z, behind the player, has no wall, because the cameras for the start and the
  // fail look in from there.
  for (const Wall& wall : {Wall{{0.0f, kWallHeight * 0.5f, kWallDistance}, {2.0f * kWallDistance, kWallHeight, 0.4f}},
                           Wall{{-kWallDistance, kWallHeight * 0.5f, 0.0f}, {0.4f, kWallHeight, 2.0f * kWallDistance}},
                           Wall{{kWallDistance, kWallHeight * 0.5f, 0.0f}, {0.4f, kWallHeight, 2.0f * kWallDistance}}}) {
    engine::GameObject& object = Child(root, "Wall", wall.at);
    AddMesh(object, MeshPrimitives::Box(wall.size), MakeStandardMaterial("Wall", wallColor));
    // In the wall's own space the foot is at -1.6, so a trim 0.5 high centred at -1.35 stands
    // exactly on the ground.
    engine::GameObject& trim = Child(object, "Trim", {0.0f, -kWallHeight * 0.5f + 0.25f, 0.0f});
    AddMesh(trim, MeshPrimitives::Box({wall.size.x + 0.02f, 0.5f, wall.size.z + 0.02f}), MakeStandardMaterial("WallTrim", trimColor), false);
  }

  // Two lamps at the back corners of the mat: a post and a warm globe.
  for (float side : {-1.0f, 1.0f}) {
    engine::GameObject& lamp = Child(root, "Lamp", {side * 3.2f, 0.0f, 3.4f});
    engine::GameObject& post = Child(lamp, "Post", {0.0f, 1.1f, 0.0f});
    AddMesh(post, MeshPrimitives::Cylinder(0.05f, 2.2f, 12), MakeStandardMaterial("LampPost", Color(0.15f, 0.15f, 0.17f, 1.0f)));
    engine::GameObject& globe = Child(lamp, "Globe", {0.0f, 2.35f, 0.0f});
    // Unlit, so the globe keeps its full colour whatever the scene's lighting. Its lower edge at
    // 2.15 overlaps the post's top at 2.2, so no gap shows.
    AddMesh(globe, MeshPrimitives::Sphere(0.2f, 16), MakeMaterial("Unlit", "LampGlobe", Color(1.0f, 0.9f, 0.6f, 1.0f)), false);
  }

  // A few marbles left on the mat from earlier games.
  const Vector3 loose[] = {{1.3f, 0.07f, -0.2f}, {-1.5f, 0.07f, 0.4f}, {1.0f, 0.07f, 0.9f}, {-0.9f, 0.07f, -0.5f}};
  int colour = 0;
  for (const Vector3& at : loose) MakeMarble(root, "LooseMarble", at, 0.045f, colour++);
}

// The prefab's build function, run on the stage's root object. Each body has to be complete before
// the round takes its component from it, and the rival needs its hand anchor before the marbles
// can be attached.
void BuildStage(engine::GameObject& root) {
  auto& round = root.AddComponent<marudo::OddOrEvenRound>();
  round.transparentHandMat = TransparentHandMaterial();
  round.initialPlayerMarbleCount = kOddOrEvenInitialMarbles;

  BuildCourtyard(root);

  engine::GameObject& player = Child(root, "Player", {0.0f, 0.0f, -kOddOrEvenPlayerZ});
  BuildParticipant(player);
  round.player = player.GetComponent<marudo::Participant>();

  engine::GameObject& rival = Child(root, "Rival", {0.0f, 0.0f, kOddOrEvenRivalZ});
  BuildDevil(rival);
  rival.transform().SetLocalRotation(Quaternion::Euler(0.0f, 180.0f, 0.0f));
  // The scale also applies to what hangs below the rival, so the held marbles, sized for an
  // unscaled body, grow with the hand: a radius of 0.014 becomes about 0.019.
  rival.transform().SetLocalScale(Vector3::one * kOddOrEvenRivalScale);
  round.rival = rival.GetComponent<marudo::Enemy>();
  BuildHeldMarbles(rival);

  BuildBowl(root, {-0.75f, 0.08f, -kOddOrEvenPlayerZ - 0.1f});
}

// --- The panel

const Color kPanelInk(1.0f, 1.0f, 1.0f, 1.0f);
const Color kOddColor(0.95f, 0.45f, 0.2f, 1.0f);
const Color kEvenColor(0.2f, 0.55f, 0.95f, 1.0f);

engine::RectTransform& PanelRect(engine::GameObject& parent, const std::string& name, const Place& place) {
  return ui::MakeRect(parent.scene(), name, parent.transform(), place);
}

// The counter: ten round slots along the top, each filling with a marble.
marudo::MarbleDisplayer& BuildCounter(engine::GameObject& panel) {
  engine::RectTransform& row = PanelRect(panel, "MarbleDisplayer", {.anchor = {0.5f, 1.0f}, .position = {0, -420}, .size = {1000, 120}});
  ui::AddImage(row.gameObject(), ui::RoundedRectSprite(), Color(0.0f, 0.0f, 0.0f, 0.35f));
  auto& displayer = row.gameObject().AddComponent<marudo::MarbleDisplayer>();
  displayer.roh = 430;
  for (int i = 0; i < kOddOrEvenCounterSlots; ++i) {
    engine::RectTransform& slot = PanelRect(row.gameObject(), "Slot " + std::to_string(i), {.size = {86, 86}});
    auto& fragment = slot.gameObject().AddComponent<marudo::MarbleDisplayerFragment>();
    fragment.background = ui::AddImage(slot.gameObject(), ui::CircleSprite(), Color(1.0f, 1.0f, 1.0f, 0.25f));
    engine::RectTransform& fill = PanelRect(slot.gameObject(), "Fill", {.size = {72, 72}});
    // The same palette as the marbles in the hand: slots 0 to 5 go through the six colours and
    // slots 6 to 9 start again with the first four.
    fragment.fillImg = ui::AddImage(fill.gameObject(), ui::CircleSprite(), kMarbleColors[i % kMarbleColorCount]);
    // The glint that makes a flat disc read as a glass ball.
    engine::RectTransform& glint = PanelRect(fill.gameObject(), "Glint", {.position = {-14, 14}, .size = {22, 22}});
    ui::AddImage(glint.gameObject(), ui::CircleSprite(), Color(1.0f, 1.0f, 1.0f, 0.8f));
  }
  displayer.ArrangeAuto();
  return displayer;
}

// The tip bar under the counter: a tinted strip with a picture of what to do.
engine::GameObject& BuildTipBar(engine::GameObject& panel) {
  engine::RectTransform& rect = PanelRect(panel, "ProgressBar_OddOrEven", {.anchor = {0.5f, 1.0f}, .position = {0, -560}, .size = {420, 110}});
  auto& bar = rect.gameObject().AddComponent<marudo::ProgressBar_OddOrEven>();
  bar.background = ui::AddImage(rect.gameObject(), ui::RoundedRectSprite(), Color(0.0f, 0.0f, 0.0f, 0.35f));
  engine::RectTransform& fill = PanelRect(rect.gameObject(), "Fill", {.size = {400, 90}});
  bar.fillRect = ui::AddImage(fill.gameObject(), ui::RoundedRectSprite(), Color::white);
  engine::RectTransform& tip = PanelRect(rect.gameObject(), "TutorialImg", {.size = {80, 80}});
  bar.tutorialImg = ui::AddImage(tip.gameObject(), ui::HandIcon(), Color::white);
  // One entry per state of the bar, pairing a tint with a picture. The green and red repeat the
  // panel's correctColor and wrongColor, so change them together.
  bar.progressBar_OddOrEvenPlans = {
      {.typeName = marudo::ProgressBarTypeName::PleaseSelect, .fillRectColor = Color(0.98f, 0.75f, 0.2f, 0.9f), .tutorialSprite = ui::HandIcon()},
      {.typeName = marudo::ProgressBarTypeName::Correct, .fillRectColor = Color(0.2f, 0.75f, 0.35f, 0.9f), .tutorialSprite = ui::CoinIcon()},
      {.typeName = marudo::ProgressBarTypeName::Wrong, .fillRectColor = Color(0.85f, 0.2f, 0.2f, 0.9f), .tutorialSprite = ui::CrossIcon()},
  };
  rect.gameObject().SetActive(false);
  return rect.gameObject();
}

engine::GameObject& AnswerButton(engine::GameObject& panel, marudo::ManualPanel_OddOrEven& owner, bool isOdd) {
  const float x = isOdd ? -290.0f : 290.0f;
  engine::Button& button = ui::MakeButton(
      panel.scene(), isOdd ? "OddBtn" : "EvenBtn", panel.transform(),
      {.anchor = {0.5f, 0.0f}, .position = {x, 640}, .size = {500, 230}},
      {.color = isOdd ? kOddColor : kEvenColor, .captionKey = isOdd ? "ODD" : "EVEN", .fontSize = 110},
      [panel = engine::Ref<marudo::ManualPanel_OddOrEven>(owner), isOdd] {
        // The button keeps a Ref to the panel, not a plain reference, and tests it first, so a
        // click does nothing once the panel is gone.
        if (panel) panel->OnClickedOddOrEvenBtn(isOdd);
      });
  button.gameObject().AddComponent<marudo::OddOrEvenBtn>().isOdd = isOdd;
  return button.gameObject();
}

// The verdict banner of one answer, in the panel's colour for it.
engine::GameObject& Banner(engine::GameObject& panel, const std::string& name, std::string_view captionKey, const Color& color) {
  engine::RectTransform& rect = PanelRect(panel, name, {.anchor = {0.5f, 0.5f}, .position = {0, 620}, .size = {820, 200}});
  ui::AddImage(rect.gameObject(), ui::RoundedRectSprite(), color);
  ui::MakeLocalizedLabel(panel.scene(), "Label", rect, {.size = {800, 200}}, captionKey, 110, kPanelInk);
  ui::AddPopAnim(rect.gameObject());
  return rect.gameObject();
}

// Over the player's shoulder at the two of them; the hand and the devil's face close up while
// the player answers; lower, under the opened hand, for the verdict; from the side for the fall.
const CameraSetup kBeforeCamera{.position = {0.8f, 1.95f, -2.9f}, .eulerAngles = {14.0f, -16.0f, 0.0f}};
const CameraSetup kSelectCamera{.position = {0.05f, 1.3f, -0.7f}, .eulerAngles = {8.0f, -13.0f, 0.0f}};
const CameraSetup kCorrectCamera{.position = {-0.02f, 1.17f, -0.6f}, .eulerAngles = {5.0f, -14.0f, 0.0f}};
// Equal to the camera for a right answer, but kept as an entry of its own because each step has
// its own camera index.
const CameraSetup kWrongCamera{.position = {-0.02f, 1.17f, -0.6f}, .eulerAngles = {5.0f, -14.0f, 0.0f}};
const CameraSetup kBeforeClearCamera{.position = {1.6f, 1.8f, -3.6f}, .eulerAngles = {8.0f, -24.0f, 0.0f}};
const CameraSetup kTapToStartCamera{.position = {0.0f, 2.6f, -4.6f}, .eulerAngles = {15.0f, 0.0f, 0.0f}};
// Cleared: from the rival's side, at the dancing player.
const CameraSetup kLevelClearCamera{.position = {1.3f, 1.45f, 0.3f}, .eulerAngles = {8.0f, -137.0f, 0.0f}};
const CameraSetup kFailCamera{.position = {0.0f, 2.6f, -4.6f}, .eulerAngles = {15.0f, 0.0f, 0.0f}};

// Ties the stage name to its builder in the catalog. Nothing else here refers to it; its
// construction does the work, so it must not be removed as unused.
const StageCatalog::Registration kRegistration{marudo::StageName::OddOrEven, &BuildOddOrEvenStage};

}  // namespace

// Made on the first call and shared afterwards, so a change to the returned material shows
// wherever it is used. The low alpha of 0.18 lets the marbles show through the hand.
const std::shared_ptr<engine::Material>& TransparentHandMaterial() {
  static const std::shared_ptr<engine::Material> material = [] {
    auto made = MakeMaterial("Glass", "TransparentHand", Color(1.0f, 0.55f, 0.55f, 0.18f));
    made->SetColor("_DarkColor", Color(0.45f, 0.08f, 0.1f, 0.5f));
    return made;
  }();
  return material;
}

// The prefab is created on the first call rather than at program start, so it doesn't depend on
// the order in which other files' globals are set up.
const engine::Prefab& OddOrEvenStageTemplate() {
  static const engine::Prefab prefab("Stage_OddOrEven", BuildStage);
  return prefab;
}

engine::GameObject& BuildOddOrEvenManualPanel(engine::Transform& canvas) {
  engine::Scene& scene = canvas.gameObject().scene();
  engine::RectTransform& panelRect = ui::MakeStretchedRect(scene, "ManualPanel_OddOrEven", canvas);
  engine::GameObject& panelObject = panelRect.gameObject();
  ui::AddImage(panelObject, nullptr, Color(1.0f, 1.0f, 1.0f, 0.0f));
  auto& panel = panelObject.AddComponent<marudo::ManualPanel_OddOrEven>();
  // These have to be set before the banners are built, because the calls to Banner below read
  // correctColor and wrongColor from the panel.
  panel.correctColor = Color(0.2f, 0.75f, 0.35f, 0.9f);
  panel.wrongColor = Color(0.85f, 0.2f, 0.2f, 0.9f);
  panel.normalColor = Color(0.0f, 0.0f, 0.0f, 0.4f);

  marudo::MarbleDisplayer& counter = BuildCounter(panelObject);
  panel.marbleDisplayer = counter;
  engine::Text& prompt = ui::MakeLocalizedLabel(scene, "Prompt", panelObject.transform(),
                                                {.anchor = {0.5f, 0.0f}, .position = {0, 900}, .size = {1100, 150}}, "ODD_OR_EVEN", 96);
  ui::AddPopAnim(prompt.gameObject());
  engine::GameObject& tipBar = BuildTipBar(panelObject);
  engine::GameObject& odd = AnswerButton(panelObject, panel, true);
  engine::GameObject& even = AnswerButton(panelObject, panel, false);
  engine::GameObject& correct = Banner(panelObject, "CorrectBanner", "RIGHT", panel.correctColor);
  engine::GameObject& wrong = Banner(panelObject, "WrongBanner", "WRONG", panel.wrongColor);

  using engine::Ref;
  const Ref<engine::GameObject> counterObject(&counter.gameObject());
  const Ref<engine::GameObject> promptObject(&prompt.gameObject());
  const Ref<engine::GameObject> tipObject(&tipBar);
  const Ref<engine::GameObject> oddObject(&odd);
  const Ref<engine::GameObject> evenObject(&even);
  const Ref<engine::GameObject> correctObject(&correct);
  const Ref<engine::GameObject> wrongObject(&wrong);
  // Hidden until the round's first step; the others hide themselves with their pop animation.
  counter.gameObject().SetActive(false);
  using Step = marudo::StepName_OddOrEven;
  // The counter is listed in all five steps, so it belongs to the whole round, while prompt, tip
  // bar and buttons belong to the answering step alone. The steps stand in the same order as the
  // cameras in BuildOddOrEvenStage.
  panel.uiPlans = {
      {.stepName = Step::SelectOddOrEvenBefore, .sceneObjects = {counterObject}},
      {.stepName = Step::SelectOddOrEven, .sceneObjects = {counterObject, tipObject, promptObject, oddObject, evenObject}},
      {.stepName = Step::ComfirmResult_Correct, .sceneObjects = {counterObject, correctObject}},
      {.stepName = Step::ComfirmResult_Wrong, .sceneObjects = {counterObject, wrongObject}},
      {.stepName = Step::BeforeClear, .sceneObjects = {counterObject}},
  };
  // Called after the plans are filled, because before that they hold no objects to register.
  panel.RegisterAllSceneObjects();
  return panelObject;
}

marudo::StagePlan OddOrEvenStagePlan(engine::GameObject& manualPanel, int cameraIndexToUse) {
  // The round is played on buttons: it starts once the first touch is let go.
  const RoundStagePlanSettings planSettings{
      .stageName = marudo::StageName::OddOrEven,
      .sceneName = marudo::SceneName::InGame_OddOrEven,
      .uniqueStr = kOddOrEvenUniqueStr,
      .gaugeFill = Color(0.98f, 0.75f, 0.2f, 1.0f),
      .startByMouseButtonDown = false,
  };
  return MakeRoundStagePlan(planSettings, OddOrEvenStageTemplate(), manualPanel, cameraIndexToUse);
}

marudo::StagePlan BuildOddOrEvenStage(StageContentContext& context) {
  engine::GameObject& panel = BuildOddOrEvenManualPanel(context.stagePanelParent());
  // The order fixes the camera indices: before is 0, select 1, right 2, wrong 3 and before-clear
  // 4. Inserting or swapping an entry would give later steps the wrong view.
  for (const CameraSetup& step : {kBeforeCamera, kSelectCamera, kCorrectCamera, kWrongCamera, kBeforeClearCamera}) {
    context.AddCameraPlan(marudo::SceneName::InGame_OddOrEven, step);
  }
  // One index comes back for the three cameras together, and the plan needs it, so they must be
  // added before the plan is made.
  const int cameraIndex = context.AddStageCameras(kTapToStartCamera, kLevelClearCamera, kFailCamera);
  return OddOrEvenStagePlan(panel, cameraIndex);
}

}  // namespace content
