#pragma once
// An axis-aligned box in the object's local space: centre and full size (metres before
// scale). A zero side is an error; negative sides count by their length.
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  Vector3 center() const { return center_; }
  void SetCenter(const Vector3& value);
  Vector3 size() const { return size_; }
  void SetSize(const Vector3& value);

 protected:
  const char* typeName() const override { return "BoxCollider"; }
  std::string Problem() const override;
  detail::ColliderShape BuildShape(const Vector3& scale) const override;
  Vector3 ShapeOffset(const Vector3& scale) const override;
  Bounds ShapeBounds() const override;

 private:
  Vector3 center_ = Vector3::zero;
  Vector3 size_ = Vector3::one;
};

}  // namespace engine
