#pragma once
// Bullet's discrete world with the constraint solving of each simulation island made linear
// (physics sources only). Bullet's own island callback finds an island's joints by scanning
// the whole island-sorted joint list, once per island: with every rag-doll an island of its
// own, that is corpses × joints per step. This world notes each sorted joint's island once
// per step, finds an island's run of joints by binary search, and hands the solver exactly
// the groups, in exactly the order, Bullet's callback would: the simulation is bit for bit
// the same.
#include <btBulletDynamicsCommon.h>

namespace engine::detail {

class IslandSolverWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void solveConstraints(btContactSolverInfo& solverInfo) override;

 private:
  class Batcher;

  // Per step: island id of each sorted joint, parallel to m_sortedConstraints.
  btAlignedObjectArray<int> sortedIslands_;
  btAlignedObjectArray<btCollisionObject*> bodies_;
  btAlignedObjectArray<btPersistentManifold*> manifolds_;
  btAlignedObjectArray<btTypedConstraint*> constraints_;
};

}  // namespace engine::detail
