#pragma once
// The simulation of one scene, over Bullet. Add it to the frame loop as a system; it steps
// once per fixed step with exactly that step's length: it first pushes moved static and
// kinematic colliders (and teleported bodies) into the simulation, steps, writes dynamic
// bodies back to their Transforms, then calls OnTriggerEnter/Stay/Exit and
// OnCollisionEnter/Stay/Exit on the MonoBehaviours of the objects involved.
//
// Constructing a world makes it the current one (Physics queries and newly enabled physics
// components use it); destroying it restores the previous one and detaches every component
// still registered, which then stays inert. Main thread only.
#include <memory>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector3.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class Collider;

namespace detail {
class PhysicsWorldImpl;
}

class PhysicsWorld : public IEngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld* Current();

  void OnFixedStep(float seconds) override;

  // m/s², (0, −9.81, 0) by default.
  Vector3 gravity() const;
  void SetGravity(const Vector3& value);

  // Brings the simulation up to date with moved Transforms and changed components; steps
  // and queries do this themselves.
  void SyncTransforms();

  // The queries behind Physics. Directions need not be normalised; a zero direction finds
  // nothing; distances may be Mathf::Infinity. Hits come sorted by distance, one per collider.
  struct QueryFilter {
    int layerMask = -1;
    bool hitTriggers = true;
  };
  std::vector<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                  QueryFilter filter, bool firstOnly);
  // Colliders overlapping the sphere at the start come first with distance 0, point zero and
  // the normal against the direction, unless firstOnly (then they are not reported at all).
  std::vector<RaycastHit> SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                     float maxDistance, QueryFilter filter, bool firstOnly);
  std::vector<RaycastHit> BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                                  const Quaternion& orientation, float maxDistance, QueryFilter filter,
                                  bool firstOnly);
  std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, QueryFilter filter);
  std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                    const Quaternion& orientation, QueryFilter filter);

  // The same queries into a vector the caller keeps (its contents are replaced), so a query
  // repeated every frame allocates nothing once the vector has grown.
  void Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, QueryFilter filter, bool firstOnly,
               std::vector<RaycastHit>& hits);
  void SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance, QueryFilter filter,
                  bool firstOnly, std::vector<RaycastHit>& hits);
  void BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
               const Quaternion& orientation, float maxDistance, QueryFilter filter, bool firstOnly,
               std::vector<RaycastHit>& hits);
  void OverlapSphere(const Vector3& position, float radius, QueryFilter filter, std::vector<Collider*>& found);
  void OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation, QueryFilter filter,
                  std::vector<Collider*>& found);

  // The nearest hit only, through storage the world keeps: what a single-hit query needs.
  bool RaycastFirst(const Vector3& origin, const Vector3& direction, float maxDistance, QueryFilter filter,
                    RaycastHit& hit);
  bool SphereCastFirst(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                       QueryFilter filter, RaycastHit& hit);
  bool BoxCastFirst(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                    const Quaternion& orientation, float maxDistance, QueryFilter filter, RaycastHit& hit);

  // What Bullet holds right now: collision objects (bodies, static colliders, triggers riding
  // bodies) and joints. Parked bodies (kinematic, no collider, not jointed to a dynamic
  // body) and joints between them are left out, so these show what each step pays for.
  int simulatedObjectCount() const;
  int simulatedJointCount() const;
  // Wall time spent inside Bullet's own step so far (s): what benchmarks hold the engine's
  // share of a step against.
  double bulletStepSeconds() const;

  // The Bullet side, for the physics components to register with.
  detail::PhysicsWorldImpl& impl() { return *impl_; }

 private:
  bool First(RaycastHit& hit) const;

  std::unique_ptr<detail::PhysicsWorldImpl> impl_;
  PhysicsWorld* previous_ = nullptr;
  std::vector<RaycastHit> firstHits_;  // the single-hit queries' storage
};

}  // namespace engine
