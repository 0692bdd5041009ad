#pragma once
// A capsule in the object's local space: height is the full length including both caps,
// along the local axis direction (0 = x, 1 = y, 2 = z). A height below two radii makes a
// sphere. The radius scales with the larger of the two other axes of the lossy scale.
#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  Vector3 center() const { return center_; }
  void SetCenter(const Vector3& value);
  float radius() const { return radius_; }
  void SetRadius(float value);
  float height() const { return height_; }
  void SetHeight(float value);
  int direction() const { return direction_; }
  void SetDirection(int value);

 protected:
  const char* typeName() const override { return "CapsuleCollider"; }
  std::string Problem() const override;
  detail::ColliderShape BuildShape(const Vector3& scale) const override;
  Vector3 ShapeOffset(const Vector3& scale) const override;
  Bounds ShapeBounds() const override;

 private:
  // Radius and half the distance between the cap centres, after scale.
  void ScaledDimensions(const Vector3& scale, float& radius, float& halfSegment) const;

  Vector3 center_ = Vector3::zero;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
