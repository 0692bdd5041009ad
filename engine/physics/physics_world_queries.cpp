// Ray casts, sweeps and overlap tests. Bullet reports hits per object (and per triangle of
// a mesh); these collectors map them to colliders, filter by layer and trigger, and keep the
// nearest hit of each collider.
#include <algorithm>
#include <cmath>
#include <utility>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/game_object.h"

#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"

namespace engine::detail {
namespace {

// Beyond this a "distance" is numerically meaningless for float positions (m).
constexpr float kLongestCast = 1.0e6f;

// Broadphase filter for all three collectors: an object without ObjectInfo is skipped, and so is
// one whose queryLayers share no bit with the mask. One object can carry several colliders, so
// passing here proves nothing about a single collider; Accepts decides that once ColliderAt has
// named it.
bool MayMatch(const btBroadphaseProxy* proxy, int layerMask) {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  const auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
  return info != nullptr && (info->queryLayers & static_cast<std::uint32_t>(layerMask)) != 0;
}

// One NaN or infinite component fails the whole vector, which keeps such values out of Bullet's
// tests.
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

using Candidate = QueryCandidate;

// Holds the rule of one entry per collider. A mesh hit at fractions 0.6, 0.4 and 0.5 ends as a
// single entry at 0.4. On a tie the earlier candidate stays.
void Keep(std::vector<Candidate>& found, const Candidate& candidate) {
  for (Candidate& existing : found) {
    if (existing.collider == candidate.collider) {
      if (candidate.fraction < existing.fraction) existing = candidate;
      return;
    }
  }
  found.push_back(candidate);
}

// Only a mesh reports a shape part; a compound reports its child in the index instead.
int TriangleOf(const btCollisionWorld::LocalShapeInfo* info) {
  return info != nullptr && info->m_shapePart >= 0 ? info->m_triangleIndex : -1;
}

// Gathers the hits of one rayTest into the caller's vector, which must outlive it. What
// addSingleResult returns tells Bullet how far along the ray hits still matter.
class RayCollector : public btCollisionWorld::RayResultCallback {
 public:
  RayCollector(const PhysicsWorldImpl& world, PhysicsWorld::QueryFilter filter, bool firstOnly,
               std::vector<Candidate>& found)
      : world_(world), filter_(filter), firstOnly_(firstOnly), found_(found) {
    // Mesh faces are hit from the front only, and the exact cast keeps distances honest.
    m_flags = btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }

  // Replaces Bullet's own group and mask test, so collision filtering between objects has no say
  // in queries.
  bool needsCollision(btBroadphaseProxy* proxy) const override { return MayMatch(proxy, filter_.layerMask); }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    const auto* shapeInfo = result.m_localShapeInfo;
    Collider* collider = world_.ColliderAt(result.m_collisionObject, shapeInfo != nullptr ? shapeInfo->m_shapePart : -1,
                                           shapeInfo != nullptr ? shapeInfo->m_triangleIndex : -1);
    // A rejected collider leaves the fraction as it was, so a filtered trigger doesn't hide what
    // lies behind it.
    if (collider == nullptr || !PhysicsWorldImpl::Accepts(*collider, filter_)) return m_closestHitFraction;
    // A local normal needs only the object's rotation, not its position, so the basis is applied
    // rather than the full transform.
    const btVector3 normal = normalInWorldSpace
                                 ? result.m_hitNormalLocal
                                 : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    // The point stays zero because Raycast works it out from the distance.
    Keep(found_, Candidate{collider, result.m_hitFraction, btVector3(0, 0, 0), normal, TriangleOf(shapeInfo)});
    // Bullet's hasHit() looks at this pointer.
    m_collisionObject = result.m_collisionObject;
    // Shortening the ray lets Bullet drop everything farther away. Without firstOnly the fraction
    // stays at 1, so colliders behind the nearest one are reported too.
    if (firstOnly_) m_closestHitFraction = result.m_hitFraction;
    return m_closestHitFraction;
  }

 private:
  const PhysicsWorldImpl& world_;
  PhysicsWorld::QueryFilter filter_;
  bool firstOnly_;
  std::vector<Candidate>& found_;
};

// The counterpart of RayCollector for a moving convex shape. It differs in dropping hits at
// fraction 0 and in keeping the contact point, which can't be derived from the distance because
// the shape has extent.
class SweepCollector : public btCollisionWorld::ConvexResultCallback {
 public:
  SweepCollector(const PhysicsWorldImpl& world, PhysicsWorld::QueryFilter filter, bool firstOnly,
                 std::vector<Candidate>& found)
      : world_(world), filter_(filter), firstOnly_(firstOnly), found_(found) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return MayMatch(proxy, filter_.layerMask); }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    // A sweep starting inside something reports it at 0, or not at all; the overlap test
    // answers that case.
    if (result.m_hitFraction <= 0) return m_closestHitFraction;
    const auto* shapeInfo = result.m_localShapeInfo;
    Collider* collider = world_.ColliderAt(result.m_hitCollisionObject,
                                           shapeInfo != nullptr ? shapeInfo->m_shapePart : -1,
                                           shapeInfo != nullptr ? shapeInfo->m_triangleIndex : -1);
    if (collider == nullptr || !PhysicsWorldImpl::Accepts(*collider, filter_)) return m_closestHitFraction;
    const btVector3 normal = normalInWorldSpace
                                 ? result.m_hitNormalLocal
                                 : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    // Despite its name, Bullet gives m_hitPointLocal in world space here, so Sweep passes it on
    // untransformed.
    Keep(found_, Candidate{collider, result.m_hitFraction, result.m_hitPointLocal, normal, TriangleOf(shapeInfo)});
    if (firstOnly_) m_closestHitFraction = result.m_hitFraction;
    return m_closestHitFraction;
  }

 private:
  const PhysicsWorldImpl& world_;
  PhysicsWorld::QueryFilter filter_;
  bool firstOnly_;
  std::vector<Candidate>& found_;
};

// Gathers the colliders touching a probe object. Bullet calls it once per contact point, so one
// collider can arrive many times and is stored only the first time.
class ContactCollector : public btCollisionWorld::ContactResultCallback {
 public:
  ContactCollector(const PhysicsWorldImpl& world, PhysicsWorld::QueryFilter filter, const btCollisionObject& probe,
                   std::vector<Collider*>& found)
      : world_(world), filter_(filter), probe_(probe), found_(found) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return MayMatch(proxy, filter_.layerMask); }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int part0, int index0,
                           const btCollisionObjectWrapper* wrapper1, int part1, int index1) override {
    // Touching counts; Bullet also reports points just short of touching.
    if (point.getDistance() > btScalar(1e-4)) return 0;
    // Bullet may hand over the pair in either order, so the probe is recognised by address, and
    // the part and index must come from the other side.
    const bool probeFirst = wrapper0->getCollisionObject() == &probe_;
    const btCollisionObject* other = probeFirst ? wrapper1->getCollisionObject() : wrapper0->getCollisionObject();
    Collider* collider = world_.ColliderAt(other, probeFirst ? part1 : part0, probeFirst ? index1 : index0);
    if (collider != nullptr && PhysicsWorldImpl::Accepts(*collider, filter_) &&
        std::find(found_.begin(), found_.end(), collider) == found_.end()) {
      found_.push_back(collider);
    }
    return 0;
  }

 private:
  const PhysicsWorldImpl& world_;
  PhysicsWorld::QueryFilter filter_;
  const btCollisionObject& probe_;
  std::vector<Collider*>& found_;
};

// Stable. Queries mostly find a handful of hits: an insertion sort then needs no buffer.
void SortByDistance(std::vector<RaycastHit>& hits) {
  // Strictly less, as a sort requires; it also leaves equal distances in the order they were
  // found.
  auto nearer = [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; };
  if (hits.size() > 16) {
    std::stable_sort(hits.begin(), hits.end(), nearer);
    return;
  }
  // Each hit moves forward past farther ones: 5, 2, 3 becomes 2, 5, 3 and then 2, 3, 5.
  for (std::size_t i = 1; i < hits.size(); ++i) {
    for (std::size_t j = i; j > 0 && nearer(hits[j], hits[j - 1]); --j) std::swap(hits[j], hits[j - 1]);
  }
}

}  // namespace

// The exact test for one collider, using its current layer and trigger flag. A mask of 5 accepts
// layers 0 and 2. The unsigned cast keeps the shift free of sign extension when bit 31 is set.
bool PhysicsWorldImpl::Accepts(const Collider& collider, PhysicsWorld::QueryFilter filter) {
  const int layer = collider.gameObject().layer();
  return ((static_cast<std::uint32_t>(filter.layerMask) >> layer) & 1u) != 0 &&
         (filter.hitTriggers || !collider.isTrigger());
}

// Resolves a Bullet object to a collider in two ways: an object made for one collider names it
// directly, while a body's object needs the part and index to choose among its solids. Null means
// nothing to report, and the collectors skip it.
Collider* PhysicsWorldImpl::ColliderAt(const btCollisionObject* object, int shapePart, int index) const {
  const auto* info = object != nullptr ? static_cast<const ObjectInfo*>(object->getUserPointer()) : nullptr;
  if (info == nullptr) return nullptr;
  if (info->collider != nullptr) return info->collider;
  if (info->body == nullptr || !info->body->state_) return nullptr;
  const BodyState& state = *info->body->state_;
  if (state.solids.empty()) return nullptr;
  // With a single solid and no compound, the index can only be a triangle, so it must not be used
  // to choose a solid.
  if (!state.compound) return state.solids.front();
  // Relies on compound children being in the same order as solids; reordering one without the
  // other would report the wrong collider.
  if (shapePart < 0 && index >= 0 && index < static_cast<int>(state.solids.size())) return state.solids[index];
  // A mesh child reports its own part and triangle, which hides the child index.
  return state.solids[state.firstConcave >= 0 ? state.firstConcave : 0];
}

// Radius around the shape's own origin, not its centre, so it holds for any rotation. A sphere of
// radius 1 centred 0.5 from the origin gives 1.5.
float PhysicsWorldImpl::BoundingRadius(const btConvexShape& shape) {
  btVector3 center;
  btScalar radius = 0;
  shape.getBoundingSphere(center, radius);
  return radius + center.length();
}

// Returns the usable cast length in metres from the origin, or 0 when the cast can't meet the
// world's box. The direction must be unit length, or the result is not a distance.
float PhysicsWorldImpl::ClipToWorld(const Vector3& origin, const Vector3& direction, float maxDistance,
                                    float radius) const {
  // Bullet works on the segment's end points, so an unlimited cast is cut where it leaves
  // the box around everything in the world.
  btVector3 lo, hi;
  broadphase_->getBroadphaseAabb(lo, hi);
  // The box grows by the shape's radius, since a sweep can touch something while its origin is
  // still outside. The extra metre keeps hits on the box's faces away from the very end of the
  // segment.
  const btScalar pad = radius + 1.0f;
  lo -= btVector3(pad, pad, pad);
  hi += btVector3(pad, pad, pad);
  float exit = kLongestCast;
  for (int axis = 0; axis < 3; ++axis) {
    const float o = origin[axis];
    const float d = direction[axis];
    // A ray parallel to this pair of faces never crosses them: it misses if it starts outside
    // them, otherwise this axis sets no limit. This also avoids dividing by zero.
    if (std::fabs(d) < 1e-12f) {
      if (o < lo[axis] || o > hi[axis]) return 0.0f;
      continue;
    }
    const float t1 = (lo[axis] - o) / d;
    const float t2 = (hi[axis] - o) / d;
    // A negative direction swaps near and far, hence the Max. With faces at -11 and 11, origin 0
    // and direction -0.5, t1 is 22 and t2 is -22, so the ray leaves at 22.
    exit = Mathf::Min(exit, Mathf::Max(t1, t2));
    // Entering one pair of faces after leaving another is a miss. This is only a shortcut: an
    // entry is not compared with exits found on later axes, and the cast itself settles those
    // cases.
    if (Mathf::Min(t1, t2) > exit) return 0.0f;
  }
  // An infinite maxDistance comes down to the exit distance; a box wholly behind the origin gives
  // a negative exit and so 0.
  return Mathf::Max(0.0f, Mathf::Min(maxDistance, exit));
}

RaycastHit PhysicsWorldImpl::MakeHit(Collider& collider, float distance, const Vector3& point, const Vector3& normal,
                                     int triangle) const {
  RaycastHit hit;
  hit.collider = &collider;
  hit.rigidbody = collider.attachedRigidbody();
  // A collider on a body reports the body's transform, which may belong to a parent of the
  // collider's own object.
  hit.transform = hit.rigidbody != nullptr ? &hit.rigidbody->transform() : &collider.transform();
  hit.point = point;
  hit.normal = normal.normalized();
  hit.distance = distance;
  if (triangle >= 0) {
    // Triangle data is filled in only for non-convex meshes; other colliders keep the RaycastHit
    // defaults.
    if (auto* mesh = dynamic_cast<MeshCollider*>(&collider); mesh != nullptr && !mesh->convex()) {
      hit.triangleIndex = triangle;
      hit.textureCoord = mesh->TextureCoordAt(triangle, point);
    }
  }
  return hit;
}

void PhysicsWorldImpl::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                               PhysicsWorld::QueryFilter filter, bool firstOnly, std::vector<RaycastHit>& hits) {
  hits.clear();
  const Vector3 dir = direction.normalized();
  // Invalid input leaves hits empty, as it was cleared first. Writing the test as !(maxDistance >
  // 0) rejects NaN as well.
  if (!Finite(origin) || !Finite(direction) || dir == Vector3::zero || !(maxDistance > 0.0f)) return;
  // The order matters: Sync applies pending scene changes, RefreshAabbs updates the boxes, and
  // only then can ClipToWorld and the ray test rely on the broadphase bounds.
  Sync();
  RefreshAabbs();
  const float length = ClipToWorld(origin, dir, maxDistance, 0.0f);
  if (length <= 0.0f) return;
  std::vector<Candidate>& found = candidates_;
  found.clear();
  RayCollector collector(*this, filter, firstOnly, found);
  world_->rayTest(ToBt(origin), ToBt(origin + dir * length), collector);
  for (const Candidate& candidate : found) {
    // Fractions refer to the clipped segment, not to maxDistance: 0.25 of a 40 m segment is 10 m.
    const float distance = candidate.fraction * length;
    hits.push_back(MakeHit(*candidate.collider, distance, origin + dir * distance, FromBt(candidate.normal),
                           candidate.triangle));
  }
  SortByDistance(hits);
  // Even with firstOnly several candidates can remain, since a hit at 0.8 found before one at 0.3
  // is still in the list. Sorting must come before the cut.
  if (firstOnly && hits.size() > 1) hits.resize(1);
}

void PhysicsWorldImpl::Sweep(const btConvexShape& shape, const Quaternion& rotation, const Vector3& origin,
                             const Vector3& direction, float maxDistance, PhysicsWorld::QueryFilter filter,
                             bool firstOnly, std::vector<RaycastHit>& hits) {
  hits.clear();
  const Vector3 dir = direction.normalized();
  // Unlike a ray, a sweep may have length 0: it then reports just what the shape overlaps at the
  // start.
  if (!Finite(origin) || !Finite(direction) || dir == Vector3::zero || !(maxDistance >= 0.0f)) return;
  Sync();
  RefreshAabbs();
  const btQuaternion turn = ToBt(rotation.normalized());
  const float length = ClipToWorld(origin, dir, maxDistance, BoundingRadius(shape));
  std::vector<Candidate>& found = candidates_;
  found.clear();
  // A length of 0 skips the sweep but not the overlap test below, as the shape may still touch
  // something where it stands.
  if (length > 0.0f) {
    SweepCollector collector(*this, filter, firstOnly, found);
    world_->convexSweepTest(&shape, btTransform(turn, ToBt(origin)), btTransform(turn, ToBt(origin + dir * length)),
                            collector);
  }
  // Colliders touched at the start are added only when all hits are wanted; a firstOnly sweep
  // leaves them out.
  if (!firstOnly) {
    OverlapAt(shape, btTransform(turn, ToBt(origin)), filter, startOverlaps_);
    for (Collider* collider : startOverlaps_) {
      // The start overlap wins over a later sweep hit on the same collider, for instance another
      // face of a mesh, so each collider is reported once.
      found.erase(std::remove_if(found.begin(), found.end(),
                                 [&](const Candidate& candidate) { return candidate.collider == collider; }),
                  found.end());
      // An overlap has no single contact point, so the hit carries distance 0, a zero point and a
      // normal facing back along the sweep.
      hits.push_back(MakeHit(*collider, 0.0f, Vector3::zero, -dir, -1));
    }
  }
  for (const Candidate& candidate : found) {
    hits.push_back(MakeHit(*candidate.collider, candidate.fraction * length, FromBt(candidate.point),
                           FromBt(candidate.normal), candidate.triangle));
  }
  SortByDistance(hits);
  if (firstOnly && hits.size() > 1) hits.resize(1);
}

void PhysicsWorldImpl::Overlap(const btConvexShape& shape, const Quaternion& rotation, const Vector3& position,
                               PhysicsWorld::QueryFilter filter, std::vector<Collider*>& found) {
  found.clear();
  if (!Finite(position)) return;
  Sync();
  RefreshAabbs();
  OverlapAt(shape, btTransform(ToBt(rotation.normalized()), ToBt(position)), filter, found);
}

// Does no syncing, so callers must run Sync and RefreshAabbs first. It empties found, so the
// vector can't be used to add up several tests.
void PhysicsWorldImpl::OverlapAt(const btConvexShape& shape, const btTransform& pose, PhysicsWorld::QueryFilter filter,
                                 std::vector<Collider*>& found) {
  found.clear();
  // The probe is never added to the world; it lives on the stack for this one test and doesn't own
  // the shape.
  btCollisionObject probe;
  // Bullet's setter takes a non-const pointer, hence the cast.
  probe.setCollisionShape(const_cast<btConvexShape*>(&shape));
  probe.setWorldTransform(pose);
  ContactCollector collector(*this, filter, probe, found);
  world_->contactTest(&probe, collector);
}

}  // namespace engine::detail
