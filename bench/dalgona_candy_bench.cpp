// The dalgona candy's two costs: baking a template (materials, colliders, rigid bodies, layer
// and the outline links, for each of the four shapes), and one needle frame on the shape with
// the most pieces: the sphere cast under the needle against the candy layer, the hit or
// cast-away of every piece under it, the outer pieces' fall check, the aim marker's ray and
// the two result questions. The needle walks the outline one piece per frame, so every frame
// carves; a fresh candy is laid out (untimed) whenever the outline is gone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "content/content_meshes.h"
#include "content/rounds/dalgona/dalgona_candy.h"
#include "engine/core/engine_loop.h"
#include "engine/core/frame_clock.h"
#include "engine/core/layer_mask.h"
#include "engine/core/mathf.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "game/rounds/dalgona/dalgona_piece.h"

namespace {

using marudo::DalgonaPartTypeName;
using marudo::DalgonaShapeName;

constexpr int kPieceLayer = 10;
constexpr float kNeedleRadius = 0.02f;

const marudo::DalgonaBakeSettings& Settings() {
  static const marudo::DalgonaBakeSettings settings{
      .mat_dalgonaPiece_Inside = content::MakeStandardMaterial("Inside", engine::Color::white),
      .mat_dalgonaPiece_Outside = content::MakeStandardMaterial("Outside", engine::Color::white),
      .mat_dalgonaPiece_Line = content::MakeStandardMaterial("Line", engine::Color::white),
      .dalgonaPieceLayerMask = engine::LayerMask::FromLayer(kPieceLayer)};
  return settings;
}

void BM_DalgonaBake(benchmark::State& state) {
  const auto shape = static_cast<DalgonaShapeName>(state.range(0));
  // The cut itself is made once per shape and kept; only the bake runs per copy.
  content::DalgonaTemplate(shape, Settings());
  std::size_t pieces = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<engine::Scene>("Bake", engine::Scene::Kind::Asset);
    engine::GameObject& root = scene->CreateObject("Candy");
    content::BuildDalgonaPieces(root, shape);
    auto* candy = root.GetComponent<marudo::Dalgona>();
    state.ResumeTiming();
    candy->Bake(Settings());
    benchmark::DoNotOptimize(candy->dalgonaParents.size());
    state.PauseTiming();
    pieces = candy->GetAllDalgonaPieces().size();
    scene.reset();
    state.ResumeTiming();
  }
  state.SetLabel(std::string(marudo::ToString(shape)));
  state.counters["pieces"] = static_cast<double>(pieces);
}
BENCHMARK(BM_DalgonaBake)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

class Table {
 public:
  Table() : loop_(std::make_unique<engine::FixedFrameClock>(1.0 / 60.0)) {
    loop_.AddSystem(&physics_);
    DalgonaShapeName densest = DalgonaShapeName::Leaf;
    std::size_t most = 0;
    for (int i = 0; i < 4; ++i) {
      const auto shape = static_cast<DalgonaShapeName>(i);
      const engine::Prefab prefab = content::DalgonaTemplate(shape, Settings());
      const std::size_t count = prefab.Asset().GetComponent<marudo::Dalgona>()->GetAllDalgonaPieces().size();
      if (count > most) {
        most = count;
        densest = shape;
        template_ = prefab;
      }
    }
    shape_ = densest;
  }
  ~Table() { loop_.RemoveSystem(&physics_); }

  void LayOut() {
    if (candy_) engine::DestroyImmediate(&candy_->gameObject());
    candy_ = engine::Ref<marudo::Dalgona>(template_.Instantiate(loop_.scene()).GetComponent<marudo::Dalgona>());
    candy_->InitializeDalgona();
    lines_ = *candy_->GetDalgonaPieces(DalgonaPartTypeName::Line);
    next_ = 0;
    loop_.RunFrame();
  }
  bool Done() const { return !candy_ || next_ >= lines_.size(); }

  // One needle frame over the next outline piece still in place.
  void NeedleFrame() {
    while (next_ < lines_.size() && (!lines_[next_] || lines_[next_]->isExcludeInGame)) ++next_;
    if (next_ >= lines_.size()) return;
    const engine::Vector3 needle = lines_[next_]->transform().position() + engine::Vector3::up * 0.05f;
    const int mask = engine::LayerMask::FromLayer(kPieceLayer);
    std::vector<engine::Ref<marudo::DalgonaPiece>> touched;
    for (const engine::RaycastHit& hit : engine::Physics::SphereCastAll(needle, kNeedleRadius, engine::Vector3::down, engine::Mathf::Infinity, mask)) {
      if (auto* piece = hit.collider != nullptr ? hit.collider->GetComponent<marudo::DalgonaPiece>() : nullptr) touched.emplace_back(piece);
    }
    for (const auto& piece : touched) {
      if (!piece) continue;
      if (piece->IsHPZero()) {
        piece->Act_CastAway();
      } else {
        piece->Act_Hit();
      }
    }
    candy_->CheckConnectingBreak();
    engine::RaycastHit marker;
    benchmark::DoNotOptimize(engine::Physics::Raycast(needle, engine::Vector3::down, marker, engine::Mathf::Infinity, mask));
    benchmark::DoNotOptimize(candy_->IsSuccess() || candy_->IsFail());
  }
  // The wear query alone, over the next outline piece, carving nothing.
  std::size_t QueryOnly() {
    const std::size_t at = lines_.empty() ? 0 : (next_++ % lines_.size());
    if (lines_.empty() || !lines_[at]) return 0;
    const engine::Vector3 needle = lines_[at]->transform().position() + engine::Vector3::up * 0.05f;
    return engine::Physics::SphereCastAll(needle, kNeedleRadius, engine::Vector3::down, engine::Mathf::Infinity,
                                          engine::LayerMask::FromLayer(kPieceLayer))
        .size();
  }
  // The rest of the frame: physics takes in the pieces that were cast away.
  void Frame() { loop_.RunFrame(); }
  DalgonaShapeName shape() const { return shape_; }
  std::size_t pieces() const { return candy_ ? candy_->GetAllDalgonaPieces().size() : 0; }

 private:
  engine::EngineLoop loop_;
  engine::PhysicsWorld physics_;
  engine::Prefab template_;
  DalgonaShapeName shape_ = DalgonaShapeName::Leaf;
  engine::Ref<marudo::Dalgona> candy_;
  std::vector<engine::Ref<marudo::DalgonaPiece>> lines_;
  std::size_t next_ = 0;
};

void BM_DalgonaNeedleFrame(benchmark::State& state) {
  Table table;
  table.LayOut();
  const std::size_t pieces = table.pieces();
  for (auto _ : state) {
    if (table.Done()) {
      state.PauseTiming();
      table.LayOut();
      state.ResumeTiming();
    }
    table.NeedleFrame();
    state.PauseTiming();
    table.Frame();
    state.ResumeTiming();
  }
  state.SetLabel(std::string(marudo::ToString(table.shape())));
  state.counters["pieces"] = static_cast<double>(pieces);
}
BENCHMARK(BM_DalgonaNeedleFrame)->Unit(benchmark::kMicrosecond);

void BM_DalgonaWearQuery(benchmark::State& state) {
  Table table;
  table.LayOut();
  for (auto _ : state) benchmark::DoNotOptimize(table.QueryOnly());
  state.SetLabel(std::string(marudo::ToString(table.shape())));
}
BENCHMARK(BM_DalgonaWearQuery)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
