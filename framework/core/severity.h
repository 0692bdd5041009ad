#pragma once
#include <cstdint>

namespace Velmora::FilteredLogger {

// Bit flags; a type filter is an int mask over them.
enum class Severity : int { None = 0, Info = 1, Warning = 2, Error = 4, All = 7 };

// Accepts every severity, including any added later.
inline constexpr int kAcceptAllTypeFilter = 0x7FFFFFFF;
inline constexpr std::uint32_t kDefaultPriority = 0;

constexpr bool Passes(int typeFilter, Severity severity) {
  return (typeFilter & static_cast<int>(severity)) != 0;
}

}  // namespace Velmora::FilteredLogger
