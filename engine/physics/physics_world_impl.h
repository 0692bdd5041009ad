#pragma once
// The Bullet side of a PhysicsWorld (physics sources only): registration of components,
// keeping Bullet's objects in step with the scene, the step itself, contact callbacks and
// queries. Every change a component reports is applied to Bullet at once, so the Bullet
// world is consistent whenever control leaves here. Left to the next step or query: moved
// Transforms, building joints (their bodies may still be coming) and logging unusable
// colliders (they may be set up in the next line).
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/contact_point.h"
#include "engine/physics/contact_pair_table.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/physics_world.h"

namespace engine::detail {

// A collider a cast met, before it becomes a RaycastHit: the nearest meeting per collider.
struct QueryCandidate {
  Collider* collider = nullptr;
  btScalar fraction = 1;
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 0, 0};
  int triangle = -1;
};

class PhysicsWorldImpl {
 public:
  explicit PhysicsWorldImpl(PhysicsWorld& owner);
  ~PhysicsWorldImpl();
  PhysicsWorldImpl(const PhysicsWorldImpl&) = delete;
  PhysicsWorldImpl& operator=(const PhysicsWorldImpl&) = delete;

  // Components report here.
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void ColliderChanged(Collider& collider);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  void BodySettingsChanged(Rigidbody& body);
  void BodyMotionChanged(Rigidbody& body);
  void BodyForcesQueued(Rigidbody& body);
  void BodyMoveQueued(Rigidbody& body);
  void AddJoint(Joint& joint);
  void RemoveJoint(Joint& joint);
  void JointChanged(Joint& joint);

  void Step(float seconds);
  void Sync();

  int simulatedObjectCount() const { return world_->getNumCollisionObjects(); }
  int simulatedJointCount() const { return world_->getNumConstraints(); }
  double bulletStepSeconds() const { return bulletStepSeconds_; }
  // Touching pairs the last step kept for their callbacks: only those with a listener.
  std::size_t trackedPairCount() const { return pairs_.size(); }

  Vector3 gravity() const;
  void SetGravity(const Vector3& value);

  // Each query replaces the contents of `hits` / `found`; with a vector kept by the caller a
  // query allocates only while the vector grows.
  void Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, PhysicsWorld::QueryFilter filter,
               bool firstOnly, std::vector<RaycastHit>& hits);
  void Sweep(const btConvexShape& shape, const Quaternion& rotation, const Vector3& origin, const Vector3& direction,
             float maxDistance, PhysicsWorld::QueryFilter filter, bool firstOnly, std::vector<RaycastHit>& hits);
  void Overlap(const btConvexShape& shape, const Quaternion& rotation, const Vector3& position,
               PhysicsWorld::QueryFilter filter, std::vector<Collider*>& found);
  static float BoundingRadius(const btConvexShape& shape);

  // The collider behind a Bullet object, given the shape part and index Bullet reports
  // (compound child, or mesh part and triangle).
  Collider* ColliderAt(const btCollisionObject* object, int shapePart, int index) const;
  static bool Accepts(const Collider& collider, PhysicsWorld::QueryFilter filter);

 private:
  // A transform carrying registered colliders or bodies, watched so that a sync visits only
  // what moved. A transform is flagged again only after it is read again: the sync reads
  // every one whose objects follow it (a parked body without colliders does not, until it
  // is rebuilt, which reads it).
  struct WatchSlot {
    Transform* transform = nullptr;
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
  };
  struct TrackedPair {
    std::uint64_t keyA = 0;  // the two colliders' ids, smaller first
    std::uint64_t keyB = 0;
    Ref<Collider> a;
    Ref<Collider> b;
    bool trigger = false;
  };
  // Contact data of one touching pair from collider a's side; b's side is the mirror image.
  struct ContactData {
    std::vector<ContactPoint> points;
    Vector3 impulse;
    Vector3 relativeVelocity;
  };
  enum class Phase { Enter, Stay, Exit };
  struct ContactEvent {
    Phase phase = Phase::Enter;
    std::size_t index = 0;  // into pairs_, or into previousPairs_ for Exit
  };

  // Collider placement.
  void Place(Collider& collider);
  void Unplace(Collider& collider, bool rebuildBody);
  bool EnsureShape(Collider& collider, const Vector3& scale);
  void MakeStatic(Collider& collider);
  Rigidbody* FindBody(const Transform& from) const;
  void AddOwnObject(Collider& collider, const btTransform& pose, bool ridesBody);
  void RemoveOwnObject(Collider& collider);

  // Bodies.
  void RebuildBody(Rigidbody& body);
  void ApplyMotion(Rigidbody& body);
  void AddBodyObjects(Rigidbody& body);
  void RemoveBodyObjects(Rigidbody& body);
  void Teleport(Rigidbody& body);
  void UpdateRidingTriggers(Rigidbody& body);
  void ApplyPendingForces(float seconds);
  void ApplyMoves(float seconds);
  void WriteBack();
  void ClampSpin(Rigidbody& body);
  bool NeedsBullet(const Rigidbody& body) const;
  void SettleParking();

  // Joints.
  void TryBuildJoint(Joint& joint);
  void TearDownJoint(Joint& joint);
  void BreakJointsOf(Rigidbody& body);

  // Watching transforms.
  void Watch(Transform& transform, Collider* collider, Rigidbody* body);
  void Unwatch(Transform& transform, Collider* collider, Rigidbody* body);
  void MarkCollider(const Collider& collider);
  void MarkBody(const Rigidbody& body);
  void MarkMoved();

  // Sync helpers.
  void SyncColliders(bool everything);
  void SetProblem(Collider& collider, std::string problem);
  void ReportProblems();
  void SyncBodies(bool everything);
  void RefilterAll();
  void RefreshAabbs();
  void WakeAround(const btVector3& aabbMin, const btVector3& aabbMax);
  void WakeAround(const btCollisionObject& object);
  float ClipToWorld(const Vector3& origin, const Vector3& direction, float maxDistance, float radius) const;
  void OverlapAt(const btConvexShape& shape, const btTransform& pose, PhysicsWorld::QueryFilter filter,
                 std::vector<Collider*>& found);
  RaycastHit MakeHit(Collider& collider, float distance, const Vector3& point, const Vector3& normal, int triangle) const;

  // Contacts.
  void DispatchContacts();
  static bool HasListeners(const Collider& collider);
  ContactData& NewContactData();
  void FillCollision(const ContactData& data, Collider& self, Collider& other, bool selfIsA);
  void Deliver(Phase phase, bool trigger, Collider& self, Collider& other);

  PhysicsWorld& owner_;
  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  std::vector<Joint*> joints_;
  std::vector<Rigidbody*> forceQueue_;
  std::vector<Rigidbody*> moveQueue_;
  std::vector<Rigidbody*> parkedMoved_;  // parked bodies given a velocity by last step's move
  // Every registered body, parents before children, with what the write-back reads of it.
  struct WriteEntry {
    Rigidbody* body = nullptr;
    BodyState* state = nullptr;
    btRigidBody* rigid = nullptr;
  };
  std::vector<WriteEntry> writeOrder_;
  std::vector<Rigidbody*> writeBodies_;  // the sort's storage
  std::vector<Rigidbody*> written_;  // moved by the last step: their boxes are stale until a query
  // Changed since the last sync, flagged by place in colliders_ / bodies_: a sync visits the
  // flagged ones in registration order, as a walk over everything would.
  std::vector<std::uint8_t> colliderMarks_;
  std::vector<std::uint8_t> bodyMarks_;
  bool anyMarked_ = false;
  bool placesStale_ = false;  // the index in a state may be out of date after a removal
  std::vector<WatchSlot> watchSlots_;
  std::vector<std::uint32_t> freeSlots_;
  TransformMoves moves_;  // by watch slot
  // A transform another world watches cannot tell this one: every sync then walks everything.
  bool walkEverything_ = false;
  std::uint64_t seenLayerChanges_ = ~std::uint64_t{0};
  bool writeOrderDirty_ = true;
  bool aabbsStale_ = false;
  bool jointsPending_ = false;
  bool parkingPending_ = false;  // a body may have to join or leave Bullet, or a joint with it
  bool problemsPending_ = false;
  unsigned seenLayerVersion_ = 0;
  btVector3 gravity_{0.0f, -9.81f, 0.0f};
  double bulletStepSeconds_ = 0.0;

  std::vector<TrackedPair> pairs_;  // touching pairs with listeners after the last step
  // Storage DispatchContacts reuses from step to step, so a steady step allocates nothing.
  std::vector<TrackedPair> previousPairs_;
  std::vector<ContactData> contactData_;  // parallel to pairs_; the first contactCount_ are live
  std::size_t contactCount_ = 0;
  ContactPairTable pairIndex_;
  ContactPairTable previousIndex_;
  std::vector<ContactEvent> events_;
  std::vector<Ref<MonoBehaviour>> receivers_;
  Collision collision_;

  // Query storage kept from query to query (nothing a query calls can query again).
  std::vector<QueryCandidate> candidates_;
  std::vector<Collider*> startOverlaps_;
};

// Exactly equal: a shape is rebuilt for any change of scale, however small.
inline bool SameScale(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Whether the collision matrix keeps the two layers (0 … 31, unchecked) apart.
bool LayersIgnored(int layer1, int layer2);

// Changes whenever any transform from `from` up to (not including) `stop` changes locally or
// the chain is re-parented: the world version for a whole chain, else a hash of the part.
std::uint64_t ChainSignature(const Transform& from, const Transform* stop = nullptr);

}  // namespace engine::detail
