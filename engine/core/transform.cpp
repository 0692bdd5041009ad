/*
 * Derives world position, rotation, scale and matrix from a tree of local values, on demand.
 * Changing a local value or the parent link ends in InvalidateWorld, which marks the subtree
 * stale; the next read goes through Refresh, which brings the parent up to date first. World
 * setters convert their value into the parent's space and store it as a local one. Sibling order
 * lives in the parent's list, or in the scene's for roots, and changing it leaves the cache alone.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

Vector3 ScaleBy(const Vector3& a, const Vector3& b) { return Vector3(a.x * b.x, a.y * b.y, a.z * b.z); }

Vector3 DivideBy(const Vector3& a, const Vector3& b) {
  // A zero scale collapses an axis; the inverse of a collapsed axis is taken as zero rather
  // than infinity so that callers get finite numbers.
  auto safe = [](float value, float by) { return by != 0.0f ? value / by : 0.0f; };
  return Vector3(safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z));
}

}  // namespace

Transform::~Transform() {
  if (watch_ != nullptr) watch_->flags[watchSlot_] = TransformMoves::kGone;
}

bool Transform::Watch(TransformMoves& moves, std::uint32_t slot) {
  if (watch_ != nullptr && watch_ != &moves) return false;
  watch_ = &moves;
  watchSlot_ = slot;
  // InvalidateWorld returns early on a stale transform and would never reach the flag, so the
  // cache has to be fresh here.
  Refresh();
  return true;
}

void Transform::Unwatch(const TransformMoves& moves) {
  if (watch_ == &moves) watch_ = nullptr;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    throw std::out_of_range("Transform::GetChild: index " + std::to_string(index) + " is outside 0…" +
                            std::to_string(childCount() - 1) + " of '" + gameObject().name() + "'");
  }
  return children_[static_cast<std::size_t>(index)];
}

// Each part is matched against direct children, first in sibling order, without backtracking: if
// two children are named Body and only the second has a Head, "Body/Head" gives null. An empty
// path returns this transform, and empty parts are skipped.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (Transform* child : current->children_) {
      if (child->gameObject().name() == part) {
        next = child;
        break;
      }
    }
    if (next == nullptr) return nullptr;
    current = next;
  }
  return const_cast<Transform*>(current);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return t;
}

int Transform::GetSiblingIndex() const {
  const auto& siblings = parent_ != nullptr ? parent_->children_ : gameObject().scene().roots();
  const auto it = std::find(siblings.begin(), siblings.end(), this);
  return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& siblings = parent_ != nullptr ? parent_->children_ : gameObject().scene().roots_;
  const auto it = std::find(siblings.begin(), siblings.end(), this);
  if (it == siblings.end()) return;
  siblings.erase(it);
  // The index counts places after the removal: moving A to 1 in A, B, C leaves B, C and gives B,
  // A, C. The clamp is what lets SetAsLastSibling pass a huge index.
  const int clamped = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + clamped, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    if (t == other) return true;
  }
  return false;
}

void Transform::DetachChildren() {
  // SetParent erases the child from children_, so the loop walks a copy.
  const auto children = children_;
  for (Transform* child : children) child->SetParent(nullptr, true);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // A cycle in the parent chain would make root() loop forever. IsChildOf is true for the
  // transform itself, so this also refuses making it its own parent.
  if (parent != nullptr && parent->IsChildOf(this)) {
    Debug::LogError("Transform::SetParent: '" + gameObject().name() + "' cannot become a child of its own descendant '" +
                    parent->gameObject().name() + "'");
    return;
  }
  if (parent != nullptr && &parent->gameObject().scene() != &gameObject().scene()) {
    Debug::LogError("Transform::SetParent: '" + gameObject().name() + "' and '" + parent->gameObject().name() +
                    "' live in different scenes; instantiate into the target scene instead");
    return;
  }
  // Read before detaching, while the old parent chain still counts towards the world values.
  const Vector3 worldPosition = position();
  const Quaternion worldRotation = rotation();
  const Vector3 worldScale = lossyScale();
  const bool wasActive = gameObject().activeInHierarchy();
  Transform* oldParent = parent_;

  DetachFromParent();
  AttachTo(parent, -1);
  gameObject().scene().RootChanged(*this, oldParent);

  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    const Vector3 parentScale = parent_ != nullptr ? parent_->lossyScale() : Vector3::one;
    // Per axis, world scale 6 under parent scale 2 becomes local 3. A zero parent axis gives local
    // 0.
    SetLocalScale(DivideBy(worldScale, parentScale));
  }
  // Detaching and attaching bump changes_ but not version_, so this is the only bump when
  // worldPositionStays is false.
  ++version_;

  const bool isActive = gameObject().activeInHierarchy();
  if (wasActive != isActive) {
    if (isActive) {
      gameObject().scene().Activate(gameObject());
    } else {
      gameObject().scene().Deactivate(gameObject());
    }
  }
}

// Callers detach first, since an earlier parent's list is not touched here. An index outside the
// existing children, such as -1, appends.
void Transform::AttachTo(Transform* parent, int index) {
  parent_ = parent;
  ++changes_;
  InvalidateWorld();
  if (parent_ == nullptr) return;
  if (index < 0 || index >= static_cast<int>(parent_->children_.size())) {
    parent_->children_.push_back(this);
  } else {
    parent_->children_.insert(parent_->children_.begin() + index, this);
  }
}

void Transform::DetachFromParent() {
  if (parent_ == nullptr) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
  ++changes_;
  InvalidateWorld();
}

void Transform::InvalidateWorld() {
  // Already stale: so is the whole subtree, and nobody has read a version since it went stale.
  if (worldStale_) return;
  worldStale_ = true;
  matrixStale_ = true;
  // Three changes with no read between them bump this once, because the second and third return
  // above.
  ++worldVersion_;
  if (watch_ != nullptr) {
    watch_->flags[watchSlot_] = TransformMoves::kMoved;
    watch_->any = true;
  }
  for (Transform* child : children_) child->InvalidateWorld();
}

// Refreshes stale ancestors first, as rotation and scale build on the parent's cached values. With
// an unrotated root parent at x 10 and scale 2, local x 1 lands at 12. matrixStale_ stays set,
// leaving the matrix to localToWorldMatrix.
void Transform::RefreshWorld() const {
  if (parent_ != nullptr) {
    parent_->Refresh();
    worldPosition_ = parent_->TransformPoint(localPosition_);
    worldRotation_ = parent_->worldRotation_ * localRotation_;
    worldScale_ = ScaleBy(parent_->worldScale_, localScale_);
  } else {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  worldStale_ = false;
}

void Transform::SetPosition(const Vector3& world) {
  SetLocalPosition(parent_ != nullptr ? parent_->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const Quaternion& world) {
  SetLocalRotation(parent_ != nullptr ? Quaternion::Inverse(parent_->rotation()) * world : world);
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  const Vector3 inParent = localPosition_ + localRotation_ * ScaleBy(localScale_, local);
  return parent_ != nullptr ? parent_->TransformPoint(inParent) : inParent;
}

// Recurses first, so the root's transform is undone before this one, and each level reverses
// TransformPoint: translation, rotation, then scale. An axis with zero scale comes back as 0.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  const Vector3 inParent = parent_ != nullptr ? parent_->InverseTransformPoint(world) : world;
  return DivideBy(Quaternion::Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vector3 Transform::TransformVector(const Vector3& local) const {
  const Vector3 inParent = localRotation_ * ScaleBy(localScale_, local);
  return parent_ != nullptr ? parent_->TransformVector(inParent) : inParent;
}

Vector3 Transform::InverseTransformVector(const Vector3& world) const {
  const Vector3 inParent = parent_ != nullptr ? parent_->InverseTransformVector(world) : world;
  return DivideBy(Quaternion::Inverse(localRotation_) * inParent, localScale_);
}

Matrix4x4 Transform::localToWorldMatrix() const {
  // Needed although the matrix uses only local values: with worldStale_ still set, the next change
  // would return early from InvalidateWorld and leave the cached matrix marked as fresh.
  Refresh();
  if (matrixStale_) {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    worldMatrix_ = parent_ != nullptr ? parent_->localToWorldMatrix() * local : local;
    matrixStale_ = false;
  }
  return worldMatrix_;
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
  if (relativeTo == Space::World) {
    SetPosition(position() + translation);
  } else {
    // TransformDirection rotates without scaling, so the distance moved does not depend on this
    // transform's scale.
    SetPosition(position() + TransformDirection(translation));
  }
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
  const Quaternion delta = Quaternion::Euler(eulerDegrees);
  if (relativeTo == Space::Self) {
    // A delta on the right turns about the object's own axes; on the left, as below, about the
    // world's.
    SetLocalRotation(localRotation_ * delta);
  } else {
    SetRotation(delta * rotation());
  }
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
  if (relativeTo == Space::Self) {
    SetLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis));
  } else {
    SetRotation(Quaternion::AngleAxis(degrees, axis) * rotation());
  }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  const Quaternion delta = Quaternion::AngleAxis(degrees, axis);
  // Swings the offset from the pivot: x 3 around x 1 by 180 degrees about the y axis turns offset
  // 2 into -2, landing at x -1.
  SetPosition(point + delta * (position() - point));
  SetRotation(delta * rotation());
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
  const Vector3 direction = worldTarget - position();
  // A target closer than about 1e-6 units gives no usable direction, so the rotation is kept.
  if (direction.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(direction, worldUp));
}

}  // namespace engine
