/*
 * Manages one group of candy pieces: it builds their components from the child objects, links the
 * outline to the outer candy, and reports how much of the group is excluded. Baking an outline
 * group measures each outline piece's position against the outer pieces' collider triangles in
 * world space and stores the links on the outer pieces. That needs the outer group baked
 * beforehand, as its colliders supply the shapes. The two move routines ease the whole group's
 * position or rotation.
 */
#include "game/rounds/dalgona/dalgona_parent.h"

#include <algorithm>
#include <limits>

#include "engine/core/ease_over_time.h"
#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/core/scene.h"
#include "engine/physics/mesh_collider.h"
#include "game/common/curve_manager.h"
#include "game/rounds/dalgona/dalgona.h"
#include "game/rounds/dalgona/dalgona_piece.h"

namespace marudo {
namespace {

// Squared distance from p to the triangle abc (all in world space).
float SqrDistanceToTriangle(const engine::Vector3& p, const engine::Vector3& a, const engine::Vector3& b,
                            const engine::Vector3& c) {
  using engine::Vector3;
  // The nearest point lies on a corner, on an edge or inside the face. The dot products tell which
  // region p falls in, and the corners are tested before the edges.
  const Vector3 ab = b - a;
  const Vector3 ac = c - a;
  const Vector3 ap = p - a;
  const float d1 = Vector3::Dot(ab, ap);
  const float d2 = Vector3::Dot(ac, ap);
  Vector3 closest;
  if (d1 <= 0.0f && d2 <= 0.0f) {
    closest = a;
  } else {
    const Vector3 bp = p - b;
    const float d3 = Vector3::Dot(ab, bp);
    const float d4 = Vector3::Dot(ac, bp);
    const Vector3 cp = p - c;
    const float d5 = Vector3::Dot(ab, cp);
    const float d6 = Vector3::Dot(ac, cp);
    // These are the unscaled weights of corners c, b and a. A weight of zero or less puts p's
    // projection on or beyond the edge opposite that corner.
    const float vc = d1 * d4 - d3 * d2;
    const float vb = d5 * d2 - d1 * d6;
    const float va = d3 * d6 - d5 * d4;
    if (d3 >= 0.0f && d4 <= d3) {
      closest = b;
    } else if (d6 >= 0.0f && d5 <= d6) {
      closest = c;
    } else if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) {
      // With a (0,0,0), b (4,0,0), c (0,4,0) and p (1,-2,0), d1 is 4 and d3 is -12, so the
      // fraction is 4 / 16 = 0.25. The closest point is (1,0,0) and the squared distance 4.
      closest = a + ab * (d1 / (d1 - d3));
    } else if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) {
      closest = a + ac * (d2 / (d2 - d6));
    } else if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) {
      closest = b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    } else {
      // The projection falls inside the face. Dividing by the sum turns the weights into shares,
      // and a's share is whatever b and c leave.
      const float denominator = 1.0f / (va + vb + vc);
      closest = a + ab * (vb * denominator) + ac * (vc * denominator);
    }
  }
  return (p - closest).sqrMagnitude();
}

// An outer piece's collider shape in world space, for the overlap test. Baking runs on a
// template that is in no physics world, so overlaps are measured on the shapes themselves.
struct WorldShape {
  engine::Ref<DalgonaPiece> piece;
  std::vector<engine::Vector3> vertices;
  std::vector<int> triangles;
  engine::Vector3 low{};
  engine::Vector3 high{};

  explicit WorldShape(const engine::Ref<DalgonaPiece>& outer) : piece(outer) {
    const auto* collider = outer->GetComponent<engine::MeshCollider>();
    // A piece without a collider mesh keeps an empty vertex list, which Within answers with false.
    if (collider == nullptr || !collider->sharedMesh()) return;
    const engine::PhysicsMesh& mesh = *collider->sharedMesh();
    triangles = mesh.triangles;
    // The box starts inside out, so the first vertex sets both of its corners.
    low = engine::Vector3(std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    high = low * -1.0f;
    for (const engine::Vector3& local : mesh.vertices) {
      vertices.push_back(outer->transform().TransformPoint(local));
      low = engine::Vector3::Min(low, vertices.back());
      high = engine::Vector3::Max(high, vertices.back());
    }
  }

  bool Within(const engine::Vector3& point, float radius) const {
    if (vertices.empty()) return false;
    // Clamping the point to the bounding box gives the box's nearest point, a cheap rejection
    // before the triangle loop. With a box from 0 to 2 on x and a point at x = 5, the gap is 3, so
    // a radius of 1 fails as 9 > 1.
    const engine::Vector3 nearest = engine::Vector3::Max(low, engine::Vector3::Min(point, high));
    const float squaredRadius = radius * radius;
    if ((nearest - point).sqrMagnitude() > squaredRadius) return false;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
      const auto at = [&](std::size_t k) { return vertices[static_cast<std::size_t>(triangles[i + k])]; };
      if (SqrDistanceToTriangle(point, at(0), at(1), at(2)) <= squaredRadius) return true;
    }
    return false;
  }
};

}  // namespace

void DalgonaParent::InitializeDalgonaParent(Dalgona& owner) {
  // The owner is stored first, so it is already set when the pieces receive this group.
  dalgona = engine::Ref<Dalgona>(&owner);
  for (const auto& piece : dalgonaPieces) {
    if (piece) piece->InitializeDalgonaPiece(*this);
  }
}

float DalgonaParent::ExcludePerone() const {
  // Avoids dividing by zero, and makes an empty group read as untouched.
  if (dalgonaPieces.empty()) return 0.0f;
  // A piece that no longer exists counts in the total but not as excluded: 3 excluded out of 10
  // entries gives 0.3.
  const auto excluded = std::count_if(dalgonaPieces.begin(), dalgonaPieces.end(),
                                      [](const engine::Ref<DalgonaPiece>& piece) { return piece && piece->isExcludeInGame; });
  return static_cast<float>(excluded) / static_cast<float>(dalgonaPieces.size());
}

bool DalgonaParent::IsAllPiecesExclude() const {
  // Unlike the share above, a piece that no longer exists counts as excluded here, and an empty
  // group gives true.
  return std::all_of(dalgonaPieces.begin(), dalgonaPieces.end(),
                     [](const engine::Ref<DalgonaPiece>& piece) { return !piece || piece->isExcludeInGame; });
}

void DalgonaParent::Bake(const DalgonaBakeSettings& settings, const DalgonaParent* outside) {
  dalgonaPieces.clear();
  for (engine::Transform* child : transform().children()) {
    engine::GameObject& object = child->gameObject();
    // Removed at once, so the object never carries the old and the new piece component together.
    if (auto* old = object.GetComponent<DalgonaPiece>()) engine::DestroyImmediate(old);
    auto& piece = object.AddComponent<DalgonaPiece>();
    piece.dalgonaPartTypeName = dalgonaPartTypeName;
    piece.Bake(settings);
    dalgonaPieces.emplace_back(&piece);
  }
  if (dalgonaPartTypeName == DalgonaPartTypeName::Line && outside != nullptr) LinkOutline(*outside);
}

void DalgonaParent::LinkOutline(const DalgonaParent& outside) const {
  // World shapes are built once per outer piece, so vertices are not transformed again for each
  // outline piece.
  std::vector<WorldShape> shapes;
  for (const auto& outer : outside.dalgonaPieces) {
    if (outer && outer->dalgonaPartTypeName == DalgonaPartTypeName::Outside) shapes.emplace_back(outer);
  }
  for (const auto& line : dalgonaPieces) {
    if (!line) continue;
    // Only the outline piece's transform position is measured, not its mesh, so kLinkRadius is the
    // reach from that point to the outer surface.
    const engine::Vector3 centre = line->transform().position();
    for (const WorldShape& shape : shapes) {
      if (!shape.Within(centre, kLinkRadius)) continue;
      auto& links = shape.piece->connectedLineDalgonaPieces;
      // One outline piece may link to several outer pieces, but each outer piece lists it once.
      if (std::find(links.begin(), links.end(), line) == links.end()) links.push_back(line);
    }
  }
}

engine::Routine DalgonaParent::MoveDalgonaParent(engine::Vector3 targetPosition, float totalTime) {
  const CurveManager* curves = CurveManager::Instance();
  return engine::EaseOverTime(totalTime, curves != nullptr ? &curves->easeOutCurv : nullptr,
                              [this, start = transform().position(), targetPosition](float eased) {
                                // Clamping keeps a curve that overshoots 1 from carrying the group
                                // past its target.
                                transform().SetPosition(engine::Vector3::Lerp(start, targetPosition, engine::Mathf::Clamp01(eased)));
                              });
}

engine::Routine DalgonaParent::MoveDalgonaParent(engine::Quaternion targetRotation, float totalTime) {
  const CurveManager* curves = CurveManager::Instance();
  return engine::EaseOverTime(totalTime, curves != nullptr ? &curves->easeOutCurv : nullptr,
                              [this, start = transform().localRotation(), targetRotation](float eased) {
                                // Rotation is eased in local space, whereas the position form
                                // works in world space.
                                transform().SetLocalRotation(engine::Quaternion::Lerp(start, targetRotation, eased));
                              });
}

}  // namespace marudo
