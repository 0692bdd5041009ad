// Costs of the engine core that every frame pays: resuming routines, resolving weak handles,
// and building and tearing down prefab trees.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/engine_loop.h"
#include "engine/core/frame_clock.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/prefab.h"
#include "engine/core/scene.h"

using namespace engine;

namespace {

class Holder : public MonoBehaviour {};

Routine Ticker(int& counter) {
  while (true) {
    co_await NextFrame{};
    ++counter;
  }
}

// Per resumed routine: one frame with N routines waiting for the next frame, divided by N.
void BM_RoutineResume(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  EngineLoop loop(std::make_unique<FixedFrameClock>(1.0 / 60.0));
  Holder& holder = loop.scene().CreateObject("holder").AddComponent<Holder>();
  int counter = 0;
  for (int i = 0; i < count; ++i) holder.StartCoroutine(Ticker(counter));
  for (auto _ : state) {
    loop.RunFrame();
  }
  state.SetItemsProcessed(state.iterations() * count);
  benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_RoutineResume)->Arg(10000);

void BM_RefLookup(benchmark::State& state) {
  EngineLoop loop(std::make_unique<FixedFrameClock>(1.0 / 60.0));
  std::vector<Ref<GameObject>> refs;
  for (int i = 0; i < 1000; ++i) refs.emplace_back(loop.scene().CreateObject("o"));
  std::size_t i = 0;
  for (auto _ : state) {
    GameObject* object = refs[i++ % refs.size()].get();
    benchmark::DoNotOptimize(object);
  }
}
BENCHMARK(BM_RefLookup);

void BM_InstantiateAndDestroyPrefab(benchmark::State& state) {
  EngineLoop loop(std::make_unique<FixedFrameClock>(1.0 / 60.0));
  // 20 objects: a root, four limbs of four parts each, and three extra children.
  Prefab prefab("Body", [](GameObject& root) {
    root.AddComponent<Holder>();
    for (int limb = 0; limb < 4; ++limb) {
      Transform* parent = &root.transform();
      for (int part = 0; part < 4; ++part) {
        GameObject& child = root.scene().CreateObject("part", parent);
        child.AddComponent<Holder>();
        parent = &child.transform();
      }
    }
    for (int extra = 0; extra < 3; ++extra) root.scene().CreateObject("extra", &root.transform());
  });
  for (auto _ : state) {
    GameObject& instance = prefab.Instantiate(loop.scene());
    DestroyImmediate(&instance);
    loop.scene().FreeDestroyed();
  }
}
BENCHMARK(BM_InstantiateAndDestroyPrefab);

}  // namespace

BENCHMARK_MAIN();
