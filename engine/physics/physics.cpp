/*
 * Forwards game code's physics calls to the newest live PhysicsWorld and holds the layer collision
 * matrix that all worlds share. Each query looks up the current world, folds the layer mask and
 * trigger choice into one filter, and passes the rest on; without a world it returns false or an
 * empty list. The matrix lives outside any world, so it can be set before one exists and outlasts
 * it. A version number rises with each real change to it.
 */
#include "engine/physics/physics.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {
namespace {

// Bit b of row a: layers a and b do not collide.
std::array<std::uint32_t, 32> g_ignored{};
// Starts at 1, so a remembered version of 0 counts as out of date.
unsigned g_version = 1;

// Keeps bad layers away from the matrix, where a layer is both an array index and a shift count;
// 32 would be out of range for both.
void CheckLayer(int layer) {
  if (layer < 0 || layer > 31) {
    throw std::out_of_range("Physics: layer " + std::to_string(layer) + " is outside 0..31");
  }
}

// The global switch is read at the time of the call, so changing queriesHitTriggers affects the
// next UseGlobal query. Collide turns triggers on whatever the switch says, and any other value
// turns them off.
PhysicsWorld::QueryFilter FilterOf(int layerMask, QueryTriggerInteraction interaction) {
  const bool triggers = interaction == QueryTriggerInteraction::UseGlobal ? Physics::queriesHitTriggers
                                                                          : interaction == QueryTriggerInteraction::Collide;
  return PhysicsWorld::QueryFilter{layerMask, triggers};
}

}  // namespace

namespace detail {
// Does no range check, so callers must pass layers within 0..31. For layers 3 and 5 it reads bit 5
// of row 3; the matrix is kept symmetric, so the order of the two does not matter.
bool LayersIgnored(int layer1, int layer2) { return ((g_ignored[layer1] >> layer2) & 1u) != 0; }
}  // namespace detail

Vector3 Physics::gravity() {
  PhysicsWorld* world = PhysicsWorld::Current();
  // Without a world this default is reported, even after SetGravity was called, because that call
  // has nowhere to store its value.
  return world != nullptr ? world->gravity() : Vector3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const Vector3& value) {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->SetGravity(value);
}

void Physics::SyncTransforms() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->SyncTransforms();
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  CheckLayer(layer1);
  CheckLayer(layer2);
  // Setting a pair to the state it already has must not raise the version, or worlds would
  // re-filter their pairs for nothing.
  if (detail::LayersIgnored(layer1, layer2) == ignore) return;
  // Both rows are written to keep the matrix symmetric. For layers 3 and 5, bit1 is 8 and bit2 is
  // 32: row 3 gets or loses 32, row 5 gets or loses 8. When both layers are the same, the two
  // writes touch the same bit and the result still holds.
  const std::uint32_t bit1 = 1u << layer1;
  const std::uint32_t bit2 = 1u << layer2;
  if (ignore) {
    g_ignored[layer1] |= bit2;
    g_ignored[layer2] |= bit1;
  } else {
    g_ignored[layer1] &= ~bit2;
    g_ignored[layer2] &= ~bit1;
  }
  // Raised after the rows are written, so whoever sees the new number also finds the new matrix.
  ++g_version;
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  CheckLayer(layer1);
  CheckLayer(layer2);
  return detail::LayersIgnored(layer1, layer2);
}

unsigned Physics::layerCollisionVersion() { return g_version; }

// The hit is written only when the result is true; on a miss, or without a world, the caller's
// value stays as it was.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction queryTriggerInteraction) {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world != nullptr &&
         world->RaycastFirst(origin, direction, maxDistance, FilterOf(layerMask, queryTriggerInteraction), hit);
}

// For callers that only need a yes or no: it runs the same first-hit query and throws the hit
// away.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction queryTriggerInteraction) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, queryTriggerInteraction);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction queryTriggerInteraction) {
  PhysicsWorld* world = PhysicsWorld::Current();
  if (world == nullptr) return {};
  // The final false turns off the first-hit-only mode, so the world collects all hits along the
  // ray.
  return world->Raycast(origin, direction, maxDistance, FilterOf(layerMask, queryTriggerInteraction), false);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction queryTriggerInteraction) {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world != nullptr && world->SphereCastFirst(origin, radius, direction, maxDistance,
                                                    FilterOf(layerMask, queryTriggerInteraction), hit);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, int layerMask,
                                               QueryTriggerInteraction queryTriggerInteraction) {
  PhysicsWorld* world = PhysicsWorld::Current();
  if (world == nullptr) return {};
  return world->SphereCast(origin, radius, direction, maxDistance, FilterOf(layerMask, queryTriggerInteraction), false);
}

// Orientation follows the hit here so that it can have a default value, whereas the world's method
// takes the hit last. Mind the order when changing either signature.
bool Physics::BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction, RaycastHit& hit,
                      const Quaternion& orientation, float maxDistance, int layerMask,
                      QueryTriggerInteraction queryTriggerInteraction) {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world != nullptr && world->BoxCastFirst(center, halfExtents, direction, orientation, maxDistance,
                                                 FilterOf(layerMask, queryTriggerInteraction), hit);
}

std::vector<RaycastHit> Physics::BoxCastAll(const Vector3& center, const Vector3& halfExtents,
                                            const Vector3& direction, const Quaternion& orientation, float maxDistance,
                                            int layerMask, QueryTriggerInteraction queryTriggerInteraction) {
  PhysicsWorld* world = PhysicsWorld::Current();
  if (world == nullptr) return {};
  return world->BoxCast(center, halfExtents, direction, orientation, maxDistance,
                        FilterOf(layerMask, queryTriggerInteraction), false);
}

// Overlap tests have no direction or distance, so the result is a plain list of colliders without
// hit details.
std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                              QueryTriggerInteraction queryTriggerInteraction) {
  PhysicsWorld* world = PhysicsWorld::Current();
  if (world == nullptr) return {};
  return world->OverlapSphere(position, radius, FilterOf(layerMask, queryTriggerInteraction));
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int layerMask,
                                           QueryTriggerInteraction queryTriggerInteraction) {
  PhysicsWorld* world = PhysicsWorld::Current();
  if (world == nullptr) return {};
  return world->OverlapBox(center, halfExtents, orientation, FilterOf(layerMask, queryTriggerInteraction));
}

}  // namespace engine
