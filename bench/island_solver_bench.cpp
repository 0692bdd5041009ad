// Bullet's step with many small jointed islands, as the red-light round's corpses make:
// each figure is a chain of eleven boxes tied by ten cone-twist joints, lying on a floor,
// kept awake and apart so that every figure is an island of its own. Measured in Bullet's
// own discrete world and in the engine's island solver world (the same simulation, bit for
// bit), at 55, 110 and 220 figures: Bullet's world scans every joint for every island, so
// its solve grows with figures², the engine's with figures.
//
// Each run builds the figures, lets them settle for 25 steps and times the next steps.
// The machine is shared: compare runs made with --benchmark_enable_random_interleaving.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/physics/island_solver_world.h"

namespace {

constexpr int kLinks = 11;
constexpr float kStep = 0.02f;

class Figures {
 public:
  Figures(bool islandSolver, int figures) : dispatcher_(&configuration_) {
    if (islandSolver) {
      world_ = std::make_unique<engine::detail::IslandSolverWorld>(&dispatcher_, &broadphase_, &solver_, &configuration_);
    } else {
      world_ = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher_, &broadphase_, &solver_, &configuration_);
    }
    Add(0, btVector3(0, -0.5f, 0), floor_)->setFriction(0.8f);
    const int columns = 20;
    for (int figure = 0; figure < figures; ++figure) {
      const btVector3 start(static_cast<float>(figure % columns) * 2.0f - 20.0f, 0.2f,
                            static_cast<float>(figure / columns) * 2.0f - 10.0f);
      btRigidBody* previous = nullptr;
      for (int link = 0; link < kLinks; ++link) {
        btRigidBody* body = Add(2, start + btVector3(0.13f * static_cast<float>(link), 0.02f * static_cast<float>(link), 0), link_);
        body->forceActivationState(DISABLE_DEACTIVATION);
        if (previous != nullptr) {
          btTransform inPrevious = btTransform::getIdentity();
          inPrevious.setOrigin(btVector3(0.065f, 0.01f, 0));
          btTransform inBody = btTransform::getIdentity();
          inBody.setOrigin(btVector3(-0.065f, -0.01f, 0));
          auto joint = std::make_unique<btConeTwistConstraint>(*previous, *body, inPrevious, inBody);
          joint->setLimit(0.6f, 0.6f, 0.4f);
          world_->addConstraint(joint.get(), true);
          joints_.push_back(std::move(joint));
        }
        previous = body;
      }
    }
    for (int i = 0; i < 25; ++i) Step();
  }

  ~Figures() {
    for (auto& joint : joints_) world_->removeConstraint(joint.get());
    for (auto& body : bodies_) world_->removeRigidBody(body.get());
  }

  void Step() { world_->stepSimulation(kStep, 0); }
  int joints() const { return static_cast<int>(joints_.size()); }

 private:
  btRigidBody* Add(float mass, const btVector3& at, btCollisionShape& shape) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape.calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
    info.m_startWorldTransform.setOrigin(at);
    bodies_.push_back(std::make_unique<btRigidBody>(info));
    world_->addRigidBody(bodies_.back().get());
    return bodies_.back().get();
  }

  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btBoxShape floor_{btVector3(40, 0.5f, 40)};
  btBoxShape link_{btVector3(0.06f, 0.04f, 0.04f)};
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<std::unique_ptr<btTypedConstraint>> joints_;
};

void Run(benchmark::State& state, bool islandSolver) {
  const int figures = static_cast<int>(state.range(0));
  Figures world(islandSolver, figures);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) world.Step();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["figures"] = figures;
  state.counters["joints"] = world.joints();
  // Flat from 55 to 220 figures when the step is linear in the figures.
  state.counters["us_per_figure_step"] = 1e6 * seconds / (static_cast<double>(figures) * static_cast<double>(state.iterations()));
}

void BM_IslandSolve_BulletWorld(benchmark::State& state) { Run(state, false); }
void BM_IslandSolve_IslandSolverWorld(benchmark::State& state) { Run(state, true); }

BENCHMARK(BM_IslandSolve_BulletWorld)->Arg(55)->Arg(110)->Arg(220)->Iterations(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IslandSolve_IslandSolverWorld)->Arg(55)->Arg(110)->Arg(220)->Iterations(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
