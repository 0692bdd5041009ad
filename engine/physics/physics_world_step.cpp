// The fixed step: bringing Bullet up to date with the scene, stepping, writing bodies back
// and calling the contact callbacks.
#include <algorithm>
#include <chrono>
#include <exception>
#include <string>
#include <utility>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/mono_behaviour.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"

namespace engine::detail {
namespace {

// Solid contacts count from this close, as the original engine's default contact offset (m).
constexpr btScalar kContactOffset = btScalar(0.01);

int Depth(const Transform& transform) {
  int depth = 0;
  for (const Transform* t = transform.parent(); t != nullptr; t = t->parent()) ++depth;
  return depth;
}

std::uint64_t KeyOf(const Object& object) {
  return (static_cast<std::uint64_t>(object.id().index) << 32) | object.id().generation;
}

template <class Call>
void Guarded(const char* what, const MonoBehaviour& receiver, Call call) {
  try {
    call();
  } catch (const std::exception& error) {
    Debug::LogError(std::string(what) + " failed: " + error.what(), &receiver);
  } catch (...) {
    Debug::LogError(std::string(what) + " failed with a non-standard exception", &receiver);
  }
}

void CollectReceivers(const GameObject& object, std::vector<Ref<MonoBehaviour>>& out) {
  if (object.contactReceiverCount() == 0) return;
  const std::size_t count = object.componentCount();
  for (std::size_t i = 0; i < count; ++i) {
    const Component* component = object.componentAt(i);
    if (component == nullptr || !component->IsAlive() || !component->receivesContacts()) continue;
    if (auto* behaviour = dynamic_cast<const MonoBehaviour*>(component)) out.emplace_back(behaviour);
  }
}

}  // namespace

// ---- sync -----------------------------------------------------------------------------

void PhysicsWorldImpl::Sync() {
  const unsigned version = Physics::layerCollisionVersion();
  if (version != seenLayerVersion_) {
    seenLayerVersion_ = version;
    RefilterAll();
  }
  // Watched transforms tell what moved; layers are polled (a change of any walks everything);
  // components report their own changes.
  MarkMoved();
  const bool everything = walkEverything_ || GameObject::layerChangeCount() != seenLayerChanges_;
  if (everything || anyMarked_) {
    SyncColliders(everything);
    SyncBodies(everything);
    anyMarked_ = false;
    seenLayerChanges_ = GameObject::layerChangeCount();
  }
  ReportProblems();
  if (jointsPending_) {
    jointsPending_ = false;
    for (Joint* joint : std::vector<Joint*>(joints_)) TryBuildJoint(*joint);
  }
  SettleParking();
}

// Visits the colliders marked as changed, or all of them; unchanged ones would be skipped.
void PhysicsWorldImpl::SyncColliders(bool everything) {
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    if (!everything && colliderMarks_[i] == 0) continue;
    colliderMarks_[i] = 0;
    Collider& collider = *colliders_[i];
    ColliderState& state = *collider.state_;
    const Transform& transform = collider.transform();
    const int layer = collider.gameObject().layer();
    if (Rigidbody* body = state.body) {
      const Transform& bodyTransform = body->transform();
      if (&transform == &bodyTransform) {
        if (layer != state.info.layer) {
          body->state_->needsRebuild = true;
          MarkBody(*body);
        }
        continue;
      }
      // The signature is made of local versions; reading the world values is what makes the
      // transform tell of its next move.
      transform.worldVersion();
      if (ChainSignature(transform, &bodyTransform) == state.signature && layer == state.info.layer) continue;
      if (FindBody(transform) != body) {
        Unplace(collider, true);
        Place(collider);
      } else {
        body->state_->needsRebuild = true;
        MarkBody(*body);
      }
      continue;
    }
    const std::uint64_t signature = ChainSignature(transform);
    if (signature == state.signature && layer == state.info.layer) continue;
    const Vector3 scale = transform.lossyScale();
    if (!state.inWorld || layer != state.info.layer || !SameScale(scale, state.shapeScale) ||
        FindBody(transform) != nullptr) {
      Unplace(collider, true);
      Place(collider);
      continue;
    }
    btCollisionObject& object = *state.object;
    const btTransform pose = RigidPose(transform) * Translation(collider.ShapeOffset(scale));
    WakeAround(object);
    object.setWorldTransform(pose);
    object.setInterpolationWorldTransform(pose);
    world_->updateSingleAabb(&object);
    WakeAround(object);
    state.signature = signature;
  }
}

void PhysicsWorldImpl::SyncBodies(bool everything) {
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    if (!everything && bodyMarks_[i] == 0) continue;
    bodyMarks_[i] = 0;
    Rigidbody* body = bodies_[i];
    BodyState& state = *body->state_;
    if (!state.needsRebuild && body->gameObject().layer() != state.info.layer) state.needsRebuild = true;
    // Parked without colliders: nothing to follow; joining poses it from its Transform. Its
    // moves (an animated bone's, every frame) are not watched until a rebuild needs them.
    if (!state.needsRebuild && !state.inWorld && state.colliders.empty()) {
      if (state.watched) {
        Unwatch(body->transform(), nullptr, body);
        state.watched = false;
      }
      continue;
    }
    if (!state.needsRebuild) {
      const std::uint64_t signature = ChainSignature(body->transform());
      if (signature == state.signature) continue;
      writeOrderDirty_ = true;
      for (Collider* collider : state.colliders) {
        if (!SameScale(collider->transform().lossyScale(), collider->state_->shapeScale)) {
          state.needsRebuild = true;
          break;
        }
      }
      if (!state.needsRebuild) {
        Teleport(*body);
        state.signature = signature;
        continue;
      }
    }
    RebuildBody(*body);
  }
}

void PhysicsWorldImpl::RefilterAll() {
  // Re-adding makes the broadphase ask the filter again about every pair.
  for (Rigidbody* body : bodies_) {
    if (!body->state_->inWorld) continue;
    RemoveBodyObjects(*body);
    AddBodyObjects(*body);
  }
  for (Collider* collider : colliders_) {
    ColliderState& state = *collider->state_;
    if (state.body != nullptr || !state.inWorld) continue;
    world_->removeCollisionObject(state.object.get());
    state.object->forceActivationState(ISLAND_SLEEPING);
    world_->addCollisionObject(state.object.get());
  }
}

// Only what the step moved: everything else keeps the box it was given when it was placed.
void PhysicsWorldImpl::RefreshAabbs() {
  if (!aabbsStale_) return;
  for (Rigidbody* body : written_) {
    BodyState& state = *body->state_;
    if (!state.inWorld) continue;
    world_->updateSingleAabb(state.body.get());
    if (state.riders == 0) continue;
    for (Collider* collider : state.colliders) {
      if (collider->isTrigger() && collider->state_->inWorld) world_->updateSingleAabb(collider->state_->object.get());
    }
  }
  written_.clear();
  aabbsStale_ = false;
}

void PhysicsWorldImpl::WakeAround(const btVector3& aabbMin, const btVector3& aabbMax) {
  class : public btBroadphaseAabbCallback {
   public:
    bool process(const btBroadphaseProxy* proxy) override {
      auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (btRigidBody* body = btRigidBody::upcast(object); body != nullptr && !body->isStaticOrKinematicObject()) {
        body->activate(true);
      }
      return true;
    }
  } waker;
  const btVector3 pad(0.05f, 0.05f, 0.05f);
  broadphase_->aabbTest(aabbMin - pad, aabbMax + pad, waker);
}

void PhysicsWorldImpl::WakeAround(const btCollisionObject& object) {
  btVector3 aabbMin, aabbMax;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), aabbMin, aabbMax);
  WakeAround(aabbMin, aabbMax);
}

// ---- step -----------------------------------------------------------------------------

void PhysicsWorldImpl::Step(float seconds) {
  Sync();
  ApplyMoves(seconds);
  ApplyPendingForces(seconds);
  for (Rigidbody* body : bodies_) {
    BodyState& state = *body->state_;
    if (state.inWorld && !body->isKinematic_) state.preStepVelocity = state.body->getLinearVelocity();
  }
  const auto bulletStart = std::chrono::steady_clock::now();
  world_->stepSimulation(seconds, 0);
  bulletStepSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - bulletStart).count();
  WriteBack();
  DispatchContacts();
}

void PhysicsWorldImpl::ApplyMoves(float seconds) {
  // As Bullet does for a kinematic body: the velocity a move implies lasts one step.
  for (Rigidbody* body : parkedMoved_) {
    if (body->state_->inWorld) continue;  // joined since: Bullet owns its velocity now
    body->state_->body->setLinearVelocity(btVector3(0, 0, 0));
    body->state_->body->setAngularVelocity(btVector3(0, 0, 0));
  }
  parkedMoved_.clear();
  for (Rigidbody* body : moveQueue_) {
    BodyState& state = *body->state_;
    if (!state.inWorld) {
      // Parked, so kinematic: the move simply lands, as the write-back would have put it.
      Transform& transform = body->transform();
      const btTransform from = RigidPose(transform);
      btTransform to = from;
      if (body->hasMovePosition_) to.setOrigin(ToBt(body->movePosition_));
      if (body->hasMoveRotation_) to.setRotation(ToBt(body->moveRotation_.normalized()));
      body->hasMovePosition_ = body->hasMoveRotation_ = false;
      btVector3 linear, angular;
      btTransformUtil::calculateVelocity(from, to, seconds, linear, angular);
      state.body->setLinearVelocity(linear);
      state.body->setAngularVelocity(angular);
      parkedMoved_.push_back(body);
      transform.SetPositionAndRotation(FromBt(to.getOrigin()), FromBt(to.getRotation()));
      continue;
    }
    btTransform objectFrame = state.body->getWorldTransform() * state.offsetInverse;
    if (body->hasMovePosition_) objectFrame.setOrigin(ToBt(body->movePosition_));
    if (body->hasMoveRotation_) objectFrame.setRotation(ToBt(body->moveRotation_.normalized()));
    body->hasMovePosition_ = body->hasMoveRotation_ = false;
    const btTransform frame = objectFrame * state.offset;
    btRigidBody& rigid = *state.body;
    rigid.setWorldTransform(frame);
    if (body->isKinematic_) {
      // The interpolation start stays where it was: Bullet turns the move into a velocity.
      state.moved = true;
    } else {
      rigid.setInterpolationWorldTransform(frame);
      rigid.activate(true);
    }
    rigid.updateInertiaTensor();
  }
  moveQueue_.clear();
}

void PhysicsWorldImpl::ApplyPendingForces(float seconds) {
  const btScalar dt = seconds;
  for (Rigidbody* body : forceQueue_) {
    const Rigidbody::PendingForces pending = body->pending_;
    body->pending_ = {};
    body->hasPending_ = false;
    BodyState& state = *body->state_;
    if (!state.inWorld || body->isKinematic_) continue;
    btRigidBody& rigid = *state.body;
    const btVector3 linear = (ToBt(pending.force) * dt + ToBt(pending.impulse)) * rigid.getInvMass() +
                             ToBt(pending.velocityChange) + ToBt(pending.acceleration) * dt;
    const btVector3 angular = rigid.getInvInertiaTensorWorld() * (ToBt(pending.torque) * dt + ToBt(pending.angularImpulse)) +
                              ToBt(pending.angularVelocityChange) + ToBt(pending.angularAcceleration) * dt;
    rigid.setLinearVelocity(rigid.getLinearVelocity() + linear * rigid.getLinearFactor());
    rigid.setAngularVelocity(rigid.getAngularVelocity() + angular * rigid.getAngularFactor());
    ClampSpin(*body);
    rigid.activate(true);
  }
  forceQueue_.clear();
}

void PhysicsWorldImpl::WriteBack() {
  if (writeOrderDirty_) {
    // Parents first, so writing a child is not undone by moving its parent afterwards.
    for (Rigidbody* body : bodies_) body->state_->depth = Depth(body->transform());
    writeBodies_ = bodies_;
    std::stable_sort(writeBodies_.begin(), writeBodies_.end(),
                     [](const Rigidbody* a, const Rigidbody* b) { return a->state_->depth < b->state_->depth; });
    writeOrder_.clear();
    for (Rigidbody* body : writeBodies_) writeOrder_.push_back({body, body->state_.get(), body->state_->body.get()});
    writeOrderDirty_ = false;
  }
  written_.clear();
  // The walk mostly waits for bodies coming from memory, Bullet's and ours: ask for those a
  // few places ahead while this one is handled.
  constexpr std::size_t kLookahead = 8;
  const std::size_t count = writeOrder_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kLookahead < count) {
      const WriteEntry& ahead = writeOrder_[i + kLookahead];
      __builtin_prefetch(&ahead.body->isKinematic_);
      __builtin_prefetch(&ahead.state->inWorld);
      const char* rigid = reinterpret_cast<const char*>(ahead.rigid);
      for (std::size_t line = 0; line < 4; ++line) __builtin_prefetch(rigid + 64 * line);
    }
    const WriteEntry& entry = writeOrder_[i];
    Rigidbody* body = entry.body;
    BodyState& state = *entry.state;
    if (!state.inWorld) continue;
    if (body->isKinematic_) {
      if (!state.moved) continue;
      state.moved = false;
    } else {
      if (!entry.rigid->isActive()) continue;
      ClampSpin(*body);
    }
    const btTransform frame = entry.rigid->getWorldTransform() * state.offsetInverse;
    body->transform().SetPositionAndRotation(FromBt(frame.getOrigin()), FromBt(frame.getRotation()));
    UpdateRidingTriggers(*body);
    written_.push_back(body);
  }
  // A transform carrying only a written body is mirrored once the body's signature is taken
  // from it, however it moved before, so the next sync need not visit it. Moves of anything
  // else (a body below that was not written, a child collider) still count.
  for (Rigidbody* body : written_) {
    Transform& transform = body->transform();
    body->state_->signature = ChainSignature(transform);
    if (transform.WatchedBy(moves_) && watchSlots_[body->state_->watchSlot].bodies.size() == 1) {
      moves_.flags[body->state_->watchSlot] = 0;
    }
  }
  aabbsStale_ = true;
}

// ---- contacts -------------------------------------------------------------------------

// A behaviour on the collider's object or on its body's object hears the collider's contacts.
bool PhysicsWorldImpl::HasListeners(const Collider& collider) {
  if (collider.gameObject().contactReceiverCount() > 0) return true;
  const Rigidbody* body = collider.state_->body;
  return body != nullptr && body->gameObject().contactReceiverCount() > 0;
}

PhysicsWorldImpl::ContactData& PhysicsWorldImpl::NewContactData() {
  if (contactCount_ == contactData_.size()) contactData_.emplace_back();
  ContactData& data = contactData_[contactCount_++];
  data.points.clear();
  data.impulse = Vector3::zero;
  data.relativeVelocity = Vector3::zero;
  return data;
}

void PhysicsWorldImpl::FillCollision(const ContactData& data, Collider& self, Collider& other, bool selfIsA) {
  Collision& out = collision_;
  out.contacts_.assign(data.points.begin(), data.points.end());
  for (ContactPoint& point : out.contacts_) {
    point.thisCollider = &self;
    point.otherCollider = &other;
    if (!selfIsA) point.normal = -point.normal;
  }
  const float sign = selfIsA ? 1.0f : -1.0f;
  out.collider_ = &other;
  out.rigidbody_ = other.attachedRigidbody();
  out.relativeVelocity_ = data.relativeVelocity * sign;
  out.impulse_ = data.impulse * sign;
}

// Calls the callback on every listening MonoBehaviour of self's object and of its body's
// object, as long as both colliders live; the receivers are collected first because a
// callback may add or destroy components. Solid contacts pass collision_, filled by
// FillCollision.
void PhysicsWorldImpl::Deliver(Phase phase, bool trigger, Collider& self, Collider& other) {
  receivers_.clear();
  CollectReceivers(self.gameObject(), receivers_);
  if (Rigidbody* body = self.attachedRigidbody(); body != nullptr && &body->gameObject() != &self.gameObject()) {
    CollectReceivers(body->gameObject(), receivers_);
  }
  if (receivers_.empty()) return;
  const Ref<Collider> selfRef(self);
  const Ref<Collider> otherRef(other);
  const Collision& collision = collision_;
  for (std::size_t i = 0; i < receivers_.size(); ++i) {
    if (!selfRef || !otherRef) return;
    MonoBehaviour* receiver = receivers_[i].get();
    if (receiver == nullptr) continue;
    if (trigger) {
      switch (phase) {
        case Phase::Enter: Guarded("OnTriggerEnter", *receiver, [&] { receiver->OnTriggerEnter(other); }); break;
        case Phase::Stay: Guarded("OnTriggerStay", *receiver, [&] { receiver->OnTriggerStay(other); }); break;
        case Phase::Exit: Guarded("OnTriggerExit", *receiver, [&] { receiver->OnTriggerExit(other); }); break;
      }
    } else {
      switch (phase) {
        case Phase::Enter: Guarded("OnCollisionEnter", *receiver, [&] { receiver->OnCollisionEnter(collision); }); break;
        case Phase::Stay: Guarded("OnCollisionStay", *receiver, [&] { receiver->OnCollisionStay(collision); }); break;
        case Phase::Exit: Guarded("OnCollisionExit", *receiver, [&] { receiver->OnCollisionExit(collision); }); break;
      }
    }
  }
}

void PhysicsWorldImpl::DispatchContacts() {
  using Key = ContactPairTable::Key;
  // Last step's pairs become the previous ones; this step's are collected into pairs_.
  previousPairs_.swap(pairs_);
  pairs_.clear();
  contactCount_ = 0;

  auto velocityOf = [](Collider& collider) {
    Rigidbody* body = collider.state_->body;
    if (body == nullptr) return btVector3(0, 0, 0);
    return body->isKinematic_ ? body->state_->body->getLinearVelocity() : body->state_->preStepVelocity;
  };

  const int manifolds = dispatcher_->getNumManifolds();
  pairIndex_.Reset(static_cast<std::size_t>(manifolds));
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
    const int count = manifold->getNumContacts();
    if (count == 0) continue;
    const btManifoldPoint& first = manifold->getContactPoint(0);
    Collider* c0 = ColliderAt(manifold->getBody0(), first.m_partId0, first.m_index0);
    Collider* c1 = ColliderAt(manifold->getBody1(), first.m_partId1, first.m_index1);
    if (c0 == nullptr || c1 == nullptr || c0 == c1) continue;
    if (!HasListeners(*c0) && !HasListeners(*c1)) continue;
    const bool trigger = c0->isTrigger() || c1->isTrigger();
    btScalar closest = first.getDistance();
    for (int p = 1; p < count; ++p) closest = btMin(closest, manifold->getContactPoint(p).getDistance());
    if (closest > (trigger ? btScalar(0) : kContactOffset)) continue;

    const bool swap = KeyOf(*c1) < KeyOf(*c0);
    Collider& a = swap ? *c1 : *c0;
    Collider& b = swap ? *c0 : *c1;
    const Key key{KeyOf(a), KeyOf(b)};
    const auto [slot, fresh] = pairIndex_.TryEmplace(key, pairs_.size());
    if (fresh) {
      pairs_.push_back(TrackedPair{key.a, key.b, Ref<Collider>(a), Ref<Collider>(b), trigger});
      ContactData& data = NewContactData();
      if (!trigger) data.relativeVelocity = FromBt(velocityOf(a) - velocityOf(b));
    }
    if (trigger) continue;
    // Bullet's normal points from body1 towards body0; a's side wants it pointing at a.
    const float towardsA = swap ? -1.0f : 1.0f;
    ContactData& contact = contactData_[slot];
    for (int p = 0; p < count; ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      if (point.getDistance() > kContactOffset) continue;
      const Vector3 normal = FromBt(point.m_normalWorldOnB) * towardsA;
      contact.points.push_back(ContactPoint{FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f),
                                            normal, point.getDistance(), &a, &b});
      contact.impulse += normal * point.getAppliedImpulse();
    }
  }

  previousIndex_.Reset(previousPairs_.size());
  for (std::size_t i = 0; i < previousPairs_.size(); ++i) {
    previousIndex_.TryEmplace(Key{previousPairs_[i].keyA, previousPairs_[i].keyB}, i);
  }

  // Bodies at rest are asleep, and, as in the original engine, a sleeping contact stays
  // quiet until something wakes it.
  auto awake = [](Collider& collider) {
    Rigidbody* body = collider.state_ ? collider.state_->body : nullptr;
    return body != nullptr && body->state_->body->isActive();
  };
  events_.clear();
  for (std::size_t i = 0; i < pairs_.size(); ++i) {
    if (!previousIndex_.Contains(Key{pairs_[i].keyA, pairs_[i].keyB})) {
      events_.push_back({Phase::Enter, i});
    } else if (awake(*pairs_[i].a) || awake(*pairs_[i].b)) {
      events_.push_back({Phase::Stay, i});
    }
  }
  for (std::size_t i = 0; i < previousPairs_.size(); ++i) {
    if (pairIndex_.Contains(Key{previousPairs_[i].keyA, previousPairs_[i].keyB})) continue;
    // A pair that ended because a collider went away gets no exit, as in the original engine.
    Collider* a = previousPairs_[i].a.get();
    Collider* b = previousPairs_[i].b.get();
    if (a == nullptr || b == nullptr || a->world_ != &owner_ || b->world_ != &owner_) continue;
    events_.push_back({Phase::Exit, i});
  }

  // Triggers first, then solid contacts, as the original engine orders them. Walked by
  // index over this step's lists: callbacks cannot reach them (only a step rebuilds them).
  static const ContactData kNoContact;
  for (const bool triggers : {true, false}) {
    for (std::size_t e = 0; e < events_.size(); ++e) {
      const ContactEvent event = events_[e];
      const TrackedPair pair = event.phase == Phase::Exit ? previousPairs_[event.index] : pairs_[event.index];
      if (pair.trigger != triggers) continue;
      Collider* a = pair.a.get();
      Collider* b = pair.b.get();
      if (a == nullptr || b == nullptr) continue;
      if (pair.trigger) {
        Deliver(event.phase, true, *a, *b);
        if ((a = pair.a.get()) == nullptr || (b = pair.b.get()) == nullptr) continue;
        Deliver(event.phase, true, *b, *a);
        continue;
      }
      // The collision is only filled for a side someone listens on; a callback of the first
      // side may give the second one its first listener.
      const ContactData& contact = event.phase == Phase::Exit ? kNoContact : contactData_[event.index];
      if (HasListeners(*a)) {
        FillCollision(contact, *a, *b, true);
        Deliver(event.phase, false, *a, *b);
        if ((a = pair.a.get()) == nullptr || (b = pair.b.get()) == nullptr) continue;
      }
      if (!HasListeners(*b)) continue;
      FillCollision(contact, *b, *a, false);
      Deliver(event.phase, false, *b, *a);
    }
  }
}

}  // namespace engine::detail
