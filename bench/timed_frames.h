#pragma once
// The frame loop the rendering benchmarks time: a few warm-up frames (uploads, glyphs and the
// first layouts are not what a frame costs), then one frame per iteration. With a window the
// frame is finished and swapped inside the timing, since the software rasteriser works until
// then. Reports frames per second.
#include <benchmark/benchmark.h>

#include "engine/core/engine_loop.h"
#include "engine/gfx/window/sdl_window.h"

namespace bench {

inline void RunTimedFrames(benchmark::State& state, engine::EngineLoop& loop, engine::SdlWindow* window) {
  for (int i = 0; i < 3; ++i) loop.RunFrame();
  for (auto _ : state) {
    loop.RunFrame();
    if (window != nullptr) {
      window->gl().Finish();
      window->SwapBuffers();
    }
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace bench
