/*
 * Builds the red-light-green-light stage: the field with its doll and devils, the soccer ball
 * template, the tutorial panel and the stage plan. A static registration hands BuildMugungwhaStage
 * to the catalog; when called, it creates the panel, adds the cameras, and passes the panel and a
 * camera index on to the plan. The arena is wrapped in a Prefab whose builder, BuildStage, fills
 * the references that MugungwhaRound needs as it creates the objects. Prefabs and drawn sprites
 * live in function-local statics, so they are made on first use and then shared. Bodies must be
 * built before their Enemy component or head anchor is looked up.
 */
#include "content/rounds/mugungwha/mugungwha_stage.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/content_meshes.h"
#include "content/contestants/contestant_templates.h"
#include "content/contestants/human_body.h"
#include "content/round_stage_plan.h"
#include "content/stage_catalog.h"
#include "content/ui/ui_elements.h"
#include "engine/core/debug.h"
#include "engine/core/mathf.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "engine/render/text/text_mesh.h"
#include "engine/render/texture2d.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/contestants/enemy.h"
#include "game/contestants/human.h"
#include "game/rounds/common/soccer_ball.h"
#include "game/rounds/mugungwha/detector.h"
#include "game/rounds/mugungwha/light_txt_progress.h"
#include "game/rounds/mugungwha/manual_panel_mugung_wha.h"
#include "game/rounds/mugungwha/mugungwha_round.h"
#include "game/rounds/mugungwha/red_light.h"
#include "game/rounds/mugungwha/timer_text_placement.h"
#include "game/ui/widgets/simple_gauge_bar.h"

namespace content {
namespace {

using engine::Color;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

// Used both to declare the shader and to create the cone's material, so the two names cannot drift
// apart.
constexpr const char* kConeShader = "Cone";

// The field: a strip of sand from behind the crowd to beyond the doll.
constexpr float kGroundWidth = 70.0f;
// With the front edge at 140 this gives a strip 185 long centred on z = 47.5; BuildStage derives
// the plane and its collider from the same two values.
constexpr float kGroundBackZ = -45.0f;
constexpr float kGroundFrontZ = 140.0f;
constexpr float kLineLength = 44.0f;
constexpr float kLineWidth = 0.4f;

// The doll stands beyond the end line facing away (+z); its head turns to the field.
constexpr float kDollZ = kMugungwhaEndLineZ + 18.0f;
// Applied to the whole doll, so everything under its head is sized in body units: the 0.21 face
// radius becomes 1.26 in the world if the anchors in between add no scale of their own.
constexpr float kDollScale = 6.0f;
constexpr float kFaceRadius = 0.21f;  // at body scale, over the body's own head
// The red light: a cone from the doll's face down the field, length and spread in world units.
constexpr float kConeLength = 95.0f;
// Radius at the far end of the beam. Over a length of 95 it gives a half-angle of atan(26 / 95),
// about 15 degrees; changing one value without the other widens or narrows the beam.
constexpr float kConeRadius = 26.0f;
// Downward dip of the beam: over 95 units its axis drops by 95 * sin(5°), about 8.3 units.
constexpr float kConeTiltDegrees = 5.0f;

// Devils standing by at the field's edges, facing the middle.
constexpr float kDevilX = 15.0f;
// One row per entry, with a devil on both sides of the field, so two entries make four devils.
constexpr float kDevilZs[] = {25.0f, 65.0f};
constexpr float kDevilScale = 1.6f;

// The 3D timer above the doll.
const Vector3 kTimerPosition(0.0f, 12.5f, kDollZ + 2.0f);

// Creates the object in the parent's own scene and sets its position relative to the parent. The
// scene owns the result; callers just hold a reference.
engine::GameObject& Child(engine::GameObject& parent, const std::string& name, const Vector3& localPosition = Vector3::zero) {
  engine::GameObject& child = parent.scene().CreateObject(name, &parent.transform());
  child.transform().SetLocalPosition(localPosition);
  return child;
}

void DeclareConeShader() {
  // The static's initialiser runs a single time however many dolls are built, so the shader is not
  // declared again.
  static const bool declared = [] {
    engine::Shader shader;
    shader.name = kConeShader;
    // Queued with the transparent geometry because the beam is meant to be seen through.
    shader.renderQueue = engine::RenderQueue::Transparent;
    shader.properties = {
        {"_Color", engine::ShaderPropertyType::Color, engine::Vector4(1.0f, 0.1f, 0.08f, 1.0f), 0.0f},
        {"_MainTex", engine::ShaderPropertyType::Texture, {}, 0.0f},
        {"_Alpha", engine::ShaderPropertyType::Range, {}, 0.0f},
        {"_Rotate", engine::ShaderPropertyType::Float, {}, 0.0f},
    };
    engine::Shader::Declare(std::move(shader));
    return true;
  }();
  (void)declared;
}

// A unit cone around the y axis: apex at the origin, the open base ring of radius 1 at y = -1.
std::shared_ptr<engine::Mesh> ConeMesh(int segments = 32) {
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<Color> colors;
  std::vector<int> triangles;
  // The side drops 1 while moving out 1, so the outward normal has equal radial and upward parts;
  // 1/√2 makes its length 1. The dot product with the side direction (sin, -1, cos) is slope -
  // slope = 0.
  const float slope = 1.0f / std::sqrt(2.0f);
  // Runs one step past the last segment: the closing pair repeats the first direction but has u =
  // 1 instead of 0, so the texture does not run backwards across the seam. With 32 segments this
  // makes 33 pairs, 66 vertices.
  for (int i = 0; i <= segments; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(segments);
    const float angle = u * 2.0f * engine::Mathf::PI;
    const Vector3 ring(std::sin(angle), -1.0f, std::cos(angle));
    const Vector3 normal = Vector3(std::sin(angle) * slope, slope, std::cos(angle) * slope);
    // The apex is stored again for every step, since each copy needs its own normal and u. Apexes
    // land on even indices and ring points on odd ones, which the triangle loop relies on.
    vertices.push_back(Vector3::zero);
    normals.push_back(normal);
    uv.push_back({u, 1.0f});
    colors.push_back(Color::white);
    vertices.push_back(ring);
    normals.push_back(normal);
    uv.push_back({u, 0.0f});
    colors.push_back(Color::white);
  }
  // One triangle per segment, as the sides meet in a point. Segment 0 uses vertices 0, 3 and 1;
  // the last one, 31, uses 62, 65 and 63, the final pair. The base stays open.
  for (int i = 0; i < segments; ++i) {
    const int apex = 2 * i;
    const int base = 2 * i + 1;
    const int nextBase = 2 * (i + 1) + 1;
    triangles.insert(triangles.end(), {apex, nextBase, base});
  }
  auto mesh = std::make_shared<engine::Mesh>("RedLightCone");
  mesh->SetVertices(std::move(vertices));
  mesh->SetNormals(std::move(normals));
  mesh->SetUVs(std::move(uv));
  mesh->SetColors(std::move(colors));
  mesh->SetTriangles(std::move(triangles));
  return mesh;
}

// A small picture drawn per pixel; the shape answers each pixel's colour from its centre in
// 0…1 coordinates.
std::shared_ptr<engine::Sprite> DrawSprite(const std::string& name, int width, int height,
                                           const std::function<Color(float, float)>& shape) {
  auto texture = std::make_shared<engine::Texture2D>(width, height, name);
  // Clamped so that sampling at one edge does not pick up colour from the opposite edge.
  texture->wrapMode = engine::TextureWrapMode::Clamp;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The half-pixel offset samples pixel centres: at width 4, u takes 0.125, 0.375, 0.625 and
      // 0.875, so shapes come out symmetrical and never see exactly 0 or 1.
      texture->SetPixel(x, y, shape((static_cast<float>(x) + 0.5f) / static_cast<float>(width),
                                    (static_cast<float>(y) + 0.5f) / static_cast<float>(height)));
    }
  }
  // Must follow the last SetPixel and come before the sprite is handed out, so that the finished
  // picture is what gets used.
  texture->Apply();
  return engine::Sprite::Create(texture, engine::Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)));
}

// A rounded banner with a lamp on its left: lit green for the song, red for the look.
std::shared_ptr<engine::Sprite> BannerSprite(const std::string& name, const Color& body, const Color& lamp) {
  constexpr int kWidth = 256;
  constexpr int kHeight = 64;
  // Scaling u by the aspect, 4 here, makes x and v share one unit, so circles stay round on the
  // wide banner.
  const float aspect = static_cast<float>(kWidth) / static_cast<float>(kHeight);
  return DrawSprite(name, kWidth, kHeight, [=](float u, float v) {
    const float x = u * aspect;  // in banner heights
    const float r = 0.5f;
    // Nearest point on the banner's centre line, clamped to 0.5…3.5. Measuring the distance from
    // there gives straight edges in the middle and half-circle ends: x = 0.1 and v = 0.1 clamp to
    // 0.5, lie 0.57 away and come out transparent.
    const float cx = x < r ? r : (x > aspect - r ? aspect - r : x);
    const float inside = std::hypot(x - cx, v - 0.5f);
    if (inside > r) return Color(0.0f, 0.0f, 0.0f, 0.0f);
    const float lampDistance = std::hypot(x - 0.5f, v - 0.5f);
    // The tests run from the inside out: the lamp up to 0.3, then a white ring up to 0.36.
    // Swapping them would paint the lamp white.
    if (lampDistance < 0.3f) return lamp;
    if (lampDistance < 0.36f) return Color(1.0f, 1.0f, 1.0f, 1.0f);
    // Three stripes that read as a light strip at a glance.
    const bool stripe = x > 1.1f && std::fmod(x, 0.5f) < 0.28f && std::fabs(v - 0.5f) < 0.16f;
    // Stripes repeat every half banner height: 1.5…1.78, 2.0…2.28 and so on up to 3.5…3.78, with
    // the first cut short to 1.1…1.28 to stay clear of the lamp. Elsewhere the outer 0.05, about 3
    // of the 64 pixels, becomes a white rim around the body colour.
    return stripe ? Color(1.0f, 1.0f, 1.0f, 0.85f) : (inside > r - 0.05f ? Color(1.0f, 1.0f, 1.0f, 1.0f) : body);
  });
}

// Drawn on the first call; the returned reference stays valid afterwards and callers share the one
// sprite.
const std::shared_ptr<engine::Sprite>& GreenBannerSprite() {
  static const auto sprite = BannerSprite("GreenLightBanner", Color(0.12f, 0.55f, 0.25f, 1.0f), Color(0.35f, 1.0f, 0.45f, 1.0f));
  return sprite;
}

const std::shared_ptr<engine::Sprite>& RedBannerSprite() {
  static const auto sprite = BannerSprite("RedLightBanner", Color(0.6f, 0.1f, 0.1f, 1.0f), Color(1.0f, 0.25f, 0.2f, 1.0f));
  return sprite;
}

// A plain white patch that takes its colour from the Image using it; the gauge, the speed marks
// and the stage plan's fill share it.
const std::shared_ptr<engine::Sprite>& WhiteSprite() {
  static const auto sprite = DrawSprite("White", 4, 4, [](float, float) { return Color::white; });
  return sprite;
}

engine::RectTransform& MakeRect(engine::GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                                Vector2 size) {
  // Creating the object with a RectTransform is what makes the static_cast on the next line valid.
  engine::GameObject& object = parent.scene().CreateObject<engine::RectTransform>(name, &parent.transform());
  auto& rect = static_cast<engine::RectTransform&>(object.transform());
  rect.SetAnchorMin(anchor);
  // Both anchors sit on one point, so the size delta is the rect's actual size and does not follow
  // the parent's.
  rect.SetAnchorMax(anchor);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return rect;
}

engine::Image& AddImage(engine::RectTransform& rect, std::shared_ptr<engine::Sprite> sprite, const Color& color = Color::white) {
  auto& image = rect.gameObject().AddComponent<engine::Image>();
  image.sprite = std::move(sprite);
  image.color = color;
  // These images are decoration and must not catch touches meant for controls beneath them.
  image.raycastTarget = false;
  return image;
}

// Null when the body has no Human, when it has no equip plan for the slot, or when the plan's
// transform is unset; callers need a fallback.
engine::Transform* AnchorOf(engine::GameObject& body, marudo::SkinTypeName slot) {
  marudo::Human* human = body.GetComponent<marudo::Human>();
  const marudo::HumanEquipPlan* plan = human != nullptr ? human->GetHumanEquipPlan(slot) : nullptr;
  return plan != nullptr ? plan->equipTr.get() : nullptr;
}

// The doll's turning face on its head anchor, with the red light cone it casts.
marudo::Detector& BuildDollHead(engine::GameObject& doll) {
  // Finds the anchor only after BuildDevil has put a body on the doll. Without one the head hangs
  // from the doll itself, raised to the usual anchor height.
  engine::Transform* headAnchor = AnchorOf(doll, marudo::SkinTypeName::Head);
  engine::GameObject& head = doll.scene().CreateObject("LookingHead", headAnchor != nullptr ? headAnchor : &doll.transform());
  if (headAnchor == nullptr) head.transform().SetLocalPosition({0.0f, kHeadAnchorHeight, 0.0f});
  auto& detector = head.AddComponent<marudo::Detector>();
  // The detector is given this object as its head, so the face, hair, eyes, cheeks and cone below
  // are parented to it and turn together.
  detector.head = head.transform();

  // The face looks along the head's +z: away from the field until the head turns.
  engine::GameObject& face = Child(head, "Face");
  AddMesh(face, engine::MeshPrimitives::Sphere(kFaceRadius, 24), MakeStandardMaterial("DollFace", Color(0.98f, 0.86f, 0.72f, 1.0f)));
  // Same radius as the face but shifted up and back: its front reaches z = -0.03 + 0.21 * 1.02 =
  // 0.184, behind the face's 0.21, so the face stays visible while the back of the head is
  // covered.
  engine::GameObject& hair = Child(head, "Hair", {0.0f, 0.04f, -0.03f});
  hair.transform().SetLocalScale({1.04f, 0.98f, 1.02f});
  AddMesh(hair, engine::MeshPrimitives::Sphere(kFaceRadius, 24), MakeStandardMaterial("DollHair", Color(0.1f, 0.07f, 0.05f, 1.0f)));
  for (float x : {-0.075f, 0.075f}) {
    // At 0.93 of the radius in depth, the sideways and upward offsets bring the centre about 0.21
    // from the middle of the head, right on the surface, so half of each eye stands out. The
    // cheeks are placed the same way.
    engine::GameObject& eye = Child(head, "Eye", {x, 0.02f, kFaceRadius * 0.93f});
    AddMesh(eye, engine::MeshPrimitives::Sphere(0.035f, 12), MakeStandardMaterial("DollEye", Color(0.05f, 0.05f, 0.05f, 1.0f)), false);
  }
  for (float x : {-0.085f, 0.085f}) {
    engine::GameObject& cheek = Child(head, "Cheek", {x, -0.05f, kFaceRadius * 0.88f});
    AddMesh(cheek, engine::MeshPrimitives::Sphere(0.03f, 10), MakeStandardMaterial("DollCheek", Color(1.0f, 0.5f, 0.5f, 1.0f)), false);
  }

  // Has to run before the material below asks for the shader by name.
  DeclareConeShader();
  engine::GameObject& cone = Child(head, "RedLight", {0.0f, 0.0f, kFaceRadius});
  // The mesh's -y axis (the beam) along the face's +z, dipping towards the ground.
  cone.transform().SetLocalRotation(Quaternion::Euler(-(90.0f - kConeTiltDegrees), 0.0f, 0.0f));
  const float headScale = kDollScale;
  // Dividing by the doll's scale cancels what the cone inherits, keeping the radius and length in
  // world units: 26 / 6 is about 4.33 and 95 / 6 about 15.83.
  cone.transform().SetLocalScale({kConeRadius / headScale, kConeLength / headScale, kConeRadius / headScale});
  auto coneMaterial = std::make_shared<engine::Material>(kConeShader);
  coneMaterial->name = "RedLightCone";
  coneMaterial->SetColor(Color(1.0f, 0.12f, 0.1f, 1.0f));
  // The beam starts with its alpha at zero; nothing in this builder raises it.
  coneMaterial->SetFloat(marudo::RedLight::kAlphaProperty, 0.0f);
  coneMaterial->SetFloat(marudo::RedLight::kRotateProperty, 0.0f);
  AddMesh(cone, ConeMesh(), coneMaterial, false);
  // Relies on AddMesh having just added the renderer. A beam of light should not show shadows
  // falling across it.
  cone.GetComponent<engine::MeshRenderer>()->receiveShadows = false;
  detector.redLight = cone.AddComponent<marudo::RedLight>();
  return detector;
}

// Runs as the prefab's builder on a fresh root. The round component goes on first because the
// steps below store their objects in it.
void BuildStage(engine::GameObject& root) {
  auto& round = root.AddComponent<marudo::MugungwhaRound>();
  round.soccerBallTemplate = SoccerBallTemplate();
  round.horizontalSpawnCount = kMugungwhaColumns;
  round.verticalSpawnCount = kMugungwhaRows;

  engine::GameObject& ground = Child(root, "Ground", {0.0f, 0.0f, (kGroundBackZ + kGroundFrontZ) * 0.5f});
  AddMesh(ground, engine::MeshPrimitives::Plane(kGroundWidth, kGroundFrontZ - kGroundBackZ, 1),
          MakeStandardMaterial("Sand", Color(0.86f, 0.74f, 0.52f, 1.0f)));
  auto& groundCollider = ground.AddComponent<engine::BoxCollider>();
  groundCollider.SetSize({kGroundWidth, 1.0f, kGroundFrontZ - kGroundBackZ});
  // The box is 1 thick, so centring it at -0.5 puts its top at y = 0, level with the visible sand.
  groundCollider.SetCenter({0.0f, -0.5f, 0.0f});
  round.ground = ground.GetComponent<engine::MeshRenderer>();

  // Half of the 0.02 thickness above the ground, so the line rests on the sand and its top does
  // not flicker against it. The start line marks z = 0.
  engine::GameObject& startLine = Child(root, "StartLine", {0.0f, 0.01f, 0.0f});
  AddMesh(startLine, engine::MeshPrimitives::Box({kLineLength, 0.02f, kLineWidth}), MakeStandardMaterial("StartLine", Color::white), false);
  round.startLine = startLine.GetComponent<engine::MeshRenderer>();
  engine::GameObject& endLine = Child(root, "EndLine", {0.0f, 0.01f, kMugungwhaEndLineZ});
  AddMesh(endLine, engine::MeshPrimitives::Box({kLineLength, 0.02f, kLineWidth}),
          MakeStandardMaterial("EndLine", Color(0.85f, 0.1f, 0.12f, 1.0f)), false);
  round.endLine = endLine.GetComponent<engine::MeshRenderer>();

  round.participantsParent = Child(root, "Participants").transform();

  engine::GameObject& doll = Child(root, "Doll", {0.0f, 0.0f, kDollZ});
  // Adds the body that the Enemy lookup and the head anchor search below depend on, so it must
  // come first.
  BuildDevil(doll);
  doll.transform().SetLocalScale(Vector3::one * kDollScale);
  round.detectorDevil = doll.GetComponent<marudo::Enemy>();
  round.detector = BuildDollHead(doll);

  int index = 0;
  for (float z : kDevilZs) {
    for (float side : {-1.0f, 1.0f}) {
      engine::GameObject& devil = Child(root, "Devil " + std::to_string(index++), {side * kDevilX, 0.0f, z});
      BuildDevil(devil);
      devil.transform().SetLocalScale(Vector3::one * kDevilScale);
      // Bodies face +z; a yaw of 90 turns the left-hand devil towards +x and -90 turns the
      // right-hand one towards -x, both to the middle.
      devil.transform().SetLocalRotation(Quaternion::Euler(0.0f, side < 0.0f ? 90.0f : -90.0f, 0.0f));
      // Holds the four bystanders; the doll is kept apart in detectorDevil.
      round.nowEnemies.emplace_back(devil.GetComponent<marudo::Enemy>());
    }
  }

  engine::GameObject& timer = Child(root, "TimerText", kTimerPosition);
  auto& text = timer.AddComponent<engine::TextMesh>();
  text.fontSize = 40;
  text.characterSize = 1.0f;
  text.anchor = engine::TextAnchor::MiddleCenter;
  text.alignment = engine::TextAlignment::Center;
  text.color = Color(1.0f, 0.95f, 0.9f, 1.0f);
  // Stores the world position at build time, so the timer has to be in place under the root before
  // this is read.
  timer.AddComponent<marudo::TimerTextPlacement>().anchor = timer.transform().position();
  round.timerText = text;
}

// In play and on the clear screen the camera follows the player: these are offsets from it.
const CameraSetup kPlay3pCamera{.position = {0.0f, 9.0f, -15.0f}, .eulerAngles = {22.0f, 0.0f, 0.0f}};
const CameraSetup kPlay1pCamera{.position = {0.0f, 4.5f, -6.5f}, .eulerAngles = {12.0f, 0.0f, 0.0f}};
// Waiting for the start: the whole crowd with the doll far ahead (an absolute place).
const CameraSetup kTapToStartCamera{.position = {0.0f, 14.0f, -45.0f}, .eulerAngles = {15.0f, 0.0f, 0.0f}};
// Cleared: on the field side of the player, who turns round to dance facing it.
const CameraSetup kLevelClearCamera{.position = {0.0f, 3.2f, -6.5f}, .eulerAngles = {12.0f, 0.0f, 0.0f}};
// Failed: the orbit around the fallen player places the camera itself.
const CameraSetup kFailCamera{.position = {0.0f, 10.0f, -9.0f}, .eulerAngles = {45.0f, 0.0f, 0.0f}};

// Its constructor runs during static initialisation and passes just the function's address; the
// stage itself is built when that function is called.
const StageCatalog::Registration kRegistration{marudo::StageName::Mugungwha, &BuildMugungwhaStage};

}  // namespace

const engine::Prefab& SoccerBallTemplate() {
  static const engine::Prefab prefab("SoccerBall", [](engine::GameObject& root) {
    root.AddComponent<marudo::SoccerBall>();
    // Worn at scale 100 under a foot anchor, so the ball itself is a hundredth of its size.
    engine::GameObject& ball = Child(root, "Ball");
    ball.transform().SetLocalScale(Vector3::one * 0.01f);
    AddMesh(ball, engine::MeshPrimitives::Sphere(0.11f, 16), MakeStandardMaterial("Football", Color(0.96f, 0.96f, 0.96f, 1.0f)));
    engine::GameObject& band = Child(ball, "Band");
    // Squashed to 0.35 in height and widened by 1%, the dark sphere rises above the white one just
    // around the equator, leaving a thin belt; the rest is hidden inside the ball.
    band.transform().SetLocalScale({1.01f, 0.35f, 1.01f});
    AddMesh(band, engine::MeshPrimitives::Sphere(0.11f, 16), MakeStandardMaterial("FootballBand", Color(0.08f, 0.08f, 0.08f, 1.0f)), false);
  });
  return prefab;
}

const engine::Prefab& MugungwhaStageTemplate() {
  static const engine::Prefab prefab("Stage_Mugungwha", BuildStage);
  return prefab;
}

engine::GameObject& BuildMugungwhaManualPanel(engine::Transform& canvas) {
  engine::Scene& scene = canvas.gameObject().scene();
  engine::GameObject& panelObject = ui::MakeStretchedRect(scene, "ManualPanel_MugungWha", canvas).gameObject();
  ui::AddImage(panelObject, nullptr, Color(1.0f, 1.0f, 1.0f, 0.0f));
  auto& panel = panelObject.AddComponent<marudo::ManualPanel_MugungWha>();

  // The banner hangs from the top, below the money and settings strip.
  engine::RectTransform& bannerRoot = MakeRect(panelObject, "LightTxtProgress", {0.5f, 1.0f}, {0.0f, -330.0f}, {600.0f, 190.0f});
  auto& progress = bannerRoot.gameObject().AddComponent<marudo::LightTxtProgress>();
  progress.greenSpr = GreenBannerSprite();
  progress.redSpr = RedBannerSprite();
  progress.scaleCurv = engine::AnimationCurve::Mountain();
  // With centred pivots the banner covers -50…100 around the parent's centre and the gauge
  // -92…-64, leaving a gap of 14 between them.
  engine::RectTransform& banner = MakeRect(bannerRoot.gameObject(), "Banner", {0.5f, 0.5f}, {0.0f, 25.0f}, {600.0f, 150.0f});
  progress.lightTxtImg = AddImage(banner, GreenBannerSprite());

  engine::RectTransform& gaugeRect = MakeRect(bannerRoot.gameObject(), "SongGauge", {0.5f, 0.5f}, {0.0f, -78.0f}, {460.0f, 28.0f});
  auto& gauge = gaugeRect.gameObject().AddComponent<marudo::SimpleGaugeBar>();
  gauge.playOnAwake = true;
  engine::RectTransform& gaugeBack = MakeRect(gaugeRect.gameObject(), "Background", {0.5f, 0.5f}, {}, {460.0f, 28.0f});
  gauge.background = AddImage(gaugeBack, WhiteSprite(), Color(0.0f, 0.0f, 0.0f, 0.45f));
  // 8 units smaller than the background both ways, which leaves a dark border of 4 on every side.
  engine::RectTransform& gaugeFill = MakeRect(gaugeRect.gameObject(), "Fill", {0.5f, 0.5f}, {}, {452.0f, 20.0f});
  engine::Image& fill = AddImage(gaugeFill, WhiteSprite(), Color(1.0f, 0.3f, 0.25f, 1.0f));
  fill.type = engine::Image::Type::Filled;
  fill.fillMethod = engine::Image::FillMethod::Horizontal;
  fill.fillOrigin = static_cast<int>(engine::Image::OriginHorizontal::Left);
  // The gauge starts empty and fills from the left.
  fill.SetFillAmount(0.0f);
  gauge.fillRect = fill;
  progress.simpleGaugeBar = gauge;
  panel.lightTxtProgress = progress;
  // Hidden until the round's first step shows it.
  bannerRoot.gameObject().SetActive(false);

  // Running: speed marks at the screen's sides.
  engine::GameObject& runMarks = scene.CreateObject<engine::RectTransform>("RunningMarks", &panelObject.transform());
  static_cast<engine::RectTransform&>(runMarks.transform()).StretchToParent();
  for (float side : {-1.0f, 1.0f}) {
    for (int i = 0; i < 3; ++i) {
      // The marks are anchored to the left or right screen edge and sit 70 units inwards, at
      // heights 160, 0 and -160, so they keep to the sides at any screen width.
      engine::RectTransform& mark = MakeRect(runMarks, "Mark", {side < 0.0f ? 0.0f : 1.0f, 0.5f},
                                             {side * -70.0f, 160.0f - 160.0f * static_cast<float>(i)}, {90.0f, 10.0f});
      AddImage(mark, WhiteSprite(), Color(1.0f, 1.0f, 1.0f, 0.55f));
    }
  }
  runMarks.SetActive(false);

  const engine::Ref<engine::GameObject> bannerObject(&bannerRoot.gameObject());
  const engine::Ref<engine::GameObject> marksObject(&runMarks);
  // Ties each step to the objects it uses: the third-person step has the banner alone, the
  // first-person step adds the speed marks. An object missing from this table would not be tied to
  // a step.
  panel.uiPlans = {
      {.stepName = marudo::StepName_MugungWha::Play_3p, .sceneObjects = {bannerObject}},
      {.stepName = marudo::StepName_MugungWha::Play_1p, .sceneObjects = {bannerObject, marksObject}},
  };
  // Called once uiPlans is filled, so that both objects are already listed.
  panel.RegisterAllSceneObjects();
  return panelObject;
}

// Takes the panel and camera index from the caller, so a plan can be made without the main scene's
// own set-up.
marudo::StagePlan MugungwhaStagePlan(engine::GameObject& manualPanel, int cameraIndexToUse) {
  const RoundStagePlanSettings planSettings{
      .stageName = marudo::StageName::Mugungwha,
      .sceneName = marudo::SceneName::InGame_Mugungwha,
      .uniqueStr = kMugungwhaUniqueStr,
      .skyBox = marudo::SkyBoxTypeName::Ocean,
      .gaugeFill = Color(0.2f, 0.85f, 0.35f, 1.0f),
      .fillSprite = WhiteSprite(),
  };
  return MakeRoundStagePlan(planSettings, MugungwhaStageTemplate(), manualPanel, cameraIndexToUse);
}

marudo::StagePlan BuildMugungwhaStage(StageContentContext& context) {
  engine::GameObject& panel = BuildMugungwhaManualPanel(context.stagePanelParent());
  // Third person is added before first person; keep this order, as it decides the cameras' order
  // within the in-game scene.
  context.AddCameraPlan(marudo::SceneName::InGame_Mugungwha, kPlay3pCamera);
  context.AddCameraPlan(marudo::SceneName::InGame_Mugungwha, kPlay1pCamera);
  // The returned index must reach the plan below, as it links the stage to the cameras just added.
  const int cameraIndex = context.AddStageCameras(kTapToStartCamera, kLevelClearCamera, kFailCamera);

  return MugungwhaStagePlan(panel, cameraIndex);
}

}  // namespace content
