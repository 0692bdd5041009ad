/*
 * Fills a scene in code, with no asset files: first the global render settings, then camera, sun,
 * ground and box, and last the canvas with its banner and title. AddMesh gives the two solid
 * objects their mesh and material, and DemoSpinner turns the box on each update. Parents are
 * created before their children, because a child is given its parent's transform on creation.
 */
#include "app/demo_scene.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/quaternion.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace app {
namespace {

using namespace engine;

// Turns its object about the vertical axis, degrees per second.
class DemoSpinner : public MonoBehaviour {
 public:
  float degreesPerSecond = 25.0f;

 protected:
  void Update() override {
    // Scaling by the frame's duration keeps the speed independent of the frame rate: at 25 degrees
    // per second, a frame of 0.02 s turns the box by 0.5 degrees.
    transform().Rotate(Vector3(0.0f, degreesPerSecond * Time::deltaTime(), 0.0f));
  }
};

// Makes a new material on each call, so colouring one object leaves the others alone. The returned
// reference lets the caller place the object and add further components.
GameObject& AddMesh(Scene& scene, const char* name, std::shared_ptr<Mesh> mesh, const Color& color) {
  GameObject& object = scene.CreateObject(name);
  object.AddComponent<MeshFilter>().SetSharedMesh(std::move(mesh));
  auto material = std::make_shared<Material>("Standard");
  material->name = name;
  material->SetColor(color);
  object.AddComponent<MeshRenderer>().SetSharedMaterial(std::move(material));
  return object;
}

}  // namespace

void BuildDemoScene(Scene& scene) {
  // These are static settings and not fields of the scene, so building the demo overwrites
  // whatever look was set before.
  RenderSettings::skybox = std::make_shared<Material>("Skybox/Procedural");
  RenderSettings::ambientLight = Color(0.38f, 0.4f, 0.46f, 1.0f);
  RenderSettings::shadowDistance = 30.0f;

  GameObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.SetTag("MainCamera");
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.fieldOfView = 50.0f;
  cameraObject.transform().SetPosition(Vector3(0.0f, 3.4f, -7.5f));
  // Aimed after the move, since the direction to the target depends on where the camera stands.
  cameraObject.transform().LookAt(Vector3(0.0f, 0.9f, 0.0f));

  GameObject& sunObject = scene.CreateObject("Sun");
  Light& sun = sunObject.AddComponent<Light>();
  sun.type = LightType::Directional;
  sun.color = Color(1.0f, 0.96f, 0.88f);
  sun.intensity = 1.1f;
  sun.shadows = LightShadows::Soft;
  sunObject.transform().SetRotation(Quaternion::Euler(50.0f, -35.0f, 0.0f));

  AddMesh(scene, "Ground", MeshPrimitives::Plane(30.0f, 30.0f, 1), Color(0.42f, 0.62f, 0.38f));
  GameObject& box = AddMesh(scene, "Box", MeshPrimitives::Box(Vector3(1.6f, 1.6f, 1.6f)), Color(0.95f, 0.38f, 0.22f));
  // Half of the box's 1.6 height, so that a mesh centred on its origin rests on the ground at y =
  // 0.
  box.transform().SetPosition(Vector3(0.0f, 0.8f, 0.0f));
  box.transform().SetRotation(Quaternion::Euler(0.0f, 30.0f, 0.0f));
  box.AddComponent<DemoSpinner>();

  GameObject& canvasObject = scene.CreateObject<RectTransform>("Canvas");
  canvasObject.AddComponent<Canvas>();
  CanvasScaler& scaler = canvasObject.AddComponent<CanvasScaler>();
  scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = Vector2(1080.0f, 1920.0f);
  scaler.matchWidthOrHeight = 0.0f;

  GameObject& bannerObject = scene.CreateObject<RectTransform>("Banner", &canvasObject.transform());
  // transform() gives the base type; the cast succeeds because the object was created with a
  // RectTransform, and the anchor setters need that type.
  auto* banner = dynamic_cast<RectTransform*>(&bannerObject.transform());
  banner->SetAnchorMin(Vector2(0.08f, 1.0f));
  banner->SetAnchorMax(Vector2(0.92f, 1.0f));
  banner->SetPivot(Vector2(0.5f, 1.0f));
  // Zero width here means exactly the span between the anchors, 0.08 to 0.92, or 84% of the canvas
  // width.
  banner->SetSizeDelta(Vector2(0.0f, 220.0f));
  banner->SetAnchoredPosition(Vector2(0.0f, -120.0f));
  bannerObject.AddComponent<Image>().color = Color(0.12f, 0.1f, 0.22f, 0.82f);

  GameObject& titleObject = scene.CreateObject<RectTransform>("Title", &bannerObject.transform());
  dynamic_cast<RectTransform*>(&titleObject.transform())->StretchToParent();
  Text& title = titleObject.AddComponent<Text>();
  title.text = "Marudo 3D!";
  title.fontSize = 110;
  title.fontStyle = FontStyle::Bold;
  title.alignment = TextAnchor::MiddleCenter;
  title.color = Color(1.0f, 0.86f, 0.3f);
}

}  // namespace app
