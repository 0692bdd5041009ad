/*
 * Replaces Bullet's constraint solving step with one that finds each island's joints by binary
 * search. solveConstraints sorts the joints by island and keeps a parallel array of their island
 * numbers. Bullet's island manager then hands islands to the Batcher, which looks up their joints
 * and solves them at once or gathers them into the world's scratch arrays. Island tags must
 * already be assigned when the step starts, since the sort reads them.
 */
#include "engine/physics/island_solver_world.h"

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

namespace engine::detail {
namespace {

// The island a joint is solved in: its first body's, or its second's when the first is
// static or kinematic (tag −1).
int IslandOf(const btTypedConstraint* constraint) {
  const int first = constraint->getRigidBodyA().getIslandTag();
  return first >= 0 ? first : constraint->getRigidBodyB().getIslandTag();
}

struct ByIsland {
  bool operator()(const btTypedConstraint* lhs, const btTypedConstraint* rhs) const {
    return IslandOf(lhs) < IslandOf(rhs);
  }
};

}  // namespace

// Collects islands into batches as Bullet's callback does: an island's bodies, contacts and
// joints are appended, and the batch goes to the solver once its contacts and joints exceed
// the solver's minimum batch size (or at once when batching is off).
class IslandSolverWorld::Batcher final : public btSimulationIslandManager::IslandCallback {
 public:
  Batcher(IslandSolverWorld& world, btContactSolverInfo& info) : world_(world), info_(info) {}

  void processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                     int islandId) override {
    btAlignedObjectArray<btTypedConstraint*>& sorted = world_.m_sortedConstraints;
    const int total = sorted.size();
    if (islandId < 0) {
      // Islands not split: everything in one group.
      Solve(bodies, numBodies, manifolds, numManifolds, total > 0 ? &sorted[0] : nullptr, total);
      return;
    }
    const btAlignedObjectArray<int>& islands = world_.sortedIslands_;
    const int* begin = total > 0 ? &islands[0] : nullptr;
    const int* end = begin + total;
    // With island numbers 2, 2, 5, island 2 finds the range 0 to 2 and so two joints; island 4
    // finds an empty range and passes null. A joint whose bodies both have negative tags sorts to
    // the front and matches no island here.
    const auto [first, last] = std::equal_range(begin, end, islandId);
    const int count = static_cast<int>(last - first);
    btTypedConstraint** joints = count > 0 ? &sorted[static_cast<int>(first - begin)] : nullptr;
    if (info_.m_minimumSolverBatchSize <= 1) {
      Solve(bodies, numBodies, manifolds, numManifolds, joints, count);
      return;
    }
    for (int i = 0; i < numBodies; ++i) world_.bodies_.push_back(bodies[i]);
    for (int i = 0; i < numManifolds; ++i) world_.manifolds_.push_back(manifolds[i]);
    for (int i = 0; i < count; ++i) world_.constraints_.push_back(joints[i]);
    // Bodies do not count towards the limit. With a minimum of 128, islands adding up to 120
    // contacts and joints wait, and another 10 bring the total to 130 and send the batch.
    if (world_.constraints_.size() + world_.manifolds_.size() > info_.m_minimumSolverBatchSize) Flush();
  }

  void Flush() {
    Solve(world_.bodies_.size() > 0 ? &world_.bodies_[0] : nullptr, world_.bodies_.size(),
          world_.manifolds_.size() > 0 ? &world_.manifolds_[0] : nullptr, world_.manifolds_.size(),
          world_.constraints_.size() > 0 ? &world_.constraints_[0] : nullptr, world_.constraints_.size());
    // Resizing to 0 keeps the capacity, so later batches can reuse the storage.
    world_.bodies_.resize(0);
    world_.manifolds_.resize(0);
    world_.constraints_.resize(0);
  }

 private:
  void Solve(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
             btTypedConstraint** joints, int numJoints) {
    world_.m_constraintSolver->solveGroup(bodies, numBodies, manifolds, numManifolds, joints, numJoints, info_,
                                          world_.m_debugDrawer, world_.m_dispatcher1);
  }

  IslandSolverWorld& world_;
  btContactSolverInfo& info_;
};

void IslandSolverWorld::solveConstraints(btContactSolverInfo& solverInfo) {
  const int count = m_constraints.size();
  m_sortedConstraints.resize(count);
  // Sorting a copy leaves m_constraints in its own order.
  for (int i = 0; i < count; ++i) m_sortedConstraints[i] = m_constraints[i];
  m_sortedConstraints.quickSort(ByIsland());
  sortedIslands_.resize(count);
  // Filled after the sort, so that entry i belongs to joint i; the lookup turns a position here
  // straight into a joint pointer.
  for (int i = 0; i < count; ++i) sortedIslands_[i] = IslandOf(m_sortedConstraints[i]);
  bodies_.resize(0);
  manifolds_.resize(0);
  constraints_.resize(0);

  Batcher batcher(*this, solverInfo);
  m_constraintSolver->prepareSolve(getCollisionWorld()->getNumCollisionObjects(),
                                   getCollisionWorld()->getDispatcher()->getNumManifolds());
  m_islandManager->buildAndProcessIslands(getCollisionWorld()->getDispatcher(), getCollisionWorld(), &batcher);
  // Solves the last batch, which may never have passed the minimum size; without this its islands
  // would go unsolved this step. It has to come before allSolved, which closes the solver's work.
  batcher.Flush();
  m_constraintSolver->allSolved(solverInfo, m_debugDrawer);
}

}  // namespace engine::detail
