/*
 * Keeps colliders, bodies and joints registered with one world and mirrors them in Bullet objects.
 * A collider is either placed under the nearest Rigidbody at or above it or given a static object
 * of its own, and a change to it or its body leads to RebuildBody, which works out shape, mass
 * frame and inertia afresh. Watched transforms leave flags that MarkMoved turns into marks by list
 * position. Joints are registered first and built later by TryBuildJoint, once their bodies belong
 * to this world. SettleParking then keeps bodies Bullet has no use for, and the joints touching
 * them, out of the simulation. Teardown runs the other way: constraints leave before the bodies
 * they refer to.
 */
#include "engine/physics/physics_world_impl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/island_solver_world.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace engine::detail {
namespace {

// Bullet multiplies the frictions of the two objects; √0.6 on each side gives the original
// engine's 0.6 for two default materials.
constexpr btScalar kFriction = btScalar(0.7745967);
// Speeds below which a body may fall asleep (m/s, rad/s), close to the original engine's
// sleep energy of 0.005 per kilogram.
constexpr btScalar kSleepLinear = btScalar(0.1);
constexpr btScalar kSleepAngular = btScalar(0.1);

// Relies on each user pointer in the world being an ObjectInfo or null, since the cast checks
// nothing.
const ObjectInfo* InfoOf(const btBroadphaseProxy* proxy) {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  return object != nullptr ? static_cast<const ObjectInfo*>(object->getUserPointer()) : nullptr;
}

// Which pairs of objects the broadphase lets through: the collision matrix, never a body
// against its own riding triggers, triggers only when a body is involved, and solid
// contacts only when something can move.
class PairFilter : public btOverlapFilterCallback {
 public:
  // Worked cases: a static box against a static trigger gives false because neither has a body; a
  // kinematic body against a static wall gives false because neither is dynamic; a kinematic body
  // against a static trigger gives true. The info of both objects must therefore be filled in
  // before they enter the world.
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
    const ObjectInfo* a = InfoOf(proxy0);
    const ObjectInfo* b = InfoOf(proxy1);
    if (a == nullptr || b == nullptr) {
      return (proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) != 0 &&
             (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) != 0;
    }
    // Two colliders without a body both hold null here, so the null check stops them from counting
    // as parts of one body.
    if (a->body != nullptr && a->body == b->body) return false;
    if (LayersIgnored(a->layer, b->layer)) return false;
    if (a->trigger || b->trigger) return a->body != nullptr || b->body != nullptr;
    return a->dynamic || b->dynamic;
  }
};

// Drag per second as Bullet's damping: Bullet keeps (1 − damping) of the velocity each
// second, the original engine about e^(−drag).
btScalar Damping(float drag) {
  // Drag 0 gives 0, drag 1 gives 1 − e^−1, about 0.632, and from a drag of about 6.9 on the cap of
  // 0.999 applies. Negative drag counts as 0.
  return btScalar(Mathf::Clamp(1.0f - std::exp(-Mathf::Max(0.0f, drag)), 0.0f, 0.999f));
}

// The shifts and odd multipliers can each be undone, so two different inputs never give the same
// output here; collisions can only arise where ChainSignature combines several values.
std::uint64_t Mix(std::uint64_t value) {
  value ^= value >> 30;
  value *= 0xbf58476d1ce4e5b9ull;
  value ^= value >> 27;
  value *= 0x94d049bb133111ebull;
  value ^= value >> 31;
  return value;
}

// Removes each occurrence and keeps the order of the rest; a value that is not in the list is no
// error, which callers rely on when they clear a body out of queues it may not be in.
template <class T>
void EraseValue(std::vector<T*>& list, T* value) {
  list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

// The rotation taking x to axis and y to secondary made perpendicular to it.
btMatrix3x3 JointBasis(const Vector3& axis, const Vector3& secondary) {
  // A zero axis falls back to right, and a secondary that is zero or parallel to the axis falls
  // back to some perpendicular, so the result is always a rotation. For axis (1,0,0) and secondary
  // (1,1,0), the projection leaves y = (0,1,0) and z = (0,0,1), the identity. Bullet's constructor
  // takes rows, hence x, y and z end up as columns.
  Vector3 x = axis.normalized();
  if (x == Vector3::zero) x = Vector3::right;
  Vector3 y = secondary - x * Vector3::Dot(x, secondary);
  y = y.normalized();
  if (y == Vector3::zero) y = Vector3::AnyPerpendicular(x);
  const Vector3 z = Vector3::Cross(x, y);
  return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

}  // namespace

// A value to compare with an earlier one to learn whether a transform has moved. With a stop, the
// walk covers the transforms from the first up to but not including stop, so moving the stop
// itself, normally the body, leaves the signature of a child collider unchanged. Without a stop
// the world version answers directly.
std::uint64_t ChainSignature(const Transform& from, const Transform* stop) {
  if (stop == nullptr) return from.worldVersion();
  std::uint64_t hash = 0x9E3779B97F4A7C15ull;
  for (const Transform* t = &from; t != nullptr && t != stop; t = t->parent()) {
    // The address goes in beside the version, so a different parent changes the result even when
    // the version numbers happen to match.
    hash = Mix(hash ^ static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(t)));
    hash = Mix(hash ^ t->version());
  }
  return hash;
}

PhysicsWorldImpl::PhysicsWorldImpl(PhysicsWorld& owner)
    : owner_(owner),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      filter_(std::make_unique<PairFilter>()),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()) {
  // The callback is installed before any object is added, because Bullet consults it at the moment
  // a pair is formed and does not recheck stored pairs by itself.
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  world_ = std::make_unique<IslandSolverWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), configuration_.get());
  world_->setGravity(gravity_);
  // Static objects only move when we move them (and then update their boxes ourselves).
  world_->setForceUpdateAllAabbs(false);
  seenLayerVersion_ = Physics::layerCollisionVersion();
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
  // A transform flagged gone since the last sync is destroyed already: nothing to tell it.
  for (std::size_t index = 0; index < watchSlots_.size(); ++index) {
    Transform* transform = watchSlots_[index].transform;
    if (transform != nullptr && moves_.flags[index] != TransformMoves::kGone) transform->Unwatch(moves_);
  }
  // Constraints hold references to the rigid bodies, and TearDownJoint also edits the joint lists
  // inside the body states, so joints go while those states still exist.
  for (Joint* joint : std::vector<Joint*>(joints_)) {
    TearDownJoint(*joint);
    joint->state_.reset();
    joint->world_ = nullptr;
  }
  for (Rigidbody* body : bodies_) {
    if (body->state_->inWorld) world_->removeRigidBody(body->state_->body.get());
    body->state_->inWorld = false;
  }
  for (Collider* collider : colliders_) {
    ColliderState& state = *collider->state_;
    if (state.object && state.inWorld) world_->removeCollisionObject(state.object.get());
    collider->state_.reset();
    collider->world_ = nullptr;
  }
  // The last velocities are kept in the component. If the body is added to a world again,
  // RebuildBody starts from them, so a dynamic body carries on at the same speed.
  for (Rigidbody* body : bodies_) {
    body->velocity_ = FromBt(body->state_->body->getLinearVelocity());
    body->angularVelocity_ = FromBt(body->state_->body->getAngularVelocity());
    body->state_.reset();
    body->world_ = nullptr;
    body->hasPending_ = false;
    body->pending_ = {};
    body->hasMovePosition_ = body->hasMoveRotation_ = false;
  }
}

Vector3 PhysicsWorldImpl::gravity() const { return FromBt(gravity_); }

void PhysicsWorldImpl::SetGravity(const Vector3& value) {
  gravity_ = ToBt(value);
  world_->setGravity(gravity_);
  // Bullet only tells awake bodies; sleeping ones would wake with the old gravity.
  for (Rigidbody* body : bodies_) {
    if (body->useGravity_ && !body->isKinematic_) body->state_->body->setGravity(gravity_);
    body->state_->body->activate(true);
  }
}

// ---- colliders ------------------------------------------------------------------------

void PhysicsWorldImpl::AddCollider(Collider& collider) {
  // The state has to exist before Watch, which stores the slot in it, and before Place, which
  // fills in the rest. The index equals the position in both colliders_ and colliderMarks_, which
  // must grow and shrink together.
  collider.world_ = &owner_;
  collider.state_ = std::make_unique<ColliderState>();
  collider.state_->index = static_cast<std::uint32_t>(colliders_.size());
  colliders_.push_back(&collider);
  colliderMarks_.push_back(0);
  Watch(collider.transform(), &collider, nullptr);
  Place(collider);
}

// Finds the collider by search rather than by its stored index, which may be stale after an
// earlier removal. Unplace comes first because it needs the state and takes the shape out of
// Bullet before resetting the state destroys it.
void PhysicsWorldImpl::RemoveCollider(Collider& collider) {
  if (collider.world_ != &owner_) return;
  Unplace(collider, true);
  Unwatch(collider.transform(), &collider, nullptr);
  const auto at = std::find(colliders_.begin(), colliders_.end(), &collider);
  colliderMarks_.erase(colliderMarks_.begin() + (at - colliders_.begin()));
  colliders_.erase(at);
  placesStale_ = true;
  collider.state_.reset();
  collider.world_ = nullptr;
}

// ---- watching transforms --------------------------------------------------------------

void PhysicsWorldImpl::Watch(Transform& transform, Collider* collider, Rigidbody* body) {
  // Each watched transform has one slot, shared by the colliders and bodies on it, so a second
  // component on the same object joins the slot the first one took. Slots given back are reused
  // before the arrays grow; watchSlots_ and moves_.flags keep the same length.
  std::uint32_t index = 0;
  if (transform.WatchedBy(moves_)) {
    index = transform.watchSlot();
  } else {
    if (!freeSlots_.empty()) {
      index = freeSlots_.back();
      freeSlots_.pop_back();
    } else {
      index = static_cast<std::uint32_t>(watchSlots_.size());
      watchSlots_.emplace_back();
      moves_.flags.push_back(0);
    }
    moves_.flags[index] = 0;
    // The transform may refuse, for instance when another world watches it. The slot goes back to
    // the free list, the component stays out of any slot, and walkEverything_ records that flags
    // alone no longer cover everything.
    if (!transform.Watch(moves_, index)) {
      freeSlots_.push_back(index);
      walkEverything_ = true;
      return;
    }
    watchSlots_[index].transform = &transform;
  }
  WatchSlot& slot = watchSlots_[index];
  if (collider != nullptr) {
    collider->state_->watchSlot = index;
    slot.colliders.push_back(collider);
  }
  if (body != nullptr) {
    body->state_->watchSlot = index;
    slot.bodies.push_back(body);
  }
}

void PhysicsWorldImpl::Unwatch(Transform& transform, Collider* collider, Rigidbody* body) {
  const std::uint32_t index = collider != nullptr ? collider->state_->watchSlot : body->state_->watchSlot;
  if (index >= watchSlots_.size()) return;
  WatchSlot& slot = watchSlots_[index];
  const bool member = collider != nullptr
                          ? std::find(slot.colliders.begin(), slot.colliders.end(), collider) != slot.colliders.end()
                          : std::find(slot.bodies.begin(), slot.bodies.end(), body) != slot.bodies.end();
  if (!member) return;  // never watched: another world watches its transform
  if (collider != nullptr) EraseValue(slot.colliders, collider);
  if (body != nullptr) EraseValue(slot.bodies, body);
  if (!slot.colliders.empty() || !slot.bodies.empty()) return;
  // The slot's transform is null once MarkMoved has seen it gone, and then there is nothing to
  // unregister.
  if (slot.transform == &transform) transform.Unwatch(moves_);
  slot.transform = nullptr;
  // Cleared so that the next transform to get this slot does not inherit a move that was not its
  // own.
  moves_.flags[index] = 0;
  freeSlots_.push_back(index);
}

// Writes through the stored index, so after a removal the places must be renumbered first, as
// MarkMoved does.
void PhysicsWorldImpl::MarkCollider(const Collider& collider) {
  colliderMarks_[collider.state_->index] = 1;
  anyMarked_ = true;
}

void PhysicsWorldImpl::MarkBody(const Rigidbody& body) {
  bodyMarks_[body.state_->index] = 1;
  anyMarked_ = true;
}

// Turns the transforms moved since the last sync into marks on what they carry. A removal
// leaves the places of later objects stale until here, so removing many costs one renumbering.
void PhysicsWorldImpl::MarkMoved() {
  // If the collider at place 1 of 4 was removed, those at 2 and 3 now stand at 1 and 2 but still
  // store the old numbers. Marking before this loop would flag the wrong objects or write past the
  // end.
  if (placesStale_) {
    for (std::size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->state_->index = static_cast<std::uint32_t>(i);
    for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->state_->index = static_cast<std::uint32_t>(i);
    placesStale_ = false;
  }
  if (!moves_.any) return;
  // The summary flag is lowered before the scan and each slot's flag as it is handled, so one move
  // produces marks once.
  moves_.any = false;
  for (std::size_t index = 0; index < moves_.flags.size(); ++index) {
    const std::uint8_t flag = moves_.flags[index];
    if (flag == 0) continue;
    moves_.flags[index] = 0;
    WatchSlot& slot = watchSlots_[index];
    // The slot keeps its colliders and bodies until they are unwatched; only the pointer to the
    // destroyed transform is dropped, so it is not used again.
    if (flag == TransformMoves::kGone) slot.transform = nullptr;
    if (slot.transform == nullptr) continue;
    for (const Collider* collider : slot.colliders) MarkCollider(*collider);
    for (const Rigidbody* body : slot.bodies) MarkBody(*body);
  }
}


// Unplacing first means nothing in Bullet refers to the old shape when EnsureShape replaces it. A
// collider under a body costs two rebuilds, one without it and one with it.
void PhysicsWorldImpl::ColliderChanged(Collider& collider) {
  Unplace(collider, true);
  collider.state_->shapeDirty = true;
  Place(collider);
}

// The search starts at the transform itself and the nearest match wins. A Rigidbody that belongs
// to another world, or to none, is passed over and the walk goes on upwards; RemoveBody depends on
// this when it places its colliders anew.
Rigidbody* PhysicsWorldImpl::FindBody(const Transform& from) const {
  for (const Transform* t = &from; t != nullptr; t = t->parent()) {
    if (Rigidbody* body = t->gameObject().GetComponent<Rigidbody>(); body != nullptr && body->world_ == &owner_) {
      return body;
    }
  }
  return nullptr;
}

void PhysicsWorldImpl::Place(Collider& collider) {
  if (Rigidbody* body = FindBody(collider.transform())) {
    collider.state_->body = body;
    body->state_->colliders.push_back(&collider);
    RebuildBody(*body);
  } else {
    MakeStatic(collider);
  }
}

// A solid collider has no object of its own; its shape sits inside the body's. The rebuild is what
// takes it out there, so passing false leaves the body using that shape until someone else
// rebuilds it.
void PhysicsWorldImpl::Unplace(Collider& collider, bool rebuildBody) {
  ColliderState& state = *collider.state_;
  RemoveOwnObject(collider);
  if (Rigidbody* body = state.body) {
    state.body = nullptr;
    EraseValue(body->state_->colliders, &collider);
    if (rebuildBody) RebuildBody(*body);
  }
}

// Returns whether the collider has a usable shape. The cached one serves while the scale is the
// same and nothing marked it dirty. After a problem the shape is empty, so the next call checks
// again instead of trusting the cache.
bool PhysicsWorldImpl::EnsureShape(Collider& collider, const Vector3& scale) {
  ColliderState& state = *collider.state_;
  if (state.shape && !state.shapeDirty && SameScale(scale, state.shapeScale)) return true;
  state.shapeScale = scale;
  state.shapeDirty = false;
  std::string problem = collider.Problem();
  if (!problem.empty()) {
    state.shape = {};
    SetProblem(collider, std::move(problem));
    return false;
  }
  SetProblem(collider, {});
  state.shape = collider.BuildShape(scale);
  return static_cast<bool>(state.shape);
}

// Problems are logged at the next step or query, so that a collider added and then set up
// in the same breath is not reported for the moment in between.
void PhysicsWorldImpl::SetProblem(Collider& collider, std::string problem) {
  // A problem equal to the one last reported is not logged again, while a cleared problem also
  // forgets the report, so the same fault is announced anew if it comes back.
  ColliderState& state = *collider.state_;
  if (problem.empty()) state.reportedProblem.clear();
  state.problem = std::move(problem);
  if (!state.problem.empty() && state.problem != state.reportedProblem) problemsPending_ = true;
}

void PhysicsWorldImpl::ReportProblems() {
  if (!problemsPending_) return;
  problemsPending_ = false;
  for (Collider* collider : colliders_) {
    ColliderState& state = *collider->state_;
    if (state.problem.empty() || state.problem == state.reportedProblem) continue;
    Debug::LogError(state.problem, collider);
    state.reportedProblem = state.problem;
  }
}

void PhysicsWorldImpl::MakeStatic(Collider& collider) {
  ColliderState& state = *collider.state_;
  const Transform& transform = collider.transform();
  // Stored before the shape check, so a collider without a usable shape still has a current
  // signature to compare with.
  state.signature = ChainSignature(transform);
  state.info = {};
  state.info.layer = collider.gameObject().layer();
  const Vector3 scale = transform.lossyScale();
  if (!EnsureShape(collider, scale)) return;
  // The shape offset is applied in the collider's own frame, after its position and rotation. A
  // collider at x = 5 without rotation whose shape offset is 1 along x gets its object at x = 6.
  AddOwnObject(collider, RigidPose(transform) * Translation(collider.ShapeOffset(scale)), false);
  WakeAround(*state.object);
}

// Needs a built shape in the state. The object borrows that shape and points at state.info, so
// both must stay alive and in place while it is in the world.
void PhysicsWorldImpl::AddOwnObject(Collider& collider, const btTransform& pose, bool ridesBody) {
  ColliderState& state = *collider.state_;
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(state.shape.shape.get());
  // With both poses equal Bullet sees no movement between them, so a freshly made object starts
  // without implied velocity.
  object->setWorldTransform(pose);
  object->setInterpolationWorldTransform(pose);
  int flags = ridesBody ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (collider.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object->setCollisionFlags(flags);
  object->setFriction(kFriction);
  state.info.collider = &collider;
  state.info.body = ridesBody ? state.body : nullptr;
  state.info.layer = collider.gameObject().layer();
  state.info.queryLayers = 1u << state.info.layer;
  state.info.trigger = collider.isTrigger();
  state.info.dynamic = false;
  // Set with the info already complete, because adding the object can form pairs at once and
  // PairFilter reads layer, body and trigger from it.
  object->setUserPointer(&state.info);
  // A rider moves with its body every step; a static object only when we move it.
  object->forceActivationState(ridesBody ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  world_->addCollisionObject(object.get());
  state.object = std::move(object);
  state.inWorld = true;
}

void PhysicsWorldImpl::RemoveOwnObject(Collider& collider) {
  ColliderState& state = *collider.state_;
  if (!state.object) return;
  if (state.inWorld) {
    // Done before the removal, while the object still has its place in the world. Bullet does not
    // reconsider a sleeping body just because its support is gone.
    WakeAround(*state.object);
    world_->removeCollisionObject(state.object.get());
  }
  state.object.reset();
  state.inWorld = false;
}

// ---- bodies ---------------------------------------------------------------------------

void PhysicsWorldImpl::AddBody(Rigidbody& body) {
  // Set before the colliders are collected, since FindBody accepts only bodies of this world and
  // would otherwise not return this one.
  body.world_ = &owner_;
  body.state_ = std::make_unique<BodyState>();
  BodyState& state = *body.state_;
  // No motion state is passed, so poses are copied to and from Transforms explicitly. The unit
  // inertia is provisional; RebuildBody replaces it along with the empty shape.
  btRigidBody::btRigidBodyConstructionInfo info(body.mass_, nullptr, &state.empty, btVector3(1, 1, 1));
  info.m_friction = kFriction;
  info.m_linearSleepingThreshold = kSleepLinear;
  info.m_angularSleepingThreshold = kSleepAngular;
  state.body = std::make_unique<btRigidBody>(info);
  state.index = static_cast<std::uint32_t>(bodies_.size());
  bodies_.push_back(&body);
  bodyMarks_.push_back(0);
  Watch(body.transform(), nullptr, &body);
  state.watched = true;
  // Colliders below that now belong to this body rather than to one further up, or none.
  for (Collider* collider : body.GetComponentsInChildren<Collider>()) {
    if (collider->world_ != &owner_ || FindBody(collider->transform()) != &body) continue;
    // The rebuild makes a body further up give up the shape before this one takes it, so no
    // collider is simulated twice.
    Unplace(*collider, true);
    collider->state_->body = &body;
    state.colliders.push_back(collider);
  }
  RebuildBody(body);
  // A joint whose body was not registered yet could not be built, so the arrival of a body is a
  // reason to try again.
  jointsPending_ = true;
}

// The order matters: joints are broken while the body state exists, velocities are read before the
// rigid body is destroyed, and the colliders are placed again only after world_ is null, so
// FindBody skips this body and finds one further up or none.
void PhysicsWorldImpl::RemoveBody(Rigidbody& body) {
  if (body.world_ != &owner_) return;
  BodyState& state = *body.state_;
  BreakJointsOf(body);
  body.velocity_ = FromBt(state.body->getLinearVelocity());
  body.angularVelocity_ = FromBt(state.body->getAngularVelocity());
  if (state.inWorld) {
    WakeAround(*state.body);
    RemoveBodyObjects(body);
  }
  // A copy, because the list belongs to the state, which is reset before the last loop uses it.
  const std::vector<Collider*> orphans = state.colliders;
  for (Collider* collider : orphans) {
    RemoveOwnObject(*collider);
    collider->state_->body = nullptr;
  }
  Unwatch(body.transform(), nullptr, &body);
  const auto at = std::find(bodies_.begin(), bodies_.end(), &body);
  bodyMarks_.erase(bodyMarks_.begin() + (at - bodies_.begin()));
  bodies_.erase(at);
  placesStale_ = true;
  EraseValue(forceQueue_, &body);
  EraseValue(moveQueue_, &body);
  EraseValue(parkedMoved_, &body);
  EraseValue(written_, &body);
  // The order may contain a pointer to this body, so it is emptied now and marked for recomputing
  // rather than patched.
  writeOrder_.clear();
  writeOrderDirty_ = true;
  body.hasPending_ = false;
  body.pending_ = {};
  body.hasMovePosition_ = body.hasMoveRotation_ = false;
  body.state_.reset();
  body.world_ = nullptr;
  for (Collider* collider : orphans) Place(*collider);
}

void PhysicsWorldImpl::BodySettingsChanged(Rigidbody& body) {
  if (body.world_ == &owner_) RebuildBody(body);
}

void PhysicsWorldImpl::BodyMotionChanged(Rigidbody& body) {
  if (body.world_ != &owner_) return;
  // Either way the body starts from rest; a kinematic body's velocity is only what its
  // last move implied.
  body.velocity_ = Vector3::zero;
  body.angularVelocity_ = Vector3::zero;
  BodyState& state = *body.state_;
  // Zeroed in Bullet as well because RebuildBody takes the velocity of a body in the world from
  // there, not from the component.
  state.body->setLinearVelocity(btVector3(0, 0, 0));
  state.body->setAngularVelocity(btVector3(0, 0, 0));
  if (body.isKinematic_) {
    body.hasPending_ = false;
    body.pending_ = {};
    EraseValue(forceQueue_, &body);
  }
  // Rebuilt because a dynamic body cannot use triangle meshes a kinematic one may have.
  RebuildBody(body);
  state.body->setLinearVelocity(btVector3(0, 0, 0));
  state.body->setAngularVelocity(btVector3(0, 0, 0));
  // RebuildBody leaves the interpolation velocities alone, so they are cleared here to stop old
  // motion surviving the switch.
  state.body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
  state.body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
}

void PhysicsWorldImpl::BodyForcesQueued(Rigidbody& body) {
  if (body.world_ == &owner_) forceQueue_.push_back(&body);
}

// A body stands in the queue at most once, however often it is moved before the next step.
void PhysicsWorldImpl::BodyMoveQueued(Rigidbody& body) {
  if (body.world_ == &owner_ && std::find(moveQueue_.begin(), moveQueue_.end(), &body) == moveQueue_.end()) {
    moveQueue_.push_back(&body);
  }
}

// Takes the body out of Bullet, gathers its colliders, derives the mass frame and inertia, then
// puts it back with its velocity. Everything is recomputed from the Transforms, so the pose in
// Bullet is overwritten, and a body that NeedsBullet rejects stays out at the end.
void PhysicsWorldImpl::RebuildBody(Rigidbody& body) {
  BodyState& state = *body.state_;
  // While the body is in the world Bullet has the current velocity; otherwise the component's
  // values are the last known ones.
  btVector3 linear = ToBt(body.velocity_);
  btVector3 angular = ToBt(body.angularVelocity_);
  if (state.inWorld) {
    linear = state.body->getLinearVelocity();
    angular = state.body->getAngularVelocity();
    RemoveBodyObjects(body);
  }
  // The body must let go of its shape first: the compound is destroyed next, and EnsureShape below
  // may replace the shapes of the colliders.
  state.body->setCollisionShape(&state.empty);
  state.compound.reset();
  state.solids.clear();
  state.firstConcave = -1;

  const Transform& bodyTransform = body.transform();
  const btTransform bodyFrame = RigidPose(bodyTransform);
  const btTransform toBody = bodyFrame.inverse();
  const Vector3 bodyScale = bodyTransform.lossyScale();
  std::uint32_t layers = 0;
  for (Collider* collider : state.colliders) {
    ColliderState& cs = *collider->state_;
    const Transform& transform = collider->transform();
    const bool sameObject = &transform == &bodyTransform;
    const Vector3 scale = sameObject ? bodyScale : transform.lossyScale();
    // A collider on the body's own object cannot move relative to it, so a constant does. For a
    // child, the chain below the body tells whether it has shifted within the body.
    cs.signature = sameObject ? 0 : ChainSignature(transform, &bodyTransform);
    cs.info.layer = collider->gameObject().layer();
    if (!EnsureShape(*collider, scale)) continue;
    // With the body at x = 5 and a child at x = 7, neither rotated and no shape offset, the pose
    // in the body is x = 2.
    cs.poseInBody = toBody * (sameObject ? bodyFrame : RigidPose(transform)) * Translation(collider->ShapeOffset(scale));
    if (collider->isTrigger()) continue;  // rides the body as its own object
    if (cs.shape.concave && !body.isKinematic_) {
      SetProblem(*collider, "Physics: MeshCollider on '" + collider->gameObject().name() +
                                "' is not convex, and a non-kinematic Rigidbody cannot collide with triangles; set "
                                "convex or make the body kinematic. The collider is ignored until then.");
      continue;
    }
    SetProblem(*collider, {});
    // Only reached for kinematic bodies, since a concave shape on a dynamic one was skipped above.
    // A value of 0 or more later switches off the mass computation, which makes no sense for
    // triangles.
    if (cs.shape.concave && state.firstConcave < 0) state.firstConcave = static_cast<int>(state.solids.size());
    state.solids.push_back(collider);
    layers |= 1u << cs.info.layer;
  }

  // The body's frame is its centre of mass on its principal axes; offset places it in the
  // object's frame. Without colliders the object's origin serves, with unit inertia.
  btCollisionShape* shape = &state.empty;
  btTransform offset = btTransform::getIdentity();
  btVector3 inertia(1, 1, 1);
  const btScalar mass = body.mass_;
  // A single solid needs no compound: its shape is used directly and the body frame moves to the
  // shape's pose. Bullet cannot compute inertia for triangle meshes, so a concave shape keeps the
  // unit value.
  if (state.solids.size() == 1) {
    ColliderState& cs = *state.solids.front()->state_;
    shape = cs.shape.shape.get();
    offset = cs.poseInBody;
    if (!cs.shape.concave) shape->calculateLocalInertia(mass, inertia);
  } else if (state.solids.size() > 1) {
    const int count = static_cast<int>(state.solids.size());
    // Bullet's tree over the children is built only for more than eight; for fewer, testing them
    // in turn is enough.
    state.compound = std::make_unique<btCompoundShape>(count > 8, count);
    std::vector<btScalar> masses;
    btScalar totalVolume = 0;
    for (Collider* collider : state.solids) {
      const ColliderState& cs = *collider->state_;
      state.compound->addChildShape(cs.poseInBody, cs.shape.shape.get());
      masses.push_back(cs.shape.volume);
      totalVolume += cs.shape.volume;
    }
    if (state.firstConcave < 0) {
      // Mass is shared by volume: volumes 1 and 3 with mass 8 give 2 and 6. If the volumes add up
      // to zero each solid gets an equal part, which avoids a division by zero.
      for (btScalar& share : masses) share = totalVolume > 0 ? share / totalVolume * mass : mass / count;
      state.compound->calculatePrincipalAxisTransform(masses.data(), offset, inertia);
      // The children were added relative to the object and must now be relative to the mass frame,
      // or the shape would be displaced. Two equal boxes at x = 0 and x = 2 put the centre at x =
      // 1, and each ends up one unit from it.
      const btTransform fromPrincipal = offset.inverse();
      for (int i = 0; i < count; ++i) {
        state.compound->updateChildTransform(i, fromPrincipal * state.solids[i]->state_->poseInBody, false);
      }
      // The child updates were told not to refresh the bounds, so this is done once for all of
      // them.
      state.compound->recalculateLocalAabb();
    }
    shape = state.compound.get();
  }
  for (int axis = 0; axis < 3; ++axis) {
    // Written as a negation so that NaN is caught too. Bullet turns an inertia of zero into an
    // inverse of zero, and the body could then not turn about that axis.
    if (!(inertia[axis] > btScalar(1e-9))) inertia[axis] = btScalar(1e-9);
  }

  // Constraint frames are expressed relative to the mass frame, so a different offset makes them
  // wrong. The joints are rebuilt later from the frames they keep relative to the object, so the
  // connection itself does not shift.
  if (!(offset == state.offset)) BreakJointsOf(body);
  state.offset = offset;
  state.offsetInverse = offset.inverse();
  state.inertia = inertia;
  state.body->setCollisionShape(shape);
  const btTransform frame = bodyFrame * offset;
  state.body->setWorldTransform(frame);
  state.body->setInterpolationWorldTransform(frame);
  state.info = {};
  state.info.body = &body;
  state.info.layer = body.gameObject().layer();
  // The union of the layers of the solids: solids on layers 0 and 3 give 1 | 8 = 9. Riding
  // triggers are absent because they carry their own info.
  state.info.queryLayers = layers;
  state.body->setUserPointer(&state.info);
  // Needs state.inertia and the world pose set above, and must precede AddBodyObjects so that the
  // body enters the world with its final flags and info.dynamic.
  ApplyMotion(body);
  if (!body.isKinematic_) {
    state.body->setLinearVelocity(linear);
    state.body->setAngularVelocity(angular);
  } else {
    state.body->setLinearVelocity(btVector3(0, 0, 0));
    state.body->setAngularVelocity(btVector3(0, 0, 0));
  }
  AddBodyObjects(body);
  if (!state.watched) {
    Watch(body.transform(), nullptr, &body);
    state.watched = true;
  }
  state.signature = ChainSignature(bodyTransform);
  state.needsRebuild = false;
  writeOrderDirty_ = true;
}

void PhysicsWorldImpl::ApplyMotion(Rigidbody& body) {
  BodyState& state = *body.state_;
  btRigidBody& rigid = *state.body;
  if (body.isKinematic_) {
    // Bullet expects mass zero for kinematic bodies. That call also sets the static flag, which is
    // why the dynamic branch clears both flags.
    rigid.setMassProps(0, btVector3(0, 0, 0));
    rigid.setCollisionFlags(rigid.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    rigid.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    rigid.setCollisionFlags(rigid.getCollisionFlags() &
                            ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
    rigid.setMassProps(body.mass_, state.inertia);
    // Forced, because the ordinary setter does not leave DISABLE_DEACTIVATION, the state a
    // formerly kinematic body is in.
    rigid.forceActivationState(ACTIVE_TAG);
    rigid.setDeactivationTime(0);
  }
  // No gyroscopic term: a free body keeps its spin, as in the original engine.
  rigid.setFlags(body.useGravity_ ? 0 : BT_DISABLE_WORLD_GRAVITY);
  // Bullet stores gravity as a force computed from the mass, so this has to follow setMassProps.
  rigid.setGravity(body.useGravity_ && !body.isKinematic_ ? gravity_ : btVector3(0, 0, 0));
  rigid.setDamping(Damping(body.drag_), Damping(body.angularDrag_));
  const RigidbodyConstraints frozen = body.constraints_;
  // A frozen axis gets factor 0, so FreezePositionX alone gives a linear factor of (0, 1, 1).
  auto free = [&](RigidbodyConstraints flag) { return HasFlag(frozen, flag) ? btScalar(0) : btScalar(1); };
  rigid.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX), free(RigidbodyConstraints::FreezePositionY),
                                  free(RigidbodyConstraints::FreezePositionZ)));
  rigid.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX), free(RigidbodyConstraints::FreezeRotationY),
                                   free(RigidbodyConstraints::FreezeRotationZ)));
  // The world-space inertia depends on the local inertia and the rotation, both of which may have
  // just changed.
  rigid.updateInertiaTensor();
  state.info.dynamic = !body.isKinematic_;
}

// Every body in Bullet costs a pose update, a box refresh and a broadphase entry per step,
// even one that can touch nothing; a rag-doll at rest is one of those per limb.
bool PhysicsWorldImpl::NeedsBullet(const Rigidbody& body) const {
  if (!body.isKinematic_) return true;
  const BodyState& state = *body.state_;
  if (!state.solids.empty()) return true;
  for (const Collider* collider : state.colliders) {
    // A trigger without a shape gets no object, so it is no reason to keep the body in.
    if (collider->isTrigger() && collider->state_->shape) return true;
  }
  for (const Joint* joint : state.joints) {
    const JointState& js = *joint->state_;
    const Rigidbody* other = js.body == &body ? js.connected : js.body;
    // A dynamic partner needs this body as its anchor. A joint to the fixed world has no partner
    // here and does not count.
    if (other != nullptr && !other->isKinematic_) return true;
  }
  return false;
}

// Runs before every step and query: joins the bodies that now need Bullet (posed from their
// Transforms), parks the others, and lets joints into Bullet only with both bodies there.
void PhysicsWorldImpl::SettleParking() {
  if (!parkingPending_) return;
  // Bodies go first because the joint loop reads inWorld. RebuildBody raises parkingPending_ again
  // through AddBodyObjects, so the flag can only be lowered at the end.
  for (Rigidbody* body : bodies_) {
    if (body->state_->inWorld != NeedsBullet(*body)) RebuildBody(*body);
  }
  for (Joint* joint : joints_) {
    JointState& js = *joint->state_;
    if (!js.constraint) continue;
    const bool wanted = js.body->state_->inWorld && (js.connected == nullptr || js.connected->state_->inWorld);
    if (wanted == js.inBullet) continue;
    if (wanted) {
      world_->addConstraint(js.constraint.get(), !joint->enableCollision_);
    } else {
      world_->removeConstraint(js.constraint.get());
    }
    js.inBullet = wanted;
  }
  parkingPending_ = false;
}

void PhysicsWorldImpl::AddBodyObjects(Rigidbody& body) {
  BodyState& state = *body.state_;
  state.riders = 0;
  parkingPending_ = true;
  // A parked body keeps its state and shape, ready for a later rebuild when it is needed again.
  if (!NeedsBullet(body)) {
    state.inWorld = false;
    return;
  }
  world_->addRigidBody(state.body.get());
  if (!body.isKinematic_) {
    state.body->setGravity(body.useGravity_ ? gravity_ : btVector3(0, 0, 0));
    state.body->activate(true);
  }
  state.inWorld = true;
  // Undoes the mass offset, since poseInBody of a trigger is relative to the object and not to the
  // centre of mass.
  const btTransform objectFrame = state.body->getWorldTransform() * state.offsetInverse;
  for (Collider* collider : state.colliders) {
    ColliderState& cs = *collider->state_;
    if (!collider->isTrigger() || !cs.shape) continue;
    AddOwnObject(*collider, objectFrame * cs.poseInBody, true);
    ++state.riders;
  }
}

void PhysicsWorldImpl::RemoveBodyObjects(Rigidbody& body) {
  BodyState& state = *body.state_;
  for (Collider* collider : state.colliders) {
    if (collider->isTrigger()) RemoveOwnObject(*collider);
  }
  if (state.inWorld) world_->removeRigidBody(state.body.get());
  state.inWorld = false;
  state.riders = 0;
}

// Moves a body to where its Transform now is without treating the jump as motion. A dynamic body
// keeps its real velocity and is woken. A parked one needs nothing, as it is posed from its
// Transform when it joins.
void PhysicsWorldImpl::Teleport(Rigidbody& body) {
  BodyState& state = *body.state_;
  if (!state.inWorld) return;
  const btTransform frame = RigidPose(body.transform()) * state.offset;
  btRigidBody& rigid = *state.body;
  rigid.setWorldTransform(frame);
  // The same pose for the interpolation start, so a kinematic body gets no velocity from a jump.
  rigid.setInterpolationWorldTransform(frame);
  rigid.setInterpolationLinearVelocity(btVector3(0, 0, 0));
  rigid.setInterpolationAngularVelocity(btVector3(0, 0, 0));
  rigid.updateInertiaTensor();
  if (!body.isKinematic_) rigid.activate(true);
  // Boxes of inactive objects are not refreshed by the world, so the body's is brought up to date
  // here, and those of its riders once they have been moved.
  world_->updateSingleAabb(&rigid);
  UpdateRidingTriggers(body);
  for (Collider* collider : state.colliders) {
    if (collider->isTrigger() && collider->state_->inWorld) world_->updateSingleAabb(collider->state_->object.get());
  }
}

void PhysicsWorldImpl::UpdateRidingTriggers(Rigidbody& body) {
  BodyState& state = *body.state_;
  if (state.riders == 0) return;
  const btTransform objectFrame = state.body->getWorldTransform() * state.offsetInverse;
  for (Collider* collider : state.colliders) {
    ColliderState& cs = *collider->state_;
    if (!collider->isTrigger() || !cs.inWorld) continue;
    const btTransform pose = objectFrame * cs.poseInBody;
    cs.object->setWorldTransform(pose);
    cs.object->setInterpolationWorldTransform(pose);
  }
}

// Shortens the vector and keeps its direction: a spin of (0, 0, 10) with limit 7 becomes (0, 0,
// 7). A negative limit counts as 0 and stops the spin.
void PhysicsWorldImpl::ClampSpin(Rigidbody& body) {
  btRigidBody& rigid = *body.state_->body;
  const btScalar limit = Mathf::Max(0.0f, body.maxAngularVelocity_);
  const btVector3 spin = rigid.getAngularVelocity();
  const btScalar speed = spin.length();
  if (speed > limit && speed > 0) rigid.setAngularVelocity(spin * (limit / speed));
}

// ---- joints ---------------------------------------------------------------------------

void PhysicsWorldImpl::AddJoint(Joint& joint) {
  joint.world_ = &owner_;
  joint.state_ = std::make_unique<JointState>();
  joints_.push_back(&joint);
  jointsPending_ = true;
}

void PhysicsWorldImpl::RemoveJoint(Joint& joint) {
  if (joint.world_ != &owner_) return;
  TearDownJoint(joint);
  EraseValue(joints_, &joint);
  joint.state_.reset();
  joint.world_ = nullptr;
}

void PhysicsWorldImpl::JointChanged(Joint& joint) {
  if (joint.world_ != &owner_) return;
  TearDownJoint(joint);
  // Makes the next build capture the frames from the current poses. TearDownJoint alone keeps
  // them, so a joint rebuilt because a body changed holds its original alignment.
  joint.state_->framesSet = false;
  // Needed here too, because TearDownJoint returns early when there was no constraint.
  jointsPending_ = true;
}

// Does nothing for an unbuilt joint. The constraint leaves Bullet before it is destroyed, and both
// bodies forget the joint, so parking can be decided afresh.
void PhysicsWorldImpl::TearDownJoint(Joint& joint) {
  JointState& state = *joint.state_;
  if (!state.constraint) return;
  if (state.inBullet) world_->removeConstraint(state.constraint.get());
  state.inBullet = false;
  parkingPending_ = true;
  if (state.body != nullptr && state.body->state_) EraseValue(state.body->state_->joints, &joint);
  if (state.connected != nullptr && state.connected->state_) EraseValue(state.connected->state_->joints, &joint);
  state.constraint.reset();
  state.body = nullptr;
  state.connected = nullptr;
  jointsPending_ = true;
}

void PhysicsWorldImpl::BreakJointsOf(Rigidbody& body) {
  // Iterates over a copy because TearDownJoint erases from the very list being walked.
  for (Joint* joint : std::vector<Joint*>(body.state_->joints)) TearDownJoint(*joint);
}

// Can be called repeatedly: a built joint is left alone, and one whose bodies are not ready
// returns without change and can be tried later. The missing Rigidbody is reported once until one
// has been found.
void PhysicsWorldImpl::TryBuildJoint(Joint& joint) {
  JointState& state = *joint.state_;
  if (state.constraint) return;
  Rigidbody* body = joint.GetComponent<Rigidbody>();
  if (body == nullptr) {
    if (!state.reportedNoBody) {
      Debug::LogError(std::string("Physics: ") + joint.typeName() + " on '" + joint.gameObject().name() +
                          "' has no Rigidbody on its object; add one, or remove the joint. The joint does nothing "
                          "until then.",
                      &joint);
      state.reportedNoBody = true;
    }
    return;
  }
  state.reportedNoBody = false;
  if (body->world_ != &owner_) return;
  Rigidbody* connected = joint.connectedBody_.get();
  if (connected == nullptr && joint.connectedBody_.id()) return;  // its body was destroyed: let go
  if (connected != nullptr && (connected->world_ != &owner_ || connected == body)) return;

  // Frames are kept relative to the objects and without mass offsets, so they survive a change of
  // mass frame. With the body at x = 0, an anchor at 1 and a scale of 2, the joint sits at x = 2;
  // a connected body at x = 5 stores −3.
  if (!state.framesSet) {
    const Transform& t = body->transform();
    const btTransform local(JointBasis(joint.axis_, joint.secondaryAxis()),
                            ToBt(Vector3::Scale(joint.anchor_, t.lossyScale())));
    const btTransform world = RigidPose(t) * local;
    state.frameInBody = local;
    state.frameInConnected = connected != nullptr ? RigidPose(connected->transform()).inverse() * world : world;
    state.framesSet = true;
  }
  btRigidBody& a = *body->state_->body;
  // Without a connected body the partner is Bullet's fixed body at the origin, so the frame in
  // world coordinates can be used as it is.
  btRigidBody& b = connected != nullptr ? *connected->state_->body : btTypedConstraint::getFixedBody();
  // Converts from the object's frame to the mass frame, which is what Bullet measures constraint
  // frames against.
  const btTransform frameA = body->state_->offsetInverse * state.frameInBody;
  const btTransform frameB =
      connected != nullptr ? connected->state_->offsetInverse * state.frameInConnected : state.frameInConnected;
  state.constraint = joint.CreateConstraint(a, b, frameA, frameB);
  // If either body is parked the constraint stays outside for now; SettleParking adds it once both
  // are in.
  state.inBullet = body->state_->inWorld && (connected == nullptr || connected->state_->inWorld);
  if (state.inBullet) world_->addConstraint(state.constraint.get(), !joint.enableCollision_);
  parkingPending_ = true;
  state.body = body;
  state.connected = connected;
  // Both bodies list the joint, because NeedsBullet looks for a dynamic partner from either side
  // and BreakJointsOf must find it from either body.
  body->state_->joints.push_back(&joint);
  if (connected != nullptr) connected->state_->joints.push_back(&joint);
  if (!body->isKinematic_) a.activate(true);
  if (connected != nullptr && !connected->isKinematic_) b.activate(true);
}

}  // namespace engine::detail
