// The heaviest frames of the red-light round: all 55 contestants caught at one look and shot,
// their rag-dolls tumbling in the frames after the last shot. Measured as whole headless
// frames of the shipped scene (1/60 s each: input, the round's routines and the crowd's,
// animation, physics, UI, the null renderer) and, from the same moment of the same scene, as
// bare physics steps (0.02 s each) of those bodies, so the two figures show what the rest of
// the frame costs on top of the simulation.
//
// Each run builds the scene, plays to the red light, sets everyone running, lets the look
// catch them all and the devils shoot them (one per frame), then times the next 120 frames
// (2 s; the rag-dolls live 4 s after their shot) or 100 physics steps.
//
// The fair comparison: every frame of those 120 that takes a fixed step is held against the
// time Bullet's own stepSimulation took inside it (the same world at the same moment), and
// the frames without a step are reported on their own, per 100 contestants. Run at 1, 2 and 4
// times the crowd (more rows behind the shipped five), it shows how the engine's share grows.
// Allocations are counted by replacing the global operator new in this program; a steady
// frame of the running crowd at a green light should make none, nor a steady frame of the red
// light (the doll turning and looking); the frames of the red light in which someone is caught
// or shot (a ball instantiated, a rag-doll switched on) are reported on their own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <unistd.h>

#include "content/main_scene.h"
#include "content/rounds/mugungwha/mugungwha_stage.h"
#include "engine/core/engine_loop.h"
#include "engine/core/frame_clock.h"
#include "engine/core/random.h"
#include "engine/input/input_frame_step.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input_source.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/application.h"
#include "engine/platform/native/native_plugins.h"
#include "engine/platform/player_prefs.h"
#include "engine/render/screen.h"
#include "game/rounds/mugungwha/mugungwha_round.h"
#include "game/rounds/mugungwha/participant_function_mugungwha.h"
#include "plugins/desktop_plugins.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Counting only: the storage itself comes from malloc as before.
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
// GCC pairs the inlined free with the library's new, not this one, and warns wrongly.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
#pragma GCC diagnostic pop

namespace {

using marudo::ParticipantState;

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr float kPhysicsStep = 0.02f;
constexpr int kMeasuredFrames = 120;
constexpr int kMeasuredSteps = 100;

// The physics world in the loop, timed: what share of each frame the simulation takes.
class TimedPhysics final : public engine::IEngineSystem {
 public:
  void OnFixedStep(float seconds) override {
    const auto start = std::chrono::steady_clock::now();
    world.OnFixedStep(seconds);
    spent += std::chrono::steady_clock::now() - start;
    ++steps;
  }

  engine::PhysicsWorld world;
  std::chrono::steady_clock::duration spent{};
  long steps = 0;
};

class HeadlessRound {
 public:
  HeadlessRound() {
    engine::Random::InitState(1);
    dataDirectory_ = std::filesystem::temp_directory_path() / ("marudo-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDirectory_);
    std::filesystem::create_directories(dataDirectory_);
    engine::Application::ApplicationSettings paths;
    paths.persistentDataPath = dataDirectory_.string();
    paths.batchMode = true;
    engine::Application::Configure(paths);
    engine::PlayerPrefs::Open(dataDirectory_.string());
    engine::NativePlugins::Clear();
    plugins::RegisterDesktopPlugins();

    script_ = &input_.AddSource(std::make_unique<engine::ScriptedInputSource>());
    loop_ = std::make_unique<engine::EngineLoop>(std::make_unique<engine::FixedFrameClock>(kFrameSeconds));
    inputStep_ = std::make_unique<engine::InputFrameStep>(input_);
    loop_->AddSystem(inputStep_.get());
    loop_->AddSystem(&physics_);
    content::MainSceneOptions options;
    options.stages = {{marudo::StageName::Mugungwha, &content::BuildMugungwhaStage}};
    main_ = content::BuildMainScene(loop_->scene(), options);
  }

  ~HeadlessRound() {
    loop_->RemoveSystem(&physics_);
    loop_.reset();
    engine::PlayerPrefs::Close();
    std::error_code ignored;
    std::filesystem::remove_all(dataDirectory_, ignored);
  }

  void Frame() { loop_->RunFrame(); }
  // One frame, with what it allocated and how long it took.
  struct Counted {
    long allocations = 0;
    double seconds = 0;
  };
  Counted CountedFrame() {
    const long start = g_allocations.load();
    const auto began = std::chrono::steady_clock::now();
    Frame();
    return {g_allocations.load() - start, std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count()};
  }
  void Step() { physics_.world.OnFixedStep(kPhysicsStep); }
  TimedPhysics& physics() { return physics_; }
  int contestants() const { return Round() != nullptr ? static_cast<int>(Round()->nowTotalParticipants.size()) : 0; }

  // Plays until the player may run, with `crowdScale` times the shipped rows of contestants.
  bool ReachThePlay(int crowdScale = 1) {
    if (!RunUntil([&] { return main_.gameManager->SceneEquals(marudo::SceneName::TapToStart); })) return false;
    Crowd(crowdScale);
    Seconds(1.0);
    script_->Tap({0.5f * engine::Screen::width(), 0.55f * engine::Screen::height()});
    return RunUntil([&] { return Round() != nullptr && StateOf(*Round()->nowPlayer) == ParticipantState::GamePlaying; });
  }

  // Plays through a first red light (so that what the round keeps for its looks and shots has
  // been made once) to the second, with every fifth contestant but the player set running
  // into that look so that it catches someone.
  bool ReachTheSecondRedLight() {
    if (!ReachThePlay() || !RunUntil([&] { return RedLight(); }) || !RunUntil([&] { return !RedLight(); })) return false;
    marudo::MugungwhaRound& round = *Round();
    int index = 0;
    for (const auto& participant : round.nowTotalParticipants) {
      if (participant == round.nowPlayer || index++ % 5 != 0 || StateOf(*participant) != ParticipantState::GamePlaying) continue;
      marudo::ParticipantFunction_Mugungwha& function = *participant->GetComponent<marudo::ParticipantFunction_Mugungwha>();
      function.RunControlAI(false);
      function.Run(true, true);
    }
    return RunUntil([&] { return RedLight(); });
  }
  bool RedLight() const {
    marudo::MugungwhaRound* round = Round();
    return round != nullptr && round->ManualPanel()->lightTxtProgress->nowLightTxtProgressStatus ==
                                   marudo::LightTxtProgressStatusName::RedLight;
  }
  // The contestants' states together, to tell a frame in which someone was caught or shot.
  long StateSum() const {
    long sum = 0;
    if (marudo::MugungwhaRound* round = Round()) {
      for (const auto& participant : round->nowTotalParticipants) sum = 31 * sum + static_cast<long>(StateOf(*participant));
    }
    return sum;
  }

  // False when the round never got there (a broken scene): the benchmark reports it.
  bool ReachTheFramesAfterTheShots(int crowdScale = 1) {
    if (!RunUntil([&] { return main_.gameManager->SceneEquals(marudo::SceneName::TapToStart); })) return false;
    Crowd(crowdScale);
    Seconds(1.0);
    script_->Tap({0.5f * engine::Screen::width(), 0.55f * engine::Screen::height()});
    if (!RunUntil([&] { return Round() != nullptr && StateOf(*Round()->nowPlayer) == ParticipantState::GamePlaying; })) {
      return false;
    }
    marudo::MugungwhaRound& round = *Round();
    if (!RunUntil([&] {
          return round.ManualPanel()->lightTxtProgress->nowLightTxtProgressStatus == marudo::LightTxtProgressStatusName::RedLight;
        })) {
      return false;
    }
    // Everyone runs into the look.
    for (const auto& participant : round.nowTotalParticipants) {
      marudo::ParticipantFunction_Mugungwha& function = *participant->GetComponent<marudo::ParticipantFunction_Mugungwha>();
      function.RunControlAI(false);
      function.Run(true, true);
    }
    return RunUntil([&] {
      for (const auto& participant : round.nowTotalParticipants) {
        if (StateOf(*participant) != ParticipantState::Dead) return false;
      }
      return true;
    });
  }

 private:
  // The round laid its crowd out when the stage was set up; lays it out again, larger.
  void Crowd(int scale) {
    marudo::MugungwhaRound* round = Round();
    if (scale == 1 || round == nullptr) return;
    round->verticalSpawnCount = content::kMugungwhaRows * scale;
    round->InitializeRound();
    Frame();
  }
  static ParticipantState StateOf(const marudo::Participant& participant) {
    return participant.GetComponent<marudo::ParticipantFunction_Mugungwha>()->nowParticipantState;
  }
  marudo::MugungwhaRound* Round() const {
    return main_.stageManager->GetRound<marudo::MugungwhaRound>(marudo::StageName::Mugungwha);
  }
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 60 * 60) {
    for (int i = 0; i < maxFrames && !done(); ++i) Frame();
    return done();
  }
  void Seconds(double seconds) { loop_->RunForSeconds(seconds); }

  std::filesystem::path dataDirectory_;
  engine::InputSystem input_;
  engine::InputSystem::ScopedCurrent currentInput_{input_};
  engine::ScriptedInputSource* script_ = nullptr;
  TimedPhysics physics_;
  std::unique_ptr<engine::EngineLoop> loop_;
  std::unique_ptr<engine::InputFrameStep> inputStep_;
  content::MainScene main_;
};

void BM_MugungwhaRound_FramesAfterTheShots(benchmark::State& state) {
  HeadlessRound round;
  if (!round.ReachTheFramesAfterTheShots()) {
    state.SkipWithError("the round never reached its shots");
    return;
  }
  round.physics().spent = {};
  round.physics().steps = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) round.Frame();
  const double frameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double physicsSeconds = std::chrono::duration<double>(round.physics().spent).count();
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["physics_steps"] = static_cast<double>(round.physics().steps);
  state.counters["physics_us_per_step"] = 1e6 * physicsSeconds / static_cast<double>(std::max(1L, round.physics().steps));
  // The simulation's part of the frames' wall time.
  state.counters["physics_share"] = physicsSeconds / std::max(1e-9, frameSeconds);
}

void BM_MugungwhaRound_BarePhysicsStepAfterTheShots(benchmark::State& state) {
  HeadlessRound round;
  if (!round.ReachTheFramesAfterTheShots()) {
    state.SkipWithError("the round never reached its shots");
    return;
  }
  for (auto _ : state) round.Step();
  state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Each iteration is one frame; its wall time goes to the step or the no-step side, and a step
// frame is set against Bullet's time inside it.
void BM_MugungwhaRound_StepFramesAgainstBareBullet(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  HeadlessRound round;
  if (!round.ReachTheFramesAfterTheShots(scale)) {
    state.SkipWithError("the round never reached its shots");
    return;
  }
  const engine::PhysicsWorld& world = round.physics().world;
  double stepFrames = 0, stepSeconds = 0, bulletSeconds = 0, quietFrames = 0, quietSeconds = 0;
  // Frames without a step in which bodies leave the world (corpses cleared 4 s after their
  // shot): at 4x the crowd the window holds about a hundred of them, at 1x and 2x none, so
  // they are reported apart to keep the per-frame figure comparable across crowds.
  double removalFrames = 0, removalSeconds = 0;
  double heaviest = 0, heaviestBullet = 0, worstRatio = 0;
  const auto physicsBefore = round.physics().spent;
  const double bulletAtStart = world.bulletStepSeconds();
  for (auto _ : state) {
    const long stepsBefore = round.physics().steps;
    const double bulletBefore = world.bulletStepSeconds();
    const int objectsBefore = world.simulatedObjectCount();
    const auto start = std::chrono::steady_clock::now();
    round.Frame();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double bullet = world.bulletStepSeconds() - bulletBefore;
    if (round.physics().steps == stepsBefore) {
      if (world.simulatedObjectCount() < objectsBefore) {
        ++removalFrames;
        removalSeconds += seconds;
      } else {
        ++quietFrames;
        quietSeconds += seconds;
      }
      continue;
    }
    ++stepFrames;
    stepSeconds += seconds;
    bulletSeconds += bullet;
    worstRatio = std::max(worstRatio, seconds / std::max(1e-9, bullet));
    if (seconds > heaviest) {
      heaviest = seconds;
      heaviestBullet = bullet;
    }
  }
  const double contestants = std::max(1, round.contestants());
  state.counters["contestants"] = contestants;
  state.counters["step_frame_us"] = 1e6 * stepSeconds / std::max(1.0, stepFrames);
  state.counters["bullet_us"] = 1e6 * bulletSeconds / std::max(1.0, stepFrames);
  state.counters["step_over_bullet"] = stepSeconds / std::max(1e-9, bulletSeconds);
  state.counters["heaviest_over_bullet"] = heaviest / std::max(1e-9, heaviestBullet);
  state.counters["worst_over_bullet"] = worstRatio;
  state.counters["engine_share"] = 1.0 - bulletSeconds / std::max(1e-9, stepSeconds);
  // The physics system's own work around Bullet's step (sync, moves, write-back, contacts).
  const double physicsSeconds = std::chrono::duration<double>(round.physics().spent - physicsBefore).count();
  state.counters["physics_engine_us"] =
      1e6 * (physicsSeconds - (world.bulletStepSeconds() - bulletAtStart)) / std::max(1.0, stepFrames);
  state.counters["quiet_frames"] = quietFrames;
  state.counters["quiet_us_per_100"] = 1e6 * quietSeconds / std::max(1.0, quietFrames) * 100.0 / contestants;
  state.counters["removal_frames"] = removalFrames;
  state.counters["removal_frame_us"] = 1e6 * removalSeconds / std::max(1.0, removalFrames);
}

// The crowd running at a green light, after a second to settle: heap allocations per frame.
// Only frames of the green light count; the doll's turn to red (its devils' balls made) is not
// a steady frame, nor one in which someone crosses the line.
void BM_MugungwhaRound_SteadyFrameAllocations(benchmark::State& state) {
  HeadlessRound round;
  if (!round.ReachThePlay()) {
    state.SkipWithError("the round never started");
    return;
  }
  for (int i = 0; i < 60; ++i) round.Frame();
  long worst = 0;
  double greenFrames = 0, greenAllocations = 0, greenSeconds = 0;
  for (auto _ : state) {
    const bool green = !round.RedLight();
    const long states = round.StateSum();
    const auto [made, seconds] = round.CountedFrame();
    if (!green || round.RedLight() || round.StateSum() != states) continue;
    ++greenFrames;
    greenAllocations += static_cast<double>(made);
    greenSeconds += seconds;
    worst = std::max(worst, made);
  }
  state.counters["green_frames"] = greenFrames;
  state.counters["green_frame_us"] = 1e6 * greenSeconds / std::max(1.0, greenFrames);
  state.counters["allocations_per_frame"] = greenAllocations / std::max(1.0, greenFrames);
  state.counters["most_in_a_frame"] = static_cast<double>(worst);
}

// One red light, from the doll's turn to the next green light, every frame counted: the steady
// frames (turning, looking: nobody's state changes) apart from those in which someone is caught
// or shot. Each iteration plays a fresh round to its second red light; its time is that window's.
void BM_MugungwhaRound_RedLightFrameAllocations(benchmark::State& state) {
  double steadyFrames = 0, steadyAllocations = 0, steadySeconds = 0, eventFrames = 0, eventAllocations = 0;
  long worstSteady = 0;
  for (auto _ : state) {
    HeadlessRound round;
    if (!round.ReachTheSecondRedLight()) {
      state.SkipWithError("the round never reached a red light");
      return;
    }
    double windowSeconds = 0;
    for (int frame = 0; frame < 60 * 10 && round.RedLight(); ++frame) {
      const long states = round.StateSum();
      const auto [made, seconds] = round.CountedFrame();
      windowSeconds += seconds;
      if (round.StateSum() != states) {
        ++eventFrames;
        eventAllocations += static_cast<double>(made);
        continue;
      }
      ++steadyFrames;
      steadyAllocations += static_cast<double>(made);
      steadySeconds += seconds;
      worstSteady = std::max(worstSteady, made);
    }
    state.SetIterationTime(windowSeconds);
  }
  state.counters["steady_frames"] = steadyFrames;
  state.counters["steady_allocations_per_frame"] = steadyAllocations / std::max(1.0, steadyFrames);
  state.counters["steady_most_in_a_frame"] = static_cast<double>(worstSteady);
  state.counters["steady_frame_us"] = 1e6 * steadySeconds / std::max(1.0, steadyFrames);
  state.counters["catch_or_shot_frames"] = eventFrames;
  state.counters["catch_or_shot_allocations_per_frame"] = eventAllocations / std::max(1.0, eventFrames);
}

BENCHMARK(BM_MugungwhaRound_FramesAfterTheShots)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MugungwhaRound_StepFramesAgainstBareBullet)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MugungwhaRound_SteadyFrameAllocations)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MugungwhaRound_RedLightFrameAllocations)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MugungwhaRound_BarePhysicsStepAfterTheShots)->Iterations(kMeasuredSteps)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
