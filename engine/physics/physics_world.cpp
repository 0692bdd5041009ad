/*
 * Gives the physics implementation its public face: it keeps the list of live worlds, passes time
 * steps and settings on, and checks query sizes before building the Bullet shape to sweep or
 * overlap. Each query comes in layers. The versions that return a vector call the ones that fill a
 * caller's vector, and these hand over to the implementation. The first-hit versions also use the
 * filling ones, with a result buffer the world keeps between calls, and copy out the front entry.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine_loop.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider_shape.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {
namespace {

// Live worlds, newest last; the newest is the current one.
std::vector<PhysicsWorld*>& Worlds() {
  // Created on first use, so a world built during static initialisation still finds a valid list.
  static std::vector<PhysicsWorld*> worlds;
  return worlds;
}

// Turns away zero, negative numbers, infinity and NaN.
bool PositiveFinite(float value) { return std::isfinite(value) && value > 0.0f; }

}  // namespace

// The world joins the list only once its implementation exists, so Current() does not return a
// half-built world, and a failure while building leaves the list untouched.
PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<detail::PhysicsWorldImpl>(*this)) { Worlds().push_back(this); }

PhysicsWorld::~PhysicsWorld() {
  // Leaves the engine loop first, so no further step can arrive once the implementation is gone.
  if (EngineLoop* loop = EngineLoop::Current()) loop->RemoveSystem(this);
  impl_.reset();
  auto& worlds = Worlds();
  // Removes this world wherever it stands, as worlds may be destroyed in any order.
  worlds.erase(std::remove(worlds.begin(), worlds.end(), this), worlds.end());
}

// With worlds A, B and C created in that order, C is current. Destroying B changes nothing, and
// destroying C after that makes A current again.
PhysicsWorld* PhysicsWorld::Current() { return Worlds().empty() ? nullptr : Worlds().back(); }

void PhysicsWorld::OnFixedStep(float seconds) {
  // A step of zero, a negative one or NaN is skipped, so the implementation can count on a
  // positive duration.
  if (seconds > 0.0f) impl_->Step(seconds);
}

Vector3 PhysicsWorld::gravity() const { return impl_->gravity(); }
void PhysicsWorld::SetGravity(const Vector3& value) { impl_->SetGravity(value); }
void PhysicsWorld::SyncTransforms() { impl_->Sync(); }
int PhysicsWorld::simulatedObjectCount() const { return impl_->simulatedObjectCount(); }
int PhysicsWorld::simulatedJointCount() const { return impl_->simulatedJointCount(); }
double PhysicsWorld::bulletStepSeconds() const { return impl_->bulletStepSeconds(); }

// Convenient but starts with a fresh vector on each call; the overload that takes a vector lets
// frequent callers reuse one.
std::vector<RaycastHit> PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                              QueryFilter filter, bool firstOnly) {
  std::vector<RaycastHit> hits;
  Raycast(origin, direction, maxDistance, filter, firstOnly, hits);
  return hits;
}

std::vector<RaycastHit> PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                                 float maxDistance, QueryFilter filter, bool firstOnly) {
  std::vector<RaycastHit> hits;
  SphereCast(origin, radius, direction, maxDistance, filter, firstOnly, hits);
  return hits;
}

std::vector<RaycastHit> PhysicsWorld::BoxCast(const Vector3& center, const Vector3& halfExtents,
                                              const Vector3& direction, const Quaternion& orientation,
                                              float maxDistance, QueryFilter filter, bool firstOnly) {
  std::vector<RaycastHit> hits;
  BoxCast(center, halfExtents, direction, orientation, maxDistance, filter, firstOnly, hits);
  return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& position, float radius, QueryFilter filter) {
  std::vector<Collider*> found;
  OverlapSphere(position, radius, filter, found);
  return found;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                const Quaternion& orientation, QueryFilter filter) {
  std::vector<Collider*> found;
  OverlapBox(center, halfExtents, orientation, filter, found);
  return found;
}

void PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, QueryFilter filter,
                           bool firstOnly, std::vector<RaycastHit>& hits) {
  impl_->Raycast(origin, direction, maxDistance, filter, firstOnly, hits);
}

void PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                              QueryFilter filter, bool firstOnly, std::vector<RaycastHit>& hits) {
  // A sphere without a radius is a ray. This has to come before the size check, which would reject
  // zero.
  if (radius == 0.0f) {
    impl_->Raycast(origin, direction, maxDistance, filter, firstOnly, hits);
    return;
  }
  // Cleared before the size check because the vector may be reused: with a negative or NaN radius,
  // old hits would otherwise look like results of this call.
  hits.clear();
  if (!PositiveFinite(radius)) return;
  const btSphereShape sphere(radius);
  impl_->Sweep(sphere, Quaternion::identity, origin, direction, maxDistance, filter, firstOnly, hits);
}

void PhysicsWorld::BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                           const Quaternion& orientation, float maxDistance, QueryFilter filter, bool firstOnly,
                           std::vector<RaycastHit>& hits) {
  hits.clear();
  // One bad side is enough to find nothing. Unlike a zero radius, a zero half extent has no
  // fallback to a ray.
  if (!PositiveFinite(halfExtents.x) || !PositiveFinite(halfExtents.y) || !PositiveFinite(halfExtents.z)) return;
  btBoxShape box(detail::ToBt(halfExtents));
  // Bullet fits a box's margin inside its half extents, so the smallest one decides: for 1, 0.2
  // and 3 the margin is derived from 0.2.
  box.setMargin(detail::MarginFor(Mathf::Min(halfExtents.x, Mathf::Min(halfExtents.y, halfExtents.z))));
  impl_->Sweep(box, orientation, center, direction, maxDistance, filter, firstOnly, hits);
}

void PhysicsWorld::OverlapSphere(const Vector3& position, float radius, QueryFilter filter,
                                 std::vector<Collider*>& found) {
  found.clear();
  // Zero is allowed here and is raised to 0.0001 below; negative, infinite and NaN radii leave the
  // list empty.
  if (!(radius >= 0.0f) || !std::isfinite(radius)) return;
  // A point is a very small sphere.
  const btSphereShape sphere(Mathf::Max(radius, 1e-4f));
  impl_->Overlap(sphere, Quaternion::identity, position, filter, found);
}

void PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                              QueryFilter filter, std::vector<Collider*>& found) {
  found.clear();
  // Flat boxes find nothing, as there is no small substitute size like the one a zero radius gets.
  if (!PositiveFinite(halfExtents.x) || !PositiveFinite(halfExtents.y) || !PositiveFinite(halfExtents.z)) return;
  btBoxShape box(detail::ToBt(halfExtents));
  box.setMargin(detail::MarginFor(Mathf::Min(halfExtents.x, Mathf::Min(halfExtents.y, halfExtents.z))));
  impl_->Overlap(box, orientation, center, filter, found);
}

// Must follow a query that filled firstHits_. On a miss the caller's hit is left unchanged.
bool PhysicsWorld::First(RaycastHit& hit) const {
  if (firstHits_.empty()) return false;
  hit = firstHits_.front();
  return true;
}

bool PhysicsWorld::RaycastFirst(const Vector3& origin, const Vector3& direction, float maxDistance, QueryFilter filter,
                                RaycastHit& hit) {
  // Reusing firstHits_ saves an allocation per query once it has grown. All first-hit queries of a
  // world share it, so two of them must not run at the same time, and its content lasts only until
  // the next one.
  Raycast(origin, direction, maxDistance, filter, true, firstHits_);
  return First(hit);
}

bool PhysicsWorld::SphereCastFirst(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                                   QueryFilter filter, RaycastHit& hit) {
  SphereCast(origin, radius, direction, maxDistance, filter, true, firstHits_);
  return First(hit);
}

bool PhysicsWorld::BoxCastFirst(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                                const Quaternion& orientation, float maxDistance, QueryFilter filter,
                                RaycastHit& hit) {
  // A rejected box size has emptied firstHits_ by now, so it is reported as a plain miss.
  BoxCast(center, halfExtents, direction, orientation, maxDistance, filter, true, firstHits_);
  return First(hit);
}

}  // namespace engine
