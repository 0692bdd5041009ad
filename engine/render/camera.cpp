/*
 * Tracks the enabled cameras and converts points between world, viewport (0 to 1 across the
 * camera's rectangle) and screen pixels. World points pass through the view and projection
 * matrices to the viewport, then through pixelRect to the screen; the reverse path undoes each
 * step. The z of viewport and screen points carries the distance along the view axis, which the
 * way back needs. Matrices and rectangles are recomputed on each call.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/render/screen.h"

namespace engine {
namespace {

// Holds non-owning pointers in the order the cameras were enabled, which main() uses to choose.
std::vector<Camera*>& Enabled() {
  static std::vector<Camera*> cameras;
  return cameras;
}

}  // namespace

// Covers a camera destroyed while still listed, which would leave a dangling pointer; erasing an
// absent one does nothing.
Camera::~Camera() { std::erase(Enabled(), this); }

void Camera::OnEnable() {
  auto& cameras = Enabled();
  if (std::find(cameras.begin(), cameras.end(), this) == cameras.end()) cameras.push_back(this);
}

void Camera::OnDisable() { std::erase(Enabled(), this); }

// This is the live list, so enabling or disabling a camera while iterating over it invalidates the
// iteration.
const std::vector<Camera*>& Camera::allCameras() { return Enabled(); }

// The earliest enabled camera with the tag wins, then the earliest enabled one; null when none is
// enabled.
Camera* Camera::main() {
  const auto& cameras = Enabled();
  for (Camera* camera : cameras) {
    if (camera->gameObject().CompareTag("MainCamera")) return camera;
  }
  return cameras.empty() ? nullptr : cameras.front();
}

Rect Camera::pixelRect() const {
  const float w = targetTexture ? static_cast<float>(targetTexture->width()) : static_cast<float>(Screen::width());
  const float h = targetTexture ? static_cast<float>(targetTexture->height()) : static_cast<float>(Screen::height());
  // Clamps the edges, not the size: edges -0.25 and 0.75 become 0 and 0.75, so an 800-pixel-wide
  // target gives 600 pixels. A rectangle wholly outside ends up with zero size.
  const float x0 = Mathf::Clamp01(rect.xMin()), y0 = Mathf::Clamp01(rect.yMin());
  const float x1 = Mathf::Clamp01(rect.xMax()), y1 = Mathf::Clamp01(rect.yMax());
  return Rect(x0 * w, y0 * h, Mathf::Max(0.0f, x1 - x0) * w, Mathf::Max(0.0f, y1 - y0) * h);
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
  // Zero or a negative override means the shape of pixelRect is used, with 1 when its height is
  // zero.
  if (aspectOverride_ > 0.0f) return aspectOverride_;
  const Rect r = pixelRect();
  return r.height > 0.0f ? r.width / r.height : 1.0f;
}

// The -1 flips z because the camera looks down its negative z axis while the transform's forward
// is positive z: a point 5 units ahead has view z -5.
Matrix4x4 Camera::cameraToWorldMatrix() const {
  // Unit scale: a scaled camera object does not change what the camera sees.
  return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3(1.0f, 1.0f, -1.0f));
}

Matrix4x4 Camera::worldToCameraMatrix() const { return cameraToWorldMatrix().inverse(); }

Matrix4x4 Camera::projectionMatrix() const {
  const float a = aspect();
  if (orthographic) {
    // orthographicSize is half the visible height: size 5 with aspect 2 spans -10 to 10 across and
    // -5 to 5 up.
    return Matrix4x4::Ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize, nearClipPlane,
                            farClipPlane);
  }
  return Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
  const Vector4 clip = projectionMatrix() * Vector4(view, 1.0f);
  const float distance = -view.z;
  // In perspective, w approaches zero for points level with the camera, where the division has no
  // usable result; the viewport centre stands in.
  if (std::fabs(clip.w) < 1e-12f) return Vector3(0.5f, 0.5f, distance);
  return Vector3((clip.x / clip.w + 1.0f) * 0.5f, (clip.y / clip.w + 1.0f) * 0.5f, distance);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
  const Rect r = pixelRect();
  return Vector3(r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
  const Rect r = pixelRect();
  // An empty rectangle gives 0 on that axis, avoiding a division by zero.
  return Vector3(r.width > 0.0f ? (screen.x - r.x) / r.width : 0.0f, r.height > 0.0f ? (screen.y - r.y) / r.height : 0.0f,
                 screen.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  const float a = aspect();
  const float nx = viewport.x * 2.0f - 1.0f;
  const float ny = viewport.y * 2.0f - 1.0f;
  const float distance = viewport.z;
  Vector3 view;
  if (orthographic) {
    view = Vector3(nx * orthographicSize * a, ny * orthographicSize, -distance);
  } else {
    // Half the visible height at a distance is tan(fov / 2) times that distance. With 90 degrees,
    // distance 10 and viewport y 0.75, ny is 0.5 and view y is 5.
    const float tanHalf = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    view = Vector3(nx * tanHalf * a * distance, ny * tanHalf * distance, -distance);
  }
  return cameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
  const Vector3 onNear = ViewportToWorldPoint(Vector3(viewport.x, viewport.y, nearClipPlane));
  if (orthographic) return Ray(onNear, transform().forward());
  // Perspective rays fan out from the camera position, orthographic ones run parallel. A near
  // plane at 0 would put both points together and leave no direction.
  return Ray(onNear, onNear - transform().position());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

}  // namespace engine
