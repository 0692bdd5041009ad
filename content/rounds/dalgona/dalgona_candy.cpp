/*
 * Cuts a round candy into small pieces and builds them as game objects. Cutter lays a square grid
 * over the disc, gives each cell to an Inside, Outside or Line piece, moves border corners onto
 * the true curves and makes one mesh per piece. DesignOf keeps the finished design of each shape,
 * and BuildDalgonaPieces creates the objects from it in the design's order. DalgonaTemplate bakes
 * a first copy, keeps its outline links and hands them to each later copy, which works because all
 * copies come from the same design.
 */
#include "content/rounds/dalgona/dalgona_candy.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/content_meshes.h"
#include "content/rounds/dalgona/dalgona_outline.h"
#include "engine/core/scene.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/rounds/dalgona/dalgona_piece.h"

namespace content {
namespace {

using engine::Vector2;
using engine::Vector3;
using marudo::DalgonaPartTypeName;

// Cannot clash with a piece number, since those are indices into kinds_ and start at 0.
constexpr int kNoPiece = -1;
// The outline is pressed this much below the candy's top.
constexpr float kLineDepth = 0.004f;
// The gap between neighbouring pieces (world units), so that each reads as a piece.
constexpr float kPieceGap = 0.0012f;
// Moves a seed by at most 0.38 of the spacing from the middle of its cell, so it stays between
// 0.12 and 0.88 of the cell and neighbouring seeds cannot meet.
constexpr float kSeedJitter = 0.38f;  // share of the seed spacing

struct PieceDesign {
  DalgonaPartTypeName kind = DalgonaPartTypeName::Inside;
  std::string name;
  // Relative to the candy's middle, with y at 0; the mesh's vertices are relative to this point.
  Vector3 centre;
  // Shared by all copies of the candy, so editing it through one copy changes the others too.
  std::shared_ptr<engine::Mesh> mesh;
};

struct CandyDesign {
  std::vector<PieceDesign> pieces;  // Inside, then Outside, then Line, each in cutting order
};

// A repeatable draw in [0, 1) for a seed cell.
float Hash(int x, int y, int salt) {
  // Unsigned arithmetic wraps, so negative cell numbers and overflow are well defined. The result
  // uses 24 bits, which a float holds exactly; the largest value, 16777215 / 16777216, therefore
  // stays below 1.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u ^
                    static_cast<std::uint32_t>(salt) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xffffffu) / 16777216.0f;
}

// Made for a single cut: AssignCells appends to kinds_ without clearing it.
class Cutter {
 public:
  Cutter(const DalgonaOutline& outline) : outline_(outline) {
    cells_ = static_cast<int>(std::ceil(2.0f * kDalgonaRadius / kDalgonaCellSize));
    // Stretches the wanted piece length so that a whole number of pieces closes the outline. An
    // outline 10.4 lengths long gets 10 pieces of 1.04 lengths each; a very short one still gets
    // 1.
    const float rounded = std::max(1.0f, std::round(outline.Length() / kDalgonaLinePieceLength));
    lineSegment_ = outline.Length() / rounded;
    seedCells_ = static_cast<int>(std::ceil(2.0f * kDalgonaRadius / kDalgonaSeedSpacing)) + 1;
  }

  // Each step reads what the one before it left: the corners need to know which piece owns each
  // cell, and the meshes need the moved corners.
  CandyDesign Cut() {
    AssignCells();
    PlaceCorners();
    return BuildPieces();
  }

 private:
  Vector2 CellCentre(int i, int j) const {
    return {-kDalgonaRadius + (static_cast<float>(i) + 0.5f) * kDalgonaCellSize,
            -kDalgonaRadius + (static_cast<float>(j) + 0.5f) * kDalgonaCellSize};
  }
  // The two salts give x and y separate draws; with a single one, the seeds would shift along
  // diagonals only. Cells off the grid, such as -1, have seeds as well.
  Vector2 Seed(int gi, int gj) const {
    return {-kDalgonaRadius + (static_cast<float>(gi) + 0.5f + (Hash(gi, gj, 1) - 0.5f) * 2.0f * kSeedJitter) * kDalgonaSeedSpacing,
            -kDalgonaRadius + (static_cast<float>(gj) + 0.5f + (Hash(gi, gj, 2) - 0.5f) * 2.0f * kSeedJitter) * kDalgonaSeedSpacing};
  }
  // Compares the seeds of the 3 by 3 block of seed cells around p and returns a number that
  // identifies the closest.
  int NearestSeed(Vector2 p) const {
    const int gi = static_cast<int>(std::floor((p.x + kDalgonaRadius) / kDalgonaSeedSpacing));
    const int gj = static_cast<int>(std::floor((p.y + kDalgonaRadius) / kDalgonaSeedSpacing));
    int best = 0;
    float bestDistance = 1e9f;
    for (int dj = -1; dj <= 1; ++dj) {
      for (int di = -1; di <= 1; ++di) {
        const int si = gi + di;
        const int sj = gj + dj;
        const float distance = (Seed(si, sj) - p).sqrMagnitude();
        if (distance < bestDistance) {
          bestDistance = distance;
          // Packs the seed cell into one key. For a point on the disc si runs from -1 to
          // seedCells_, so si + 2 lies between 1 and seedCells_ + 2, below the row width of
          // seedCells_ + 4, and two seeds never share a key.
          best = (sj + 2) * (seedCells_ + 4) + (si + 2);
        }
      }
    }
    return best;
  }

  // Each cell of the grid goes to one piece, keyed by its kind and its seed or outline stretch.
  void AssignCells() {
    cellPiece_.assign(static_cast<std::size_t>(cells_ * cells_), kNoPiece);
    std::map<std::pair<int, int>, int> pieceOf;
    for (int j = 0; j < cells_; ++j) {
      for (int i = 0; i < cells_; ++i) {
        const Vector2 p = CellCentre(i, j);
        // The centre alone decides, so a cell that only overlaps the rim may be dropped;
        // PlaceCorners then draws the edge out to the true radius.
        if (p.magnitude() > kDalgonaRadius) continue;
        const float d = outline_.SignedDistance(p);
        DalgonaPartTypeName kind;
        int key;
        // Tested before the sides, so the band takes half its width from each of them.
        if (std::fabs(d) <= kDalgonaLineWidth * 0.5f) {
          kind = DalgonaPartTypeName::Line;
          // The modulo closes the loop: with 10 stretches, a position at the very end of the
          // outline divides to 10 and wraps to stretch 0, where the outline began.
          key = static_cast<int>(outline_.ArcPosition(p) / lineSegment_) % std::max(1, static_cast<int>(std::round(outline_.Length() / lineSegment_)));
        } else {
          kind = d < 0.0f ? DalgonaPartTypeName::Inside : DalgonaPartTypeName::Outside;
          key = NearestSeed(p);
        }
        // The kind is part of the key, so a seed whose area crosses the outline gives one piece on
        // each side, and a seed number cannot be mistaken for a stretch number.
        const auto id = std::make_pair(static_cast<int>(kind), key);
        // Pieces are numbered in the order the scan first meets them, and kinds_ grows in step, so
        // a piece number indexes both.
        auto found = pieceOf.find(id);
        if (found == pieceOf.end()) {
          found = pieceOf.emplace(id, static_cast<int>(kinds_.size())).first;
          kinds_.push_back(kind);
        }
        cellPiece_[static_cast<std::size_t>(j * cells_ + i)] = found->second;
      }
    }
  }

  // Off the grid counts as no piece, so callers can ask for neighbours at the edge without
  // checking bounds.
  int PieceAt(int i, int j) const {
    if (i < 0 || j < 0 || i >= cells_ || j >= cells_) return kNoPiece;
    return cellPiece_[static_cast<std::size_t>(j * cells_ + i)];
  }

  // Grid corners on a border are moved onto the border itself (the candy's rim, the edges
  // of the outline band), so the candy and its outline have smooth edges; corners are
  // shared, so the pieces still fit together.
  void PlaceCorners() {
    const int n = cells_ + 1;
    corners_.resize(static_cast<std::size_t>(n * n));
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < n; ++i) {
        Vector2 p(-kDalgonaRadius + static_cast<float>(i) * kDalgonaCellSize, -kDalgonaRadius + static_cast<float>(j) * kDalgonaCellSize);
        bool empty = false;
        bool line = false;
        bool inside = false;
        bool outside = false;
        // The four cells that meet at corner (i, j) are those at offsets -1 and 0 in each
        // direction.
        for (int dj = -1; dj <= 0; ++dj) {
          for (int di = -1; di <= 0; ++di) {
            const int piece = PieceAt(i + di, j + dj);
            if (piece == kNoPiece) {
              empty = true;
              continue;
            }
            const DalgonaPartTypeName kind = kinds_[static_cast<std::size_t>(piece)];
            line = line || kind == DalgonaPartTypeName::Line;
            inside = inside || kind == DalgonaPartTypeName::Inside;
            outside = outside || kind == DalgonaPartTypeName::Outside;
          }
        }
        // The rim comes first, so where the band reaches the edge of the candy its corners follow
        // the rim. The length check avoids dividing by zero at the middle.
        if (empty && (line || inside || outside)) {
          if (p.magnitude() > 1e-6f) p = p * (kDalgonaRadius / p.magnitude());
        } else if (line && inside != outside) {
          // The band's inner edge lies at minus half the width, its outer edge at plus half. An
          // inner corner at -0.3 widths is 0.2 too high, so it moves 0.2 widths against the
          // gradient and ends at -0.5. Corners that touch both sides have no single target and
          // stay put.
          const float target = (inside ? -0.5f : 0.5f) * kDalgonaLineWidth;
          // A distance field has slope 1, so a step nearly lands on the target; the repeats take
          // up the error left by curves.
          for (int step = 0; step < 3; ++step) {
            constexpr float h = 0.0005f;
            const float d = outline_.SignedDistance(p);
            Vector2 gradient((outline_.SignedDistance(p + Vector2(h, 0.0f)) - outline_.SignedDistance(p - Vector2(h, 0.0f))) / (2.0f * h),
                             (outline_.SignedDistance(p + Vector2(0.0f, h)) - outline_.SignedDistance(p - Vector2(0.0f, h))) / (2.0f * h));
            const float length = gradient.magnitude();
            // The slope vanishes where there is no single nearest side, leaving no direction to
            // move in.
            if (length < 1e-4f) break;
            gradient = gradient * (1.0f / length);
            // At most one cell per step, so a poor estimate cannot throw the corner across the
            // candy.
            const float move = std::clamp(d - target, -kDalgonaCellSize, kDalgonaCellSize);
            p = p - gradient * move;
          }
        }
        corners_[static_cast<std::size_t>(j * n + i)] = p;
      }
    }
  }

  Vector2 Corner(int i, int j) const { return corners_[static_cast<std::size_t>(j * (cells_ + 1) + i)]; }

  CandyDesign BuildPieces() {
    const std::size_t count = kinds_.size();
    std::vector<std::vector<std::pair<int, int>>> cellsOf(count);
    for (int j = 0; j < cells_; ++j) {
      for (int i = 0; i < cells_; ++i) {
        const int piece = PieceAt(i, j);
        if (piece != kNoPiece) cellsOf[static_cast<std::size_t>(piece)].emplace_back(i, j);
      }
    }
    CandyDesign design;
    // Indexed by the enum's value, as is kPrefixes in BuildPiece, so both depend on Inside,
    // Outside and Line being 0, 1 and 2 in that order.
    int counters[3] = {0, 0, 0};
    for (DalgonaPartTypeName kind : {DalgonaPartTypeName::Inside, DalgonaPartTypeName::Outside, DalgonaPartTypeName::Line}) {
      for (std::size_t piece = 0; piece < count; ++piece) {
        if (kinds_[piece] != kind || cellsOf[piece].empty()) continue;
        const int number = counters[static_cast<int>(kind)]++;
        design.pieces.push_back(BuildPiece(static_cast<int>(piece), kind, cellsOf[piece], number));
      }
    }
    return design;
  }

  PieceDesign BuildPiece(int piece, DalgonaPartTypeName kind, const std::vector<std::pair<int, int>>& cells, int number) const {
    Vector2 centre;
    for (const auto& [i, j] : cells) centre += CellCentre(i, j);
    centre = centre * (1.0f / static_cast<float>(cells.size()));
    float reach = kDalgonaCellSize;
    for (const auto& [i, j] : cells) reach = std::max(reach, Vector2::Distance(CellCentre(i, j), centre) + kDalgonaCellSize);
    // Pulls the farthest edge in by about the wanted gap: a reach of 0.06 gives 1 - 0.0012 / 0.06
    // = 0.98. A reach of 0.004 would give 0.7, so the limit of 0.85 keeps small pieces from
    // shrinking away.
    const float shrink = std::max(0.85f, 1.0f - kPieceGap / reach);

    const float top = (kind == DalgonaPartTypeName::Line ? kDalgonaThickness * 0.5f - kLineDepth : kDalgonaThickness * 0.5f);
    const float bottom = -kDalgonaThickness * 0.5f;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<int> triangles;
    // The outline's y becomes the candy's z. Only the flat shape shrinks; heights stay as given.
    const auto local = [&](Vector2 p, float y) {
      const Vector2 q = (p - centre) * shrink;
      return Vector3(q.x, y, q.y);
    };
    // Two triangles over four points, wound so the face looks along `normal`.
    const auto quad = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal) {
      // Each face gets four vertices of its own, so normals are not shared and the edges look
      // sharp.
      const int base = static_cast<int>(vertices.size());
      vertices.insert(vertices.end(), {a, b, c, d});
      normals.insert(normals.end(), {normal, normal, normal, normal});
      if (Vector3::Dot(Vector3::Cross(b - a, c - a), normal) >= 0.0f) {
        triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      } else {
        triangles.insert(triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
      }
    };
    for (const auto& [i, j] : cells) {
      const Vector2 c00 = Corner(i, j);
      const Vector2 c10 = Corner(i + 1, j);
      const Vector2 c11 = Corner(i + 1, j + 1);
      const Vector2 c01 = Corner(i, j + 1);
      quad(local(c00, top), local(c01, top), local(c11, top), local(c10, top), Vector3::up);
      quad(local(c00, bottom), local(c10, bottom), local(c11, bottom), local(c01, bottom), Vector3::down);
      // Walls where the neighbour belongs to another piece or to nothing.
      const struct {
        int di, dj;
        Vector2 a, b;
      } sides[] = {{1, 0, c10, c11}, {-1, 0, c01, c00}, {0, 1, c11, c01}, {0, -1, c00, c10}};
      for (const auto& side : sides) {
        // Faces between cells of the same piece would be hidden inside it, so they are left out.
        if (PieceAt(i + side.di, j + side.dj) == piece) continue;
        const Vector2 edge = side.b - side.a;
        // Perpendicular to the edge as it lies after the corners were moved; the next check turns
        // it towards the neighbouring cell if it points inward.
        Vector3 outward(edge.y, 0.0f, -edge.x);
        if (Vector2::Dot(Vector2(outward.x, outward.z), Vector2(static_cast<float>(side.di), static_cast<float>(side.dj))) < 0.0f) outward = outward * -1.0f;
        outward = outward.normalized();
        quad(local(side.a, bottom), local(side.b, bottom), local(side.b, top), local(side.a, top), outward);
      }
    }
    static constexpr const char* kPrefixes[] = {"Inside_", "Outside_", "Line_"};
    PieceDesign design;
    design.kind = kind;
    const std::string digits = std::to_string(number);
    // Pads to three digits, so 7 becomes "007"; longer numbers stay whole.
    design.name = std::string(kPrefixes[static_cast<int>(kind)]) + std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits;
    design.centre = Vector3(centre.x, 0.0f, centre.y);
    design.mesh = std::make_shared<engine::Mesh>(design.name);
    design.mesh->SetVertices(std::move(vertices));
    design.mesh->SetNormals(std::move(normals));
    design.mesh->SetTriangles(std::move(triangles));
    return design;
  }

  // The outline must outlive the cutter; DesignOf finishes the cut within the one expression that
  // creates both.
  const DalgonaOutline& outline_;
  int cells_ = 0;
  int seedCells_ = 0;
  float lineSegment_ = 0.0f;
  // Piece number per cell, row by row at j * cells_ + i, with kNoPiece beyond the rim.
  std::vector<int> cellPiece_;
  std::vector<DalgonaPartTypeName> kinds_;
  // One more per side than there are cells, so the row width here is cells_ + 1.
  std::vector<Vector2> corners_;
};

// Cuts a shape on first request and reuses it afterwards. The returned reference stays valid when
// other shapes are added, because a std::map does not move its elements.
const CandyDesign& DesignOf(marudo::DalgonaShapeName shape) {
  static std::map<marudo::DalgonaShapeName, CandyDesign> designs;
  auto found = designs.find(shape);
  if (found == designs.end()) found = designs.emplace(shape, Cutter(DalgonaOutline::Of(shape)).Cut()).first;
  return found->second;
}

std::string TemplateName(marudo::DalgonaShapeName shape) { return "Dalgona_" + std::string(marudo::ToString(shape)); }

}  // namespace

// Leaves the candy unbaked; DalgonaTemplate calls Bake once all the pieces exist.
void BuildDalgonaPieces(engine::GameObject& root, marudo::DalgonaShapeName shape) {
  engine::Scene& scene = root.scene();
  auto& candy = root.AddComponent<marudo::Dalgona>();
  engine::GameObject& inside = scene.CreateObject("InsideParent", &root.transform());
  engine::GameObject& outside = scene.CreateObject("OutsideParent", &root.transform());
  engine::GameObject& line = scene.CreateObject("LineParent", &root.transform());
  candy.InsideParent = engine::Ref<engine::GameObject>(&inside);
  candy.outsideParent = engine::Ref<engine::GameObject>(&outside);
  candy.lineParent = engine::Ref<engine::GameObject>(&line);
  for (const PieceDesign& piece : DesignOf(shape).pieces) {
    engine::GameObject& group = piece.kind == DalgonaPartTypeName::Inside ? inside : (piece.kind == DalgonaPartTypeName::Outside ? outside : line);
    engine::GameObject& object = scene.CreateObject(piece.name, &group.transform());
    object.transform().SetLocalPosition(piece.centre);
    // Uses the design's mesh directly, so further copies cost objects but no new geometry.
    object.AddComponent<engine::MeshFilter>().SetSharedMesh(piece.mesh);
    object.AddComponent<engine::MeshRenderer>();
  }
}

engine::Prefab DalgonaTemplate(marudo::DalgonaShapeName shape, const marudo::DalgonaBakeSettings& settings) {
  // The bake proper, once: on a first copy in a scene of its own, where no lifecycle runs.
  engine::Scene bakeScene("DalgonaBake", engine::Scene::Kind::Asset);
  engine::GameObject& first = bakeScene.CreateObject(TemplateName(shape));
  BuildDalgonaPieces(first, shape);
  auto* candy = first.GetComponent<marudo::Dalgona>();
  candy->Bake(settings);
  // Copied out because the bake scene and its candy are gone when this function returns. The
  // shared pointer lets the builder, and copies of it, use one unchanging list.
  auto links = std::make_shared<const std::vector<std::vector<int>>>(candy->BakedOutlineLinks());

  // Captures by value, since the builder runs long after the arguments have gone.
  return engine::Prefab(TemplateName(shape), [shape, settings, links](engine::GameObject& root) {
    BuildDalgonaPieces(root, shape);
    // The stored links are passed in, so a copy does not have to work them out again.
    root.GetComponent<marudo::Dalgona>()->Bake(settings, *links);
  });
}

}  // namespace content
