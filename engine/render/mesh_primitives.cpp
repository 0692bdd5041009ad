/*
 * Builds the vertex, normal, uv and index lists of basic shapes and packs them into a Mesh. Each
 * shape method first checks its sizes, leaving through Invalid with an empty mesh when they fail,
 * then fills a Builder: Add returns the indices that Tri joins into faces, and Finish hands the
 * lists over at the end. Sphere, Capsule and the side of Cylinder describe a profile as rows and
 * let Lathe sweep it about y. ExtrudedPolygon cuts its caps with Triangulate, which relies on a
 * counter-clockwise outline. Winding follows from the normals, so a wrong normal also turns its
 * face round.
 */
#include "engine/render/mesh_primitives.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/mathf.h"

namespace engine {
namespace {

// Collects one mesh. Vertices must be added before Tri names them, since Tri reads their positions
// and normals. At a hard edge the same position is added again with the other face's normal.
class Builder {
 public:
  // The normal may come in unnormalised. The result is the index to pass to Tri.
  int Add(const Vector3& position, const Vector3& normal, Vector2 uv) {
    vertices.push_back(position);
    normals.push_back(normal.normalized());
    uvs.push_back(uv);
    return static_cast<int>(vertices.size()) - 1;
  }

  // Orders the triangle so that its face normal agrees with its vertices' normals. Shapes
  // then only say which vertices form a face, and the winding can never come out mixed.
  void Tri(int a, int b, int c) {
    // Just the sign of the dot product counts, so neither vector is normalised. For a = (0,0,0), b
    // = (1,0,0), c = (0,1,0) the cross product is (0,0,1); with normals of (0,0,-1) the dot is -3
    // and the triangle is stored as a, c, b.
    const Vector3 face = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    const Vector3 expected = normals[a] + normals[b] + normals[c];
    if (Vector3::Dot(face, expected) < 0.0f) std::swap(b, c);
    triangles.insert(triangles.end(), {a, b, c});
  }

  // Moves the lists into the mesh, which leaves the builder spent: call it once, after the last
  // Tri.
  std::shared_ptr<Mesh> Finish(const char* name) {
    auto mesh = std::make_shared<Mesh>(name);
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUVs(std::move(uvs));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
  }

  // The first three lists grow together in Add, so one index addresses all three; triangles holds
  // three such indices per face.
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uvs;
  std::vector<int> triangles;
};

// One ring of a surface of revolution about y.
struct LatheRow {
  float y = 0.0f;
  // A radius of exactly 0 marks a pole, which is what Lathe tests for.
  float radius = 0.0f;
  Vector3 normalDirection;  // in the xy half-plane: x is the outward part, y the vertical part
  float v = 0.0f;
};

// Gives each row segments + 1 vertices and joins neighbouring rows, so rows must be ordered along
// the profile. Two rows of a cylinder side with 24 segments make 50 vertices and 48 triangles.
void Lathe(Builder& builder, const std::vector<LatheRow>& rows, int segments) {
  std::vector<int> firstOfRow;
  for (const LatheRow& row : rows) {
    firstOfRow.push_back(static_cast<int>(builder.vertices.size()));
    // Runs up to and including segments: the last vertex lies on the first but has u = 1 instead
    // of 0. With a shared vertex the last segment would run the texture backwards from nearly 1 to
    // 0.
    for (int j = 0; j <= segments; ++j) {
      const float angle = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
      const float c = std::cos(angle), s = std::sin(angle);
      const Vector3 position(c * row.radius, row.y, s * row.radius);
      const Vector3 normal(c * row.normalDirection.x, row.normalDirection.y, s * row.normalDirection.x);
      builder.Add(position, normal, Vector2(static_cast<float>(j) / static_cast<float>(segments), row.v));
    }
  }
  for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
    const LatheRow& lower = rows[r];
    const LatheRow& upper = rows[r + 1];
    // Coinciding rows (a capsule with no straight part) would only make zero-area faces.
    if (lower.y == upper.y && lower.radius == upper.radius) continue;
    for (int j = 0; j < segments; ++j) {
      const int a = firstOfRow[r] + j, b = a + 1;
      const int c = firstOfRow[r + 1] + j, d = c + 1;
      // At a pole all vertices of the row share one point, so the edge a-b or c-d has no length.
      // The band beside a pole therefore gets one triangle per segment, not two.
      if (lower.radius > 0.0f) builder.Tri(a, b, c);
      if (upper.radius > 0.0f) builder.Tri(b, d, c);
    }
  }
}

// Callers get a mesh object without geometry rather than null, so they can use the result without
// a check.
std::shared_ptr<Mesh> Invalid(const char* shape, const std::string& why) {
  Debug::LogError(std::string("MeshPrimitives::") + shape + ": " + why + "; the mesh is left empty");
  return std::make_shared<Mesh>(shape);
}

// The z part of the 3D cross product: positive when b points counter-clockwise from a, zero when
// they are parallel.
float Cross2(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Shoelace sum, positive for a counter-clockwise outline. The square (0,0), (1,0), (1,1), (0,1)
// adds 0 + 1 + 1 + 0 = 2, so its area is 1; in reverse order it is -1.
float SignedArea(const std::vector<Vector2>& polygon) {
  float twice = 0.0f;
  for (std::size_t i = 0; i < polygon.size(); ++i) twice += Cross2(polygon[i], polygon[(i + 1) % polygon.size()]);
  return twice * 0.5f;
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  // Counter-clockwise triangle; points on an edge count as inside so that a reflex vertex
  // touching the ear blocks it.
  return Cross2(b - a, p - a) >= 0.0f && Cross2(c - b, p - b) >= 0.0f && Cross2(a - c, p - c) >= 0.0f;
}

// Ear clipping of a counter-clockwise simple polygon; triangles as index triples, CCW.
std::vector<int> Triangulate(const std::vector<Vector2>& polygon) {
  // Indices of the corners not yet cut off, in outline order. They keep pointing into the full
  // polygon, so the triples stay valid for the caller while corners are removed here.
  std::vector<int> remaining(polygon.size());
  for (std::size_t i = 0; i < remaining.size(); ++i) remaining[i] = static_cast<int>(i);
  std::vector<int> out;
  while (remaining.size() > 3) {
    const std::size_t n = remaining.size();
    bool clipped = false;
    for (std::size_t i = 0; i < n; ++i) {
      // Adding n before subtracting keeps the unsigned index from wrapping when i is 0; corner 0
      // then gets the last corner as its predecessor.
      const int ip = remaining[(i + n - 1) % n], ic = remaining[i], in = remaining[(i + 1) % n];
      const Vector2 a = polygon[ip], b = polygon[ic], c = polygon[in];
      if (Cross2(b - a, c - b) <= 0.0f) continue;  // reflex or straight
      bool blocked = false;
      // A convex corner can be cut off if no other remaining corner lies in its triangle;
      // otherwise the triangle could reach outside the outline.
      for (int other : remaining) {
        if (other == ip || other == ic || other == in) continue;
        if (InTriangle(polygon[other], a, b, c)) {
          blocked = true;
          break;
        }
      }
      if (blocked) continue;
      out.insert(out.end(), {ip, ic, in});
      // Erasing shifts the later corners and makes n stale, hence the break and a fresh scan from
      // the start.
      remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not simple (or rounding): the rest is fanned below
  }
  // With three corners left this adds the final triangle. Five points give two ears and this one,
  // 3 in all; n points give n - 2 triangles even when the clipping stops early.
  for (std::size_t i = 1; i + 1 < remaining.size(); ++i) out.insert(out.end(), {remaining[0], remaining[i], remaining[i + 1]});
  return out;
}

}  // namespace

std::shared_ptr<Mesh> MeshPrimitives::Box(const Vector3& size) {
  // The negated form also refuses NaN, for which a > comparison is false.
  if (!(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f)) return Invalid("Box", "every side must be above zero");
  const Vector3 half = size * 0.5f;
  struct Face {
    Vector3 normal, u, v;
  };
  // u runs to the right and v up as the face is seen from outside, so pictures read upright.
  const Face faces[] = {
      {Vector3::back, Vector3::right, Vector3::up},       {Vector3::forward, Vector3::left, Vector3::up},
      {Vector3::right, Vector3::forward, Vector3::up},    {Vector3::left, Vector3::back, Vector3::up},
      {Vector3::up, Vector3::right, Vector3::forward},    {Vector3::down, Vector3::right, Vector3::back},
  };
  Builder builder;
  for (const Face& face : faces) {
    // Scaling by half picks the box's extent along each axis. For size (2, 4, 6) the right face
    // gets n = (1,0,0), u = (0,0,3), v = (0,2,0) and its first corner at (1,-2,-3); doubling u and
    // v then spans the whole face.
    const Vector3 n = Vector3::Scale(face.normal, half);
    const Vector3 u = Vector3::Scale(face.u, half);
    const Vector3 v = Vector3::Scale(face.v, half);
    const Vector3 corner = n - u - v;
    const int a = builder.Add(corner, face.normal, {0.0f, 0.0f});
    const int b = builder.Add(corner + u * 2.0f, face.normal, {1.0f, 0.0f});
    const int c = builder.Add(corner + v * 2.0f, face.normal, {0.0f, 1.0f});
    const int d = builder.Add(corner + u * 2.0f + v * 2.0f, face.normal, {1.0f, 1.0f});
    builder.Tri(a, b, c);
    builder.Tri(b, d, c);
  }
  return builder.Finish("Box");
}

std::shared_ptr<Mesh> MeshPrimitives::Sphere(float radius, int segments) {
  if (!(radius > 0.0f)) return Invalid("Sphere", "the radius must be above zero");
  segments = Mathf::Max(segments, 3);
  // 24 segments give 12 rings and so 13 rows. 3 segments would give a single ring, joining pole to
  // pole without a triangle, hence the minimum of 2.
  const int rings = Mathf::Max(segments / 2, 2);
  std::vector<LatheRow> rows;
  for (int i = 0; i <= rings; ++i) {
    const float theta = Mathf::PI * static_cast<float>(i) / static_cast<float>(rings);
    // The sine of a rounded pi need not be exactly 0, so the poles are recognised by index. Theta
    // starts at the bottom, which is why the height uses -cos.
    const float s = i == 0 || i == rings ? 0.0f : std::sin(theta);
    const float c = -std::cos(theta);
    rows.push_back(LatheRow{c * radius, s * radius, Vector3(s, c, 0.0f), static_cast<float>(i) / static_cast<float>(rings)});
  }
  Builder builder;
  Lathe(builder, rows, segments);
  return builder.Finish("Sphere");
}

std::shared_ptr<Mesh> MeshPrimitives::Capsule(float radius, float height, int segments) {
  if (!(radius > 0.0f)) return Invalid("Capsule", "the radius must be above zero");
  segments = Mathf::Max(segments, 3);
  height = Mathf::Max(height, 2.0f * radius);
  // Half the length of the straight part, and the distance of each cap's centre from the origin.
  // The defaults, radius 0.5 and height 2, give 0.5; a height equal to the diameter gives 0, and
  // the capsule becomes a sphere.
  const float straightHalf = height * 0.5f - radius;
  const int capRings = Mathf::Max(segments / 4, 2);
  std::vector<LatheRow> rows;
  auto addRow = [&](float theta, float centreY) {
    const bool pole = theta <= 0.0f || theta >= Mathf::PI;
    const float s = pole ? 0.0f : std::sin(theta);
    const float c = -std::cos(theta);
    const float y = centreY + c * radius;
    // v follows the height rather than the angle, so the texture keeps an even vertical scale
    // along the straight part. With height 2, y = 0.5 gives 0.75.
    rows.push_back(LatheRow{y, s * radius, Vector3(s, c, 0.0f), (y + height * 0.5f) / height});
  };
  for (int k = 0; k <= capRings; ++k) addRow(0.5f * Mathf::PI * static_cast<float>(k) / static_cast<float>(capRings), -straightHalf);
  // The widest row is made a second time, now at the upper centre; the band between the two copies
  // is the straight side.
  for (int k = 0; k <= capRings; ++k) {
    addRow(0.5f * Mathf::PI + 0.5f * Mathf::PI * static_cast<float>(k) / static_cast<float>(capRings), straightHalf);
  }
  // The top pole's angle is exactly pi; make sure rounding did not leave a sliver ring.
  rows.back().radius = 0.0f;
  rows.front().radius = 0.0f;
  Builder builder;
  Lathe(builder, rows, segments);
  return builder.Finish("Capsule");
}

std::shared_ptr<Mesh> MeshPrimitives::Cylinder(float radius, float height, int segments) {
  if (!(radius > 0.0f) || !(height > 0.0f)) return Invalid("Cylinder", "the radius and the height must be above zero");
  segments = Mathf::Max(segments, 3);
  const float half = height * 0.5f;
  Builder builder;
  Lathe(builder, {LatheRow{-half, radius, Vector3(1, 0, 0), 0.0f}, LatheRow{half, radius, Vector3(1, 0, 0), 1.0f}}, segments);
  for (float side : {-1.0f, 1.0f}) {
    const Vector3 normal(0.0f, side, 0.0f);
    // The caps add their own rim vertices, because the side's vertices at the same places carry
    // horizontal normals.
    const int centre = builder.Add(Vector3(0.0f, side * half, 0.0f), normal, {0.5f, 0.5f});
    const int first = static_cast<int>(builder.vertices.size());
    for (int j = 0; j < segments; ++j) {
      const float angle = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
      const float c = std::cos(angle), s = std::sin(angle);
      builder.Add(Vector3(c * radius, side * half, s * radius), normal, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
    }
    // The modulo closes the fan on its first rim vertex. No seam copy is needed here, as the
    // disc's uv returns to the same value after a full turn.
    for (int j = 0; j < segments; ++j) builder.Tri(centre, first + j, first + (j + 1) % segments);
  }
  return builder.Finish("Cylinder");
}

std::shared_ptr<Mesh> MeshPrimitives::Plane(float width, float depth, int subdivisions) {
  if (!(width > 0.0f) || !(depth > 0.0f)) return Invalid("Plane", "the width and the depth must be above zero");
  const int n = Mathf::Max(subdivisions, 1);
  Builder builder;
  for (int k = 0; k <= n; ++k) {
    for (int i = 0; i <= n; ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(n);
      const float v = static_cast<float>(k) / static_cast<float>(n);
      builder.Add(Vector3((u - 0.5f) * width, 0.0f, (v - 0.5f) * depth), Vector3::up, {u, v});
    }
  }
  for (int k = 0; k < n; ++k) {
    for (int i = 0; i < n; ++i) {
      // Rows hold n + 1 vertices, so the neighbour one row on is n + 1 further. With n = 10, k = 1
      // and i = 2 the cell uses 13, 14, 24 and 25.
      const int a = k * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
      builder.Tri(a, b, c);
      builder.Tri(b, d, c);
    }
  }
  return builder.Finish("Plane");
}

std::shared_ptr<Mesh> MeshPrimitives::Quad(float width, float height) {
  if (!(width > 0.0f) || !(height > 0.0f)) return Invalid("Quad", "the width and the height must be above zero");
  const float hw = width * 0.5f, hh = height * 0.5f;
  Builder builder;
  // Bottom left, bottom right, top left, top right; the two triangles share the diagonal from 0 to
  // 3.
  builder.Add({-hw, -hh, 0.0f}, Vector3::back, {0.0f, 0.0f});
  builder.Add({hw, -hh, 0.0f}, Vector3::back, {1.0f, 0.0f});
  builder.Add({-hw, hh, 0.0f}, Vector3::back, {0.0f, 1.0f});
  builder.Add({hw, hh, 0.0f}, Vector3::back, {1.0f, 1.0f});
  builder.Tri(0, 3, 1);
  builder.Tri(3, 0, 2);
  return builder.Finish("Quad");
}

std::shared_ptr<Mesh> MeshPrimitives::ExtrudedPolygon(std::vector<Vector2> outline, float depth) {
  // A closing point equal to the first, and repeated points, carry no edge.
  std::vector<Vector2> polygon;
  for (Vector2 p : outline) {
    if (polygon.empty() || polygon.back() != p) polygon.push_back(p);
  }
  while (polygon.size() > 1 && polygon.back() == polygon.front()) polygon.pop_back();
  if (polygon.size() < 3) return Invalid("ExtrudedPolygon", "the outline needs at least 3 distinct points");
  if (!(depth > 0.0f)) return Invalid("ExtrudedPolygon", "the depth must be above zero");
  const float area = SignedArea(polygon);
  if (std::fabs(area) < 1e-8f) return Invalid("ExtrudedPolygon", "the outline encloses no area");
  // Triangulate and the wall normals below both expect counter-clockwise order, so a clockwise
  // outline is turned round here.
  if (area < 0.0f) std::reverse(polygon.begin(), polygon.end());

  Vector2 lo = polygon.front(), hi = lo;
  for (Vector2 p : polygon) {
    lo = Vector2::Min(lo, p);
    hi = Vector2::Max(hi, p);
  }
  const Vector2 extent = hi - lo;
  // Stretches the outline's bounding box over the full 0 to 1 range, whatever its proportions.
  auto capUv = [&](Vector2 p) {
    return Vector2(extent.x > 0.0f ? (p.x - lo.x) / extent.x : 0.0f, extent.y > 0.0f ? (p.y - lo.y) / extent.y : 0.0f);
  };

  Builder builder;
  const float half = depth * 0.5f;
  // Cut once for both caps: each cap adds its own first index, and Tri reverses the faces for the
  // side facing -z.
  const std::vector<int> capTriangles = Triangulate(polygon);
  for (float side : {-1.0f, 1.0f}) {
    const Vector3 normal(0.0f, 0.0f, side);
    const int first = static_cast<int>(builder.vertices.size());
    for (Vector2 p : polygon) builder.Add(Vector3(p.x, p.y, side * half), normal, capUv(p));
    for (std::size_t i = 0; i + 2 < capTriangles.size(); i += 3) {
      builder.Tri(first + capTriangles[i], first + capTriangles[i + 1], first + capTriangles[i + 2]);
    }
  }

  // Walls share the u range by edge length. A 3 by 1 rectangle has perimeter 8, so starting with a
  // long edge its walls meet at u = 0.375, 0.5 and 0.875.
  float perimeter = 0.0f;
  for (std::size_t i = 0; i < polygon.size(); ++i) perimeter += Vector2::Distance(polygon[i], polygon[(i + 1) % polygon.size()]);
  float along = 0.0f;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Vector2 p = polygon[i], q = polygon[(i + 1) % polygon.size()];
    const Vector2 edge = q - p;
    // Counter-clockwise outline: the outside is on the right of each edge.
    const Vector3 normal = Vector3(edge.y, -edge.x, 0.0f).normalized();
    const float u0 = along / perimeter;
    along += edge.magnitude();
    const float u1 = along / perimeter;
    // Each wall has four vertices of its own to keep its normal flat. With the caps an outline of
    // n points makes 6n vertices, 24 for a square.
    const int a = builder.Add(Vector3(p.x, p.y, -half), normal, {u0, 0.0f});
    const int b = builder.Add(Vector3(q.x, q.y, -half), normal, {u1, 0.0f});
    const int c = builder.Add(Vector3(p.x, p.y, half), normal, {u0, 1.0f});
    const int d = builder.Add(Vector3(q.x, q.y, half), normal, {u1, 1.0f});
    builder.Tri(a, b, c);
    builder.Tri(b, d, c);
  }
  return builder.Finish("ExtrudedPolygon");
}

}  // namespace engine
