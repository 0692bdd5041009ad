#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

constexpr int kPieceLayer = 12;
constexpr int kOtherLayer = 13;

enum class PieceKind { Box, Mesh, ConvexMesh };

// Candy-sized pieces: 4 × 1 × 4 cm slabs on a 5 cm grid, each on a kinematic body, built
// from unit shapes scaled by their object as the candy's pieces are.
class SphereCastAllTest : public PhysicsTest, public ::testing::WithParamInterface<PieceKind> {
 protected:
  GameObject& Piece(const std::string& name, const Vector3& position, int layer) {
    GameObject& piece = Object(name, position);
    piece.SetLayer(layer);
    piece.transform().SetLocalScale(Vector3(0.04f, 0.01f, 0.04f));
    piece.AddComponent<Rigidbody>().SetIsKinematic(true);
    if (GetParam() == PieceKind::Box) {
      piece.AddComponent<BoxCollider>();
    } else {
      auto& mesh = piece.AddComponent<MeshCollider>();
      mesh.SetConvex(GetParam() == PieceKind::ConvexMesh);
      mesh.SetSharedMesh(CubeMesh(1));
    }
    return piece;
  }
};

// Horizontal distance from a point to a piece's 4 × 4 cm footprint.
float FootprintDistance(const Vector3& piece, float x, float z) {
  const float dx = Mathf::Max(0.0f, std::fabs(x - piece.x) - 0.02f);
  const float dz = Mathf::Max(0.0f, std::fabs(z - piece.z) - 0.02f);
  return std::sqrt(dx * dx + dz * dz);
}

TEST_P(SphereCastAllTest, SweptSphereReportsEveryPieceUnderIt) {
  // Reaches the 3 × 3 pieces around the middle one, none further.
  const float radius = 0.05f;
  const Vector3 start(0.002f, 0.3f, -0.003f);
  std::map<std::string, Vector3> grid;
  for (int row = 0; row < 5; ++row) {
    for (int column = 0; column < 5; ++column) {
      const std::string name = "Piece" + std::to_string(row) + std::to_string(column);
      const Vector3 at(-0.1f + 0.05f * column, 0, -0.1f + 0.05f * row);
      Piece(name, at, kPieceLayer);
      grid[name] = at;
    }
  }
  // One piece the sphere already overlaps where it starts, and one under it on a layer the
  // cast does not look at.
  Piece("Overlapped", start + Vector3(0.03f, 0, 0), kPieceLayer);
  Piece("OtherLayer", Vector3(start.x, -0.1f, start.z), kOtherLayer);
  world.Frame();

  const std::vector<RaycastHit> hits =
      Physics::SphereCastAll(start, radius, Vector3(0, -5, 0), Mathf::Infinity, 1 << kPieceLayer);

  std::map<std::string, float> found;
  for (const RaycastHit& hit : hits) {
    EXPECT_TRUE(found.emplace(hit.collider->gameObject().name(), hit.distance).second)
        << "reported twice: " << hit.collider->gameObject().name();
  }
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().collider->gameObject().name(), "Overlapped");
  EXPECT_EQ(hits.front().distance, 0.0f);
  EXPECT_EQ(found.count("OtherLayer"), 0u);
  int expected = 0;
  for (const auto& [name, at] : grid) {
    const float gap = FootprintDistance(at, start.x, start.z);
    ASSERT_GT(std::fabs(gap - radius), 0.003f) << name << " lies on the edge of the sweep; move the sphere";
    if (gap < radius) {
      ++expected;
      ASSERT_EQ(found.count(name), 1u) << name << " is under the sphere";
      // The sphere's centre stops radius (or less, beside a piece) above the top face.
      const float drop = start.y - 0.005f - std::sqrt(radius * radius - gap * gap);
      EXPECT_NEAR(found[name], drop, 2e-3f) << name;
    } else {
      EXPECT_EQ(found.count(name), 0u) << name << " is not under the sphere";
    }
  }
  EXPECT_EQ(expected, 9);
  EXPECT_EQ(static_cast<int>(hits.size()), expected + 1);
  EXPECT_TRUE(std::is_sorted(hits.begin(), hits.end(),
                             [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; }));
}

INSTANTIATE_TEST_SUITE_P(Pieces, SphereCastAllTest,
                         ::testing::Values(PieceKind::Box, PieceKind::Mesh, PieceKind::ConvexMesh),
                         [](const ::testing::TestParamInfo<PieceKind>& info) {
                           switch (info.param) {
                             case PieceKind::Box: return std::string("Box");
                             case PieceKind::Mesh: return std::string("Mesh");
                             case PieceKind::ConvexMesh: return std::string("ConvexMesh");
                           }
                           return std::string();
                         });

}  // namespace
}  // namespace physics_test
