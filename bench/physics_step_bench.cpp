// One fixed physics step of the red-light crowd after the shots: 55 contestants gone limp,
// 600 rag-doll parts (capsules and boxes) tied by character joints, tumbling onto the
// ground. Measured through the engine (PhysicsWorld::OnFixedStep: transform sync, step,
// write-back to the Transforms, contact dispatch) and in bare Bullet with the same shapes,
// masses, joints and settings, so the two figures show what the engine adds.
//
// Each run builds the crowd, gives every chest the kick of a football and times 150 steps
// (3 s: the fall, the landing and the first bodies settling), the same steps on both sides.
// The machine is shared: compare runs made with --benchmark_enable_random_interleaving.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace {

using engine::Vector3;

constexpr int kColumns = 11;
constexpr int kRows = 5;
constexpr int kFiguresWithoutHead = 5;  // 50 × 11 + 5 × 10 = 600 parts
constexpr float kScale = 1.5f;          // contestants stand at 1.5 times their model size
constexpr float kStep = 0.02f;
constexpr int kSteps = 150;
const Vector3 kKick(0, 15, -40);  // N·s on the chest

// A part of the figure in its model space (1.2 m tall, feet at the origin). The part's
// origin is its joint with the parent; the shape hangs off it by center.
struct PartPlan {
  int parent;
  Vector3 origin;
  bool box;
  Vector3 size;  // box size, or (radius, height, direction) of a capsule
  Vector3 center;
  float mass;
  Vector3 axis;
  Vector3 swingAxis;
  float lowTwist, highTwist, swing1, swing2;  // degrees
};

const PartPlan kParts[] = {
    // pelvis, chest
    {-1, {0, 0.62f, 0}, true, {0.26f, 0.14f, 0.14f}, {0, 0, 0}, 10, {}, {}, 0, 0, 0, 0},
    {0, {0, 0.69f, 0}, true, {0.28f, 0.26f, 0.14f}, {0, 0.13f, 0}, 12, {0, 1, 0}, {1, 0, 0}, -15, 15, 20, 20},
    // left upper arm, forearm; right upper arm, forearm
    {1, {-0.16f, 0.93f, 0}, false, {0.045f, 0.26f, 0}, {-0.13f, 0, 0}, 2, {-1, 0, 0}, {0, 0, 1}, -60, 60, 70, 70},
    {2, {-0.42f, 0.93f, 0}, false, {0.04f, 0.24f, 0}, {-0.12f, 0, 0}, 1.5f, {-1, 0, 0}, {0, 1, 0}, -10, 90, 10, 10},
    {1, {0.16f, 0.93f, 0}, false, {0.045f, 0.26f, 0}, {0.13f, 0, 0}, 2, {1, 0, 0}, {0, 0, 1}, -60, 60, 70, 70},
    {4, {0.42f, 0.93f, 0}, false, {0.04f, 0.24f, 0}, {0.12f, 0, 0}, 1.5f, {1, 0, 0}, {0, 1, 0}, -10, 90, 10, 10},
    // left thigh, shin; right thigh, shin
    {0, {-0.08f, 0.58f, 0}, false, {0.06f, 0.30f, 1}, {0, -0.15f, 0}, 6, {0, -1, 0}, {1, 0, 0}, -20, 20, 60, 30},
    {6, {-0.08f, 0.29f, 0}, false, {0.05f, 0.29f, 1}, {0, -0.145f, 0}, 4, {1, 0, 0}, {0, 0, 1}, -90, 0, 5, 5},
    {0, {0.08f, 0.58f, 0}, false, {0.06f, 0.30f, 1}, {0, -0.15f, 0}, 6, {0, -1, 0}, {1, 0, 0}, -20, 20, 60, 30},
    {8, {0.08f, 0.29f, 0}, false, {0.05f, 0.29f, 1}, {0, -0.145f, 0}, 4, {1, 0, 0}, {0, 0, 1}, -90, 0, 5, 5},
    // head, last so that the figures without one just stop short
    {1, {0, 0.95f, 0}, false, {0.08f, 0.22f, 1}, {0, 0.11f, 0}, 4, {0, 1, 0}, {1, 0, 0}, -40, 40, 30, 30},
};
constexpr int kPartCount = static_cast<int>(std::size(kParts));
constexpr int kChest = 1;

Vector3 FigurePosition(int figure) {
  const int row = figure / kColumns;
  const int column = figure % kColumns;
  return Vector3(engine::Mathf::Lerp(-10.0f, 10.0f, column / float(kColumns - 1)), 0, -3.0f * row);
}

int PartsOf(int figure) { return figure < kColumns * kRows - kFiguresWithoutHead ? kPartCount : kPartCount - 1; }

// ---- through the engine ----------------------------------------------------------------

class EngineCrowd {
 public:
  EngineCrowd() {
    engine::GameObject& ground = scene_.CreateObject("Ground");
    ground.transform().SetPosition(Vector3(0, -0.5f, -6));
    ground.AddComponent<engine::BoxCollider>().SetSize(Vector3(60, 1, 40));
    for (int figure = 0; figure < kColumns * kRows; ++figure) Build(figure);
  }

  void Kick() {
    for (engine::Rigidbody* chest : chests_) chest->AddForce(kKick, engine::ForceMode::Impulse);
  }
  void Step() { physics_.OnFixedStep(kStep); }

 private:
  void Build(int figure) {
    engine::GameObject& root = scene_.CreateObject("Contestant");
    root.transform().SetPosition(FigurePosition(figure));
    root.transform().SetLocalScale(Vector3(kScale, kScale, kScale));
    std::vector<engine::GameObject*> parts;
    for (int i = 0; i < PartsOf(figure); ++i) {
      const PartPlan& plan = kParts[i];
      engine::Transform& parent = plan.parent < 0 ? root.transform() : parts[plan.parent]->transform();
      engine::GameObject& part = scene_.CreateObject("Part", &parent);
      part.transform().SetPosition(root.transform().TransformPoint(plan.origin));
      auto& body = part.AddComponent<engine::Rigidbody>();
      body.SetMass(plan.mass);
      // Bullet's own cap (a quarter turn per step) instead of the engine's 7 rad/s, so both
      // sides simulate the same motion.
      body.SetMaxAngularVelocity(100);
      if (plan.box) {
        auto& box = part.AddComponent<engine::BoxCollider>();
        box.SetSize(plan.size);
        box.SetCenter(plan.center);
      } else {
        auto& capsule = part.AddComponent<engine::CapsuleCollider>();
        capsule.SetRadius(plan.size.x);
        capsule.SetHeight(plan.size.y);
        capsule.SetDirection(static_cast<int>(plan.size.z));
        capsule.SetCenter(plan.center);
      }
      if (plan.parent >= 0) {
        auto& joint = part.AddComponent<engine::CharacterJoint>();
        joint.SetConnectedBody(parts[plan.parent]->GetComponent<engine::Rigidbody>());
        joint.SetAxis(plan.axis);
        joint.SetSwingAxis(plan.swingAxis);
        joint.SetLowTwistLimit({plan.lowTwist});
        joint.SetHighTwistLimit({plan.highTwist});
        joint.SetSwing1Limit({plan.swing1});
        joint.SetSwing2Limit({plan.swing2});
      }
      if (i == kChest) chests_.push_back(&body);
      parts.push_back(&part);
    }
  }

  engine::PhysicsWorld physics_;
  engine::Scene scene_{"Bench"};
  std::vector<engine::Rigidbody*> chests_;
};

// ---- bare Bullet -----------------------------------------------------------------------

btVector3 Bt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }

class BareCrowd {
 public:
  BareCrowd()
      : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    auto ground = std::make_unique<btBoxShape>(btVector3(30, 0.5f, 20));
    ground->setMargin(0.01f);
    AddBody(0, std::move(ground), btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, -6)));
    for (int figure = 0; figure < kColumns * kRows; ++figure) Build(figure);
  }

  ~BareCrowd() {
    for (auto& constraint : constraints_) world_.removeConstraint(constraint.get());
    for (auto& body : bodies_) world_.removeRigidBody(body.get());
  }

  void Kick() {
    for (btRigidBody* chest : chests_) {
      chest->applyCentralImpulse(Bt(kKick));
      chest->activate(true);
    }
  }
  void Step() { world_.stepSimulation(kStep, 0); }

 private:
  btRigidBody* AddBody(float mass, std::unique_ptr<btCollisionShape> shape, const btTransform& frame) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
    info.m_startWorldTransform = frame;
    info.m_friction = 0.7745967f;
    info.m_linearSleepingThreshold = 0.1f;
    info.m_angularSleepingThreshold = 0.1f;
    info.m_angularDamping = 1.0f - std::exp(-0.05f);
    auto body = std::make_unique<btRigidBody>(info);
    body->setFlags(0);
    world_.addRigidBody(body.get());
    shapes_.push_back(std::move(shape));
    bodies_.push_back(std::move(body));
    return bodies_.back().get();
  }

  static btMatrix3x3 Basis(const Vector3& axis, const Vector3& secondary) {
    const Vector3 x = axis.normalized();
    const Vector3 y = (secondary - x * Vector3::Dot(x, secondary)).normalized();
    const Vector3 z = Vector3::Cross(x, y);
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
  }

  void Build(int figure) {
    const Vector3 base = FigurePosition(figure);
    std::vector<btRigidBody*> parts;
    std::vector<Vector3> centres;
    for (int i = 0; i < PartsOf(figure); ++i) {
      const PartPlan& plan = kParts[i];
      std::unique_ptr<btCollisionShape> shape;
      if (plan.box) {
        const btVector3 half = Bt(plan.size) * (0.5f * kScale);
        auto box = std::make_unique<btBoxShape>(half);
        box->setMargin(std::min(0.01f, 0.2f * std::min({half.x(), half.y(), half.z()})));
        shape = std::move(box);
      } else {
        const float radius = plan.size.x * kScale;
        const float segment = std::max(0.0f, plan.size.y * kScale - 2 * radius);
        if (plan.size.z == 0) {
          shape = std::make_unique<btCapsuleShapeX>(radius, segment);
        } else {
          shape = std::make_unique<btCapsuleShape>(radius, segment);
        }
      }
      const Vector3 origin = base + plan.origin * kScale;
      const Vector3 centre = origin + plan.center * kScale;
      btRigidBody* body = AddBody(plan.mass, std::move(shape), btTransform(btQuaternion::getIdentity(), Bt(centre)));
      if (plan.parent >= 0) {
        const float middle = (plan.lowTwist + plan.highTwist) * 0.5f * engine::Mathf::Deg2Rad;
        const btMatrix3x3 basis = Basis(plan.axis, plan.swingAxis);
        const btTransform inBody(basis * btMatrix3x3(btQuaternion(btVector3(1, 0, 0), -middle)), Bt(origin - centre));
        const btTransform inParent(basis, Bt(origin - centres[plan.parent]));
        auto joint = std::make_unique<btConeTwistConstraint>(*body, *parts[plan.parent], inBody, inParent);
        auto radians = [](float degrees) { return std::fabs(degrees) * engine::Mathf::Deg2Rad; };
        joint->setLimit(radians(plan.swing2), radians(plan.swing1),
                        (plan.highTwist - plan.lowTwist) * 0.5f * engine::Mathf::Deg2Rad);
        world_.addConstraint(joint.get(), true);
        constraints_.push_back(std::move(joint));
      }
      if (i == kChest) chests_.push_back(body);
      parts.push_back(body);
      centres.push_back(centre);
    }
  }

  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<std::unique_ptr<btTypedConstraint>> constraints_;
  std::vector<btRigidBody*> chests_;
};

template <class Crowd>
void StepTheCrowd(benchmark::State& state) {
  Crowd crowd;
  crowd.Kick();
  for (auto _ : state) crowd.Step();
}

void BM_PhysicsStep_Engine(benchmark::State& state) { StepTheCrowd<EngineCrowd>(state); }
void BM_PhysicsStep_BareBullet(benchmark::State& state) { StepTheCrowd<BareCrowd>(state); }

BENCHMARK(BM_PhysicsStep_Engine)->Iterations(kSteps)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep_BareBullet)->Iterations(kSteps)->Repetitions(5)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
