#pragma once
// A sphere in the object's local space. Its radius scales with the largest axis of the
// lossy scale, so it stays a sphere. The radius must be positive.
#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  Vector3 center() const { return center_; }
  void SetCenter(const Vector3& value);
  float radius() const { return radius_; }
  void SetRadius(float value);

 protected:
  const char* typeName() const override { return "SphereCollider"; }
  std::string Problem() const override;
  detail::ColliderShape BuildShape(const Vector3& scale) const override;
  Vector3 ShapeOffset(const Vector3& scale) const override;
  Bounds ShapeBounds() const override;

 private:
  float ScaledRadius(const Vector3& scale) const;

  Vector3 center_ = Vector3::zero;
  float radius_ = 0.5f;
};

}  // namespace engine
