#pragma once
// A format and its arguments, formatted only when an output accepts the entry. The record
// refers to its format text and arguments; it lives for the log call that carries it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "framework/core/composite_format.h"

namespace Velmora::FilteredLogger {

struct MessageArgs {
  // argsCount when the arguments are in `parameters`.
  static constexpr std::uint16_t kParametersArgsCount = 0x7FFF;

  std::string_view format;
  std::optional<FormatArgument> arg1;
  std::optional<FormatArgument> arg2;
  std::optional<FormatArgument> arg3;
  std::uint16_t argsCount = 0;
  std::span<const FormatValue> parameters;

  // The format itself without arguments (no brace processing), composite formatting
  // otherwise; throws FormatError for a missing argument.
  std::string GetMessage() const;
};

}  // namespace Velmora::FilteredLogger
