/*
 * Checks the generated primitive meshes and the mesh class they are built on. One parameterised
 * test runs over a table of shapes and compares bounds, normals, texture coordinates, winding,
 * surface area and enclosed volume with the formulas of the ideal shape. The remaining tests cover
 * facing, rejected sizes, submeshes and recalculated normals. Triangles wind clockwise as seen
 * from the side their normal points to, and most checks here rest on that rule.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/mathf.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_primitives.h"
#include "tests/support/log_capture.h"

using namespace engine;

namespace {

// Sums over the triangles: the area of the surface, and the signed volume it encloses (the
// divergence theorem). The volume is positive only when every face winds clockwise seen from
// outside, and it is the true volume only when the surface is closed and does not overlap.
struct Measure {
  double area = 0.0;
  double volume = 0.0;
};

// Each triangle adds half the length of its edge cross product to the area, and the signed volume
// of the tetrahedron it forms with the origin, a · (b × c) / 6, to the volume. On a closed surface
// the parts outside the shape cancel out, so the origin may lie anywhere.
Measure MeasureOf(const Mesh& mesh) {
  Measure m;
  const auto& v = mesh.vertices();
  const auto& t = mesh.triangles();
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
    const Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
    m.area += 0.5 * Vector3::Cross(b - a, c - a).magnitude();
    m.volume += Vector3::Dot(a, Vector3::Cross(b, c)) / 6.0;
  }
  return m;
}

struct PrimitiveCase {
  std::string name;
  // A function rather than a finished mesh, so the mesh is built inside its test and not while the
  // tests are being registered.
  std::function<std::shared_ptr<Mesh>()> build;
  Vector3 size;       // expected bounds size
  Vector3 center;
  double area;        // of the ideal shape
  double volume;      // 0 for open shapes
  double tolerance;   // relative, for the faceted round shapes
};

// The capsule's height of 3 includes both caps, which leaves a cylinder of 3 - 2 × 0.5 = 2 plus
// one whole sphere of radius 0.5. The L has area 3 and outline 8, so at depth 0.5 its surface is 2
// × 3 + 0.5 × 8 = 10 and its volume 1.5. Round shapes get 2 percent because flat facets only
// approximate the curve.
std::vector<PrimitiveCase> Cases() {
  const double pi = 3.14159265358979;
  return {
      {"Box", [] { return MeshPrimitives::Box({1.0f, 2.0f, 3.0f}); }, {1, 2, 3}, {}, 2.0 * (2 + 6 + 3), 6.0, 1e-5},
      {"Sphere", [] { return MeshPrimitives::Sphere(0.5f, 48); }, {1, 1, 1}, {}, 4 * pi * 0.25, 4.0 / 3.0 * pi * 0.125, 0.02},
      {"Capsule", [] { return MeshPrimitives::Capsule(0.5f, 3.0f, 48); }, {1, 3, 1}, {}, 2 * pi * 0.5 * 2.0 + 4 * pi * 0.25,
       pi * 0.25 * 2.0 + 4.0 / 3.0 * pi * 0.125, 0.02},
      {"Cylinder", [] { return MeshPrimitives::Cylinder(0.5f, 2.0f, 48); }, {1, 2, 1}, {}, 2 * pi * 0.5 * 2 + 2 * pi * 0.25,
       pi * 0.25 * 2.0, 0.02},
      {"Plane", [] { return MeshPrimitives::Plane(4.0f, 2.0f, 3); }, {4, 0, 2}, {}, 8.0, 0.0, 1e-5},
      {"Quad", [] { return MeshPrimitives::Quad(2.0f, 1.0f); }, {2, 1, 0}, {}, 2.0, 0.0, 1e-5},
      // An L: concave, so a careless triangulation would overlap or leave a hole.
      {"ExtrudedPolygon", [] { return MeshPrimitives::ExtrudedPolygon({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 0.5f); },
       {2, 2, 0.5f}, {1, 1, 0}, 2 * 3.0 + 0.5 * 8.0, 3.0 * 0.5, 1e-5},
  };
}

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, HasUnitOutwardNormalsUvsInRangeAndTheShapesSize) {
  const PrimitiveCase& c = GetParam();
  auto mesh = c.build();
  ASSERT_GT(mesh->triangleCount(), 0);
  // One normal and one texture coordinate for each vertex; the loops below rely on this when they
  // use the same index for positions and normals.
  ASSERT_EQ(mesh->normals().size(), mesh->vertices().size());
  ASSERT_EQ(mesh->uv().size(), mesh->vertices().size());

  EXPECT_EQ(mesh->bounds().center, c.center);
  EXPECT_NEAR(mesh->bounds().size().x, c.size.x, 1e-4);
  EXPECT_NEAR(mesh->bounds().size().y, c.size.y, 1e-4);
  EXPECT_NEAR(mesh->bounds().size().z, c.size.z, 1e-4);

  for (const Vector3& n : mesh->normals()) ASSERT_NEAR(n.magnitude(), 1.0f, 1e-4f);
  for (Vector2 uv : mesh->uv()) {
    ASSERT_GE(uv.x, 0.0f);
    ASSERT_LE(uv.x, 1.0f);
    ASSERT_GE(uv.y, 0.0f);
    ASSERT_LE(uv.y, 1.0f);
  }

  // Each face's winding agrees with the normals of its corners.
  const auto& v = mesh->vertices();
  const auto& n = mesh->normals();
  const auto& t = mesh->triangles();
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
    // The length of this cross product is twice the triangle's area, so zero means a collapsed
    // triangle. Its direction is compared with the sum of the three corner normals, because on
    // smooth shapes none of them needs to match the face exactly.
    const Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
    ASSERT_GT(face.magnitude(), 0.0f) << "degenerate triangle " << i / 3;
    ASSERT_GT(Vector3::Dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]), 0.0f) << "triangle " << i / 3;
  }

  const Measure m = MeasureOf(*mesh);
  EXPECT_NEAR(m.area, c.area, c.area * c.tolerance);
  // The plane and the quad are open and enclose nothing, so their volume of 0 marks the check as
  // not applicable.
  if (c.volume > 0.0) {
    EXPECT_NEAR(m.volume, c.volume, c.volume * c.tolerance);
  }
}

// The names become part of the test names, so each must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

TEST(MeshPrimitivesTest, FlatShapesFaceTheirDocumentedWay) {
  auto quad = MeshPrimitives::Quad();
  EXPECT_EQ(quad->triangleCount(), 2);
  for (const Vector3& n : quad->normals()) EXPECT_EQ(n, Vector3::back);
  auto plane = MeshPrimitives::Plane(1.0f, 1.0f, 2);
  // Two segments each way make 2 × 2 cells of two triangles, so 8; a box has six faces of two, so
  // 12.
  EXPECT_EQ(plane->triangleCount(), 8);
  for (const Vector3& n : plane->normals()) EXPECT_EQ(n, Vector3::up);
  EXPECT_EQ(MeshPrimitives::Box()->triangleCount(), 12);
}

TEST(MeshPrimitivesTest, ExtrusionAcceptsEitherWindingAndAClosingPoint) {
  const std::vector<Vector2> square = {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}};  // clockwise, closed
  auto mesh = MeshPrimitives::ExtrudedPolygon(square, 2.0f);
  EXPECT_NEAR(MeasureOf(*mesh).volume, 2.0, 1e-5);
  // With the repeated closing point dropped, four corners remain: two triangles for each cap and
  // two for each of the four sides, 12 in all. Keeping the point would add a side without area.
  EXPECT_EQ(mesh->triangleCount(), 2 + 2 + 4 * 2);
}

TEST(MeshPrimitivesTest, InvalidSizesLogAndGiveAnEmptyMesh) {
  testsupport::LogCapture log;
  // Every entry breaks one rule: a zero or negative size, fewer than three points, points on one
  // line, or no depth. A bad size still yields a mesh object, only without vertices, so callers
  // get no null pointer.
  const std::vector<std::shared_ptr<Mesh>> meshes = {
      MeshPrimitives::Box({1.0f, 0.0f, 1.0f}), MeshPrimitives::Sphere(-1.0f),
      MeshPrimitives::Capsule(0.0f, 1.0f), MeshPrimitives::Cylinder(1.0f, -2.0f),
      MeshPrimitives::Plane(0.0f, 1.0f), MeshPrimitives::Quad(1.0f, 0.0f),
      MeshPrimitives::ExtrudedPolygon({{0, 0}, {1, 0}}, 1.0f), MeshPrimitives::ExtrudedPolygon({{0, 0}, {1, 0}, {2, 0}}, 1.0f),
      MeshPrimitives::ExtrudedPolygon({{0, 0}, {1, 0}, {0, 1}}, 0.0f)};
  for (const auto& mesh : meshes) {
    EXPECT_EQ(mesh->vertexCount(), 0) << mesh->name;
    EXPECT_EQ(mesh->triangleCount(), 0) << mesh->name;
  }
  EXPECT_EQ(log.Messages(LogType::Error).size(), meshes.size());
}

TEST(MeshTest, RejectsTrianglesOutsideItsVerticesAndKeepsTheOldOnes) {
  testsupport::LogCapture log;
  Mesh mesh("Tri");
  mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  mesh.SetTriangles({0, 1, 2});
  // Index 3 is one past the last of three vertices, and the next call passes two indices, which is
  // no whole triangle. Each is refused as a whole with one error, leaving the earlier list in
  // place.
  mesh.SetTriangles({0, 1, 3});
  mesh.SetTriangles({0, 1});
  EXPECT_EQ(mesh.triangles(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(log.Messages(LogType::Error).size(), 2u);
}

TEST(MeshTest, SubmeshesShareOneIndexBuffer) {
  Mesh mesh;
  mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}});
  mesh.SetSubMeshCount(2);
  // Submesh 1 is filled before submesh 0, yet the shared buffer must end up in submesh order, not
  // in order of calls.
  mesh.SetTriangles({1, 3, 2}, 1);
  mesh.SetTriangles({0, 1, 2}, 0);
  EXPECT_EQ(mesh.triangles(), (std::vector<int>{0, 1, 2, 1, 3, 2}));
  EXPECT_EQ(mesh.GetTriangles(1), (std::vector<int>{1, 3, 2}));
  mesh.SetTriangles({}, 0);
  EXPECT_EQ(mesh.GetTriangles(1), (std::vector<int>{1, 3, 2}));
  // Emptying submesh 0 takes its three indices out of the buffer, so the start of submesh 1 moves
  // from 3 to 0 while its own triangles stay the same.
  EXPECT_EQ(mesh.subMeshes()[1].indexStart, 0);
}

TEST(MeshTest, RecalculatedNormalsFollowTheWinding) {
  Mesh mesh;
  mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  mesh.SetTriangles({0, 1, 2});  // clockwise seen from -z
  // The edges (0, 1, 0) and (1, 0, 0) have the cross product (0, 0, -1), which is the back
  // direction expected for each vertex.
  mesh.RecalculateNormals();
  for (const Vector3& n : mesh.normals()) EXPECT_EQ(n, Vector3::back);
}

}  // namespace
