#pragma once
// A view of the world: where it looks from (its transform), its lens and what it clears to.
// Space conventions follow the original engine: the camera looks along its transform's +z;
// view space looks down -z (OpenGL); screen points are pixels with the origin at the bottom
// left; viewport points run 0..1 over the camera's rect; in both, z is the distance in world
// units in front of the camera along its forward axis.
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/rect.h"
#include "engine/core/vector3.h"
#include "engine/render/ray.h"
#include "engine/render/render_texture.h"

namespace engine {

// Numbers as the original engine stores them.
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height in world units
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.192157f, 0.301961f, 0.474510f, 0.0f};
  // Null draws to the screen.
  std::shared_ptr<RenderTexture> targetTexture;
  // Cameras draw in increasing depth; later ones on top.
  float depth = 0.0f;
  int cullingMask = -1;  // layers drawn, one bit per layer
  // Part of the target drawn into, normalised (0..1).
  Rect rect{0.0f, 0.0f, 1.0f, 1.0f};

  // Width over height of the pixel rect, unless set.
  float aspect() const;
  void SetAspect(float aspect) { aspectOverride_ = aspect > 0.0f ? aspect : 0.0f; }
  void ResetAspect() { aspectOverride_ = 0.0f; }

  // Of the target texture, else of the screen.
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const;
  Matrix4x4 projectionMatrix() const;

  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  // From the near plane through the point; z of the argument is ignored.
  Ray ViewportPointToRay(const Vector3& viewport) const;
  Ray ScreenPointToRay(const Vector3& screen) const;

  // The first enabled camera on an active object tagged "MainCamera", else the first enabled
  // camera at all; null when there is none.
  static Camera* main();
  // Enabled cameras on active objects, in the order they were enabled.
  static const std::vector<Camera*>& allCameras();
  static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

  ~Camera() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float aspectOverride_ = 0.0f;
};

}  // namespace engine
