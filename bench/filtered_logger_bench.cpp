// What a framework log call costs: when no output accepts it (it should cost about a function
// call, building nothing) and when the engine output writes it (stderr echo off).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/debug.h"
#include "framework/core/config_store.h"
#include "framework/core/i_logger_output_config.h"
#include "framework/core/log.h"

namespace {

using Velmora::Log;
using Velmora::FilteredLogger::Severity;

// Accepts nothing and replaces the built-in output.
class SilentConfig final : public Velmora::FilteredLogger::ILoggerOutputConfig {
 public:
  std::vector<Velmora::FilteredLogger::CategoryConfig> Categories() const override { return {}; }
  int TypeFilter() const override { return 0; }
  std::string OutputProviderType() const override { return "EngineOutput"; }
  bool DisableBuiltInOutput() const override { return true; }
};

// While alive, no configuration of the process's logger accepts anything: the "logger" node
// (if the packaged files have one) is replaced by a silent one and a silent config replaces
// the built-in output.
class NobodyListens {
 public:
  NobodyListens() {
    (void)Log::AutogenerateCategories();
    hadNode_ = Velmora::Config::ConfigStore::Get("logger") != nullptr;
    if (hadNode_) {
      Velmora::Config::ConfigStore::Replace(
          "logger", {{"releaseBuildFilterSettings", {{"typeFilter", 0}}}});
    }
    Log::AddConfig(silent_);
  }
  ~NobodyListens() {
    Log::RemoveConfig(silent_);
    if (hadNode_) Velmora::Config::ConfigStore::Replace("logger", nlohmann::json::object());
  }

 private:
  std::shared_ptr<Velmora::FilteredLogger::ILoggerOutputConfig> silent_ =
      std::make_shared<SilentConfig>();
  bool hadNode_ = false;
};

namespace probe {
struct Caller {
  static void Log(int value) {
    VLOG_INFO([value] { return "value " + std::to_string(value); });
  }
};
}  // namespace probe

[[gnu::noinline]] void EmptyFunction(int value) { benchmark::DoNotOptimize(value); }

void BM_EmptyFunctionCall(benchmark::State& state) {
  int value = 0;
  for (auto _ : state) EmptyFunction(++value);
}
BENCHMARK(BM_EmptyFunctionCall);

void BM_InfoBuilderNobodyAccepts(benchmark::State& state) {
  NobodyListens silence;
  int built = 0;
  for (auto _ : state) {
    Log::Info([&] {
      ++built;
      return std::string("never built");
    });
  }
  if (built != 0) state.SkipWithError("a builder ran although nothing accepts");
}
BENCHMARK(BM_InfoBuilderNobodyAccepts);

// The macro form carries the caller's signature; nothing parses it when no config has rules.
void BM_InfoMacroBuilderNobodyAccepts(benchmark::State& state) {
  NobodyListens silence;
  int value = 0;
  for (auto _ : state) probe::Caller::Log(++value);
}
BENCHMARK(BM_InfoMacroBuilderNobodyAccepts);

void BM_InfoFormatNobodyAccepts(benchmark::State& state) {
  NobodyListens silence;
  int value = 0;
  for (auto _ : state) Log::InfoFormat("[Bench] {0} of {1}", ++value, 100);
}
BENCHMARK(BM_InfoFormatNobodyAccepts);

// A category rule turns the caller's Info entries away: the signature has to be parsed.
class QuietProbeConfig final : public Velmora::FilteredLogger::ILoggerOutputConfig {
 public:
  std::vector<Velmora::FilteredLogger::CategoryConfig> Categories() const override {
    return {{"probe", static_cast<int>(Severity::Error), 0}};
  }
  int TypeFilter() const override { return Velmora::FilteredLogger::kAcceptAllTypeFilter; }
  std::string OutputProviderType() const override { return "EngineOutput"; }
  bool DisableBuiltInOutput() const override { return true; }
};

void BM_InfoMacroRejectedByCategory(benchmark::State& state) {
  NobodyListens silence;
  const std::shared_ptr<Velmora::FilteredLogger::ILoggerOutputConfig> quiet =
      std::make_shared<QuietProbeConfig>();
  Log::AddConfig(quiet);
  const bool autogenerate = Log::AutogenerateCategories();
  Log::SetAutogenerateCategories(true);
  int value = 0;
  for (auto _ : state) probe::Caller::Log(++value);
  Log::SetAutogenerateCategories(autogenerate);
  Log::RemoveConfig(quiet);
}
BENCHMARK(BM_InfoMacroRejectedByCategory);

void BM_InfoBuilderEngineOutputAccepts(benchmark::State& state) {
  engine::Debug::SetStderrEnabled(false);
  if (!Log::CanDisplayLog(Severity::Info)) {
    state.SkipWithError("the process's logger does not accept Info entries");
    return;
  }
  int value = 0;
  for (auto _ : state) {
    Log::Info([&] { return "[Bench] entry " + std::to_string(++value); });
  }
  if (value != static_cast<int>(state.iterations())) {
    state.SkipWithError("the builder did not run once per entry");
  }
}
BENCHMARK(BM_InfoBuilderEngineOutputAccepts);

}  // namespace

BENCHMARK_MAIN();
