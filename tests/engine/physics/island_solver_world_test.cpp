/*
 * Steps two identical Bullet worlds side by side, one using Bullet's own dynamics world and one
 * using the island solver derived from it, and requires exactly equal transforms at the end. Both
 * are built by the same constructor in the same order, since the order of bodies and joints
 * affects the solver's result. The table varies how islands are grouped into batches, so the two
 * must agree for each grouping.
 */
#include "engine/physics/island_solver_world.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// One Bullet world of jointed chains falling onto a floor: each chain is an island of its
// own until chains land on each other, and there are more joints than a solver batch holds.
struct ChainWorld {
  ChainWorld(bool islandSolver, int batchSize, bool splitIslands)
      : dispatcher(&configuration) {
    if (islandSolver) {
      world = std::make_unique<engine::detail::IslandSolverWorld>(&dispatcher, &broadphase, &solver, &configuration);
    } else {
      world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &configuration);
    }
    world->getSolverInfo().m_minimumSolverBatchSize = batchSize;
    world->getSimulationIslandManager()->setSplitIslands(splitIslands);
    // Mass 0 makes the floor static; with a half height of 0.5 its top lies at y = 0.
    Add(0.0f, btVector3(0, -0.5f, 0), floorShape);
    for (int chain = 0; chain < kChains; ++chain) {
      // Eight chains to a row and four rows above each other. Chain 9, for example, starts at x =
      // 0.7, y = 1 + 1.3 = 2.3, z = 0.
      const btVector3 start(static_cast<float>(chain % 8) * 0.7f, 1.0f + static_cast<float>(chain / 8) * 1.3f,
                            static_cast<float>(chain % 3) * 0.2f);
      btRigidBody* previous = nullptr;
      for (int link = 0; link < kLinks; ++link) {
        btRigidBody* body = Add(1.0f, start + btVector3(0.25f * static_cast<float>(link), 0.05f * static_cast<float>(link), 0),
                                linkShape);
        if (previous != nullptr) {
          // Both pivots meet at the same point, so the joints start without strain: 0.125 from the
          // previous link equals 0.25 - 0.125 in x, and 0.05 - 0.05 = 0 in y.
          joints.push_back(std::make_unique<btPoint2PointConstraint>(*previous, *body, btVector3(0.125f, 0, 0),
                                                                     btVector3(-0.125f, -0.05f, 0)));
          // The flag turns off collisions between the two linked bodies, whose boxes touch at the
          // joint.
          world->addConstraint(joints.back().get(), true);
        }
        previous = body;
      }
    }
  }

  // The world holds raw pointers, and bodies and joints are declared after it and so destroyed
  // before it. Joints are removed first because they refer to the bodies.
  ~ChainWorld() {
    for (auto& joint : joints) world->removeConstraint(joint.get());
    for (auto& body : bodies) world->removeRigidBody(body.get());
  }

  btRigidBody* Add(float mass, const btVector3& at, btCollisionShape& shape) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape.calculateLocalInertia(mass, inertia);
    // There is no motion state, so the start transform set below places the body.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
    info.m_startWorldTransform.setOrigin(at);
    bodies.push_back(std::make_unique<btRigidBody>(info));
    starts.push_back(at);
    world->addRigidBody(bodies.back().get());
    return bodies.back().get();
  }

  static constexpr int kChains = 32;
  static constexpr int kLinks = 6;
  // Declaration order matters: the dispatcher is built from the configuration, and the world uses
  // all the members above it and must be destroyed before them.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btBoxShape floorShape{btVector3(20, 0.5f, 20)};
  btBoxShape linkShape{btVector3(0.125f, 0.05f, 0.05f)};
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btTypedConstraint>> joints;
  std::vector<btVector3> starts;
};

struct SolverCase {
  const char* name;
  int batchSize;
  bool splitIslands;
  friend void PrintTo(const SolverCase& c, std::ostream* out) { *out << c.name; }
};

class IslandSolverWorldTest : public testing::TestWithParam<SolverCase> {};

TEST_P(IslandSolverWorldTest, StepsBitForBitLikeBulletsOwnWorld) {
  const SolverCase& c = GetParam();
  ChainWorld bullet(false, c.batchSize, c.splitIslands);
  ChainWorld ours(true, c.batchSize, c.splitIslands);
  // 32 chains with 5 joints each give 160 constraints, more than the largest batch size, 128, so
  // the batches really have to be split.
  ASSERT_GT(bullet.world->getNumConstraints(), c.batchSize);
  for (int step = 0; step < 150; ++step) {
    // Zero substeps makes Bullet advance by exactly the given time, without its internal clock;
    // 150 steps cover 3 seconds.
    bullet.world->stepSimulation(0.02f, 0);
    ours.world->stepSimulation(0.02f, 0);
  }
  float drop = 0;
  for (std::size_t i = 0; i < bullet.bodies.size(); ++i) {
    const btTransform& a = bullet.bodies[i]->getWorldTransform();
    const btTransform& b = ours.bodies[i]->getWorldTransform();
    for (int axis = 0; axis < 3; ++axis) {
      // Exact equality is intended. A tolerance would hide a changed solving order, which shows
      // first in the last bits.
      ASSERT_EQ(a.getOrigin()[axis], b.getOrigin()[axis]) << "body " << i << " axis " << axis;
      for (int column = 0; column < 3; ++column) {
        ASSERT_EQ(a.getBasis()[axis][column], b.getBasis()[axis][column]) << "body " << i;
      }
    }
    drop = std::max(drop, bullet.starts[i].y() - a.getOrigin().y());
  }
  // The top chains fell more than a metre onto the others: contacts and joints were at work.
  EXPECT_GT(drop, 1.0f);
}

// Size 1 solves islands one by one. With 8, two airborne chains of 5 joints share a batch, as 10
// is the first total above 8.
INSTANTIATE_TEST_SUITE_P(Batching, IslandSolverWorldTest,
                         testing::Values(SolverCase{"EachIslandAlone", 1, true}, SolverCase{"DefaultBatches", 128, true},
                                         SolverCase{"SmallBatches", 8, true}, SolverCase{"IslandsNotSplit", 128, false}),
                         [](const testing::TestParamInfo<SolverCase>& info) { return std::string(info.param.name); });

}  // namespace
