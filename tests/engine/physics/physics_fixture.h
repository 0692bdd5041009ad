#pragma once
// A test world with a physics world stepping on every 0.02 s frame (one fixed step per
// frame), and builders for the objects the physics tests lay out.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/collision.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "tests/support/test_world.h"

namespace physics_test {

using namespace engine;

class PhysicsTest : public ::testing::Test {
 public:  // the builders are also used from case tables
  PhysicsTest() { world.loop().AddSystem(&physics); }

  Scene& scene() { return world.scene(); }

  GameObject& Object(const std::string& name, const Vector3& position, Transform* parent = nullptr) {
    GameObject& object = scene().CreateObject(name, parent);
    object.transform().SetPosition(position);
    return object;
  }

  BoxCollider& Box(const std::string& name, const Vector3& position, const Vector3& size, int layer = 0) {
    GameObject& object = Object(name, position);
    object.SetLayer(layer);
    auto& box = object.AddComponent<BoxCollider>();
    box.SetSize(size);
    return box;
  }

  SphereCollider& Sphere(const std::string& name, const Vector3& position, float radius, int layer = 0) {
    GameObject& object = Object(name, position);
    object.SetLayer(layer);
    auto& sphere = object.AddComponent<SphereCollider>();
    sphere.SetRadius(radius);
    return sphere;
  }

  // A ground slab whose top face is at height 0.
  BoxCollider& Ground() { return Box("Ground", Vector3(0, -0.5f, 0), Vector3(40, 1, 40)); }

  testsupport::TestWorld world{{.frameSeconds = 0.02}};
  PhysicsWorld physics;
};

// A closed axis-aligned cube of the given edge around the origin, faces pointing outwards
// (clockwise seen from outside), with uv running over each face.
inline std::shared_ptr<PhysicsMesh> CubeMesh(float edge) {
  auto mesh = std::make_shared<PhysicsMesh>();
  const float h = edge * 0.5f;
  for (int i = 0; i < 8; ++i) {
    mesh->vertices.emplace_back(i & 1 ? h : -h, i & 2 ? h : -h, i & 4 ? h : -h);
    mesh->uv.emplace_back(i & 1 ? 1.0f : 0.0f, i & 2 ? 1.0f : 0.0f);
  }
  // Each face as a quad of corners wound so that Cross(b − a, c − a) points out of the cube:
  // clockwise seen from outside, the winding of front faces.
  const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& f : faces) {
    mesh->triangles.insert(mesh->triangles.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
  }
  return mesh;
}

// Records every physics callback its object receives, as "Enter:Other" and so on.
class ContactRecorder : public MonoBehaviour {
 public:
  std::vector<std::string> events;
  std::vector<Collision> collisions;

  void OnCollisionEnter(const Collision& collision) override { Record("CollisionEnter", collision); }
  void OnCollisionStay(const Collision& collision) override { Record("CollisionStay", collision); }
  void OnCollisionExit(const Collision& collision) override { Record("CollisionExit", collision); }
  void OnTriggerEnter(Collider& other) override { events.push_back("TriggerEnter:" + other.gameObject().name()); }
  void OnTriggerStay(Collider& other) override { events.push_back("TriggerStay:" + other.gameObject().name()); }
  void OnTriggerExit(Collider& other) override { events.push_back("TriggerExit:" + other.gameObject().name()); }

  int Count(const std::string& event) const {
    int count = 0;
    for (const std::string& e : events) count += e == event ? 1 : 0;
    return count;
  }

 private:
  void Record(const std::string& kind, const Collision& collision) {
    events.push_back(kind + ":" + collision.collider()->gameObject().name());
    collisions.push_back(collision);
  }
};

// The events of a ContactRecorder without the Stays, whose number depends on timing.
inline std::vector<std::string> WithoutStays(const std::vector<std::string>& events) {
  std::vector<std::string> out;
  for (const std::string& event : events) {
    if (event.find("Stay") == std::string::npos) out.push_back(event);
  }
  return out;
}

}  // namespace physics_test
