#include "framework/core/performance.h"

#include <chrono>
#include <cstdint>
#include <map>

#include "framework/core/log.h"

namespace Velmora::Diagnostics {
namespace {

// Start times in ticks of 100 ns. The steady clock rather than the wall clock, so a clock
// change (daylight saving, NTP) during a measurement does not distort it.
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

std::map<std::string, std::int64_t, std::less<>>& RegisteredExecutions() {
  static std::map<std::string, std::int64_t, std::less<>> executions;
  return executions;
}

std::int64_t NowTicks() {
  return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// One sixtieth of a second as the single-precision value the frame estimate divides by.
constexpr float kSixtiethOfSecond = 0.016666668f;

}  // namespace

void Performance::StartExecution(std::string_view key) {
  auto& executions = RegisteredExecutions();
  if (executions.find(key) != executions.end()) {
    VLOG_INFO_FORMAT("The key {0} already is measured. ignoring", key);
    return;
  }
  executions.emplace(std::string(key), NowTicks());
}

void Performance::EndExecution(std::string_view key) {
  auto& executions = RegisteredExecutions();
  auto found = executions.find(key);
  if (found == executions.end()) {
    VLOG_INFO_FORMAT("The key {0} already not being currently measured. ignoring", key);
    return;
  }
  const std::int64_t elapsedTicks = NowTicks() - found->second;
  executions.erase(found);
  const double seconds = std::chrono::duration<double>(Ticks(elapsedTicks)).count();
  VLOG_INFO_FORMAT("Execution of {0} ended. Measured time: {1}. Approx: {2} 60FPS frames", key, seconds,
                   seconds / kSixtiethOfSecond);
}

}  // namespace Velmora::Diagnostics
