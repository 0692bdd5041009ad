#pragma once
// Position, rotation and scale of an object, and its place in the hierarchy. World position,
// rotation, scale and matrix are cached: a local change or a new parent marks this transform
// and its subtree stale (stopping at parts already stale: a stale transform never has a fresh
// descendant), and the next read recomputes them from the parent chain with the same
// arithmetic as an uncached walk, so cached and fresh values are bit for bit equal.
// Children are kept in sibling order; a child pointer is valid while the child lives (a
// destroyed child leaves its parent's list at once).
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector3.h"

namespace engine {

enum class Space { World = 0, Self = 1 };

// Kept by a system mirroring transforms (physics) to hear of moves instead of polling every
// transform it mirrors: a watched transform sets its slot's flag each time its world values go
// stale (a local change here or above, or a new parent), and marks it gone when destroyed.
struct TransformMoves {
  static constexpr std::uint8_t kMoved = 1;
  static constexpr std::uint8_t kGone = 2;
  std::vector<std::uint8_t> flags;  // by slot
  bool any = false;
};

class Transform : public Component {
 public:
  Transform() = default;
  ~Transform() override;

  // Hierarchy
  Transform* parent() const { return parent_; }
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  // Throws std::out_of_range naming the index and the count.
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // Path of child names separated by '/', e.g. "Body/Head"; inactive children are found too.
  Transform* Find(std::string_view path) const;
  Transform* root();
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* other) const;  // true for itself too, as in the original engine
  void DetachChildren();

  // Local values
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& value) {
    localPosition_ = value;
    LocalChanged();
  }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& value) {
    localRotation_ = value.normalized();
    LocalChanged();
  }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& value) {
    localScale_ = value;
    LocalChanged();
  }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

  // World values
  Vector3 position() const {
    Refresh();
    return worldPosition_;
  }
  void SetPosition(const Vector3& world);
  Quaternion rotation() const {
    Refresh();
    return worldRotation_;
  }
  void SetRotation(const Quaternion& world);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
  void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
  // Product of the scales up the chain; exact without rotated non-uniform parents.
  Vector3 lossyScale() const {
    Refresh();
    return worldScale_;
  }

  Vector3 forward() const { return rotation() * Vector3::forward; }
  Vector3 right() const { return rotation() * Vector3::right; }
  Vector3 up() const { return rotation() * Vector3::up; }
  void SetForward(const Vector3& direction) { SetRotation(Quaternion::LookRotation(direction)); }

  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(const Vector3& world) const { return Quaternion::Inverse(rotation()) * world; }
  Vector3 TransformVector(const Vector3& local) const;
  Vector3 InverseTransformVector(const Vector3& world) const;
  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

  void Translate(const Vector3& translation, Space relativeTo = Space::Self);
  void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
  void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
  void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3::up);
  void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up) { LookAt(target.position(), worldUp); }

  // Bumped by every local change of this transform (not of its parents); lets systems that
  // mirror transforms (physics) skip work cheaply.
  std::uint64_t version() const { return version_; }
  // Changes whenever the world values may have changed: a local change here or above, or a
  // new parent. Reading it freshens the cache, which is what lets the next change bump it.
  std::uint64_t worldVersion() const {
    Refresh();
    return worldVersion_;
  }
  // Bumped by every local change or re-parenting of any transform.
  static std::uint64_t changeCount() { return changes_; }

  // One watcher at a time: false (and nothing changes) when another one watches already.
  // Watching freshens the world values, so the next change is flagged. A stale transform is
  // flagged again only after it has been read.
  bool Watch(TransformMoves& moves, std::uint32_t slot);
  void Unwatch(const TransformMoves& moves);
  bool WatchedBy(const TransformMoves& moves) const { return watch_ == &moves; }
  std::uint32_t watchSlot() const { return watchSlot_; }

 private:
  friend class Scene;
  friend class GameObject;
  void AttachTo(Transform* parent, int index);
  void DetachFromParent();
  void LocalChanged() {
    ++version_;
    ++changes_;
    InvalidateWorld();
  }
  void InvalidateWorld();
  void Refresh() const {
    if (worldStale_) RefreshWorld();
  }
  void RefreshWorld() const;

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_ = Vector3::zero;
  Quaternion localRotation_ = Quaternion::identity;
  Vector3 localScale_ = Vector3::one;
  std::uint64_t version_ = 0;

  // The world cache; worldStale_ covers all four values, matrixStale_ the matrix alone
  // (computed only when asked for).
  mutable Vector3 worldPosition_ = Vector3::zero;
  mutable Quaternion worldRotation_ = Quaternion::identity;
  mutable Vector3 worldScale_ = Vector3::one;
  mutable Matrix4x4 worldMatrix_;
  mutable bool worldStale_ = true;
  mutable bool matrixStale_ = true;
  std::uint32_t watchSlot_ = 0;  // beside what a change touches, so flagging costs no extra line
  std::uint64_t worldVersion_ = 0;
  TransformMoves* watch_ = nullptr;
  inline static std::uint64_t changes_ = 0;
};

}  // namespace engine
