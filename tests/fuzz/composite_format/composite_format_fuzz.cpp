// Any format text with edge values of every type: formatting either succeeds or throws
// FormatError. Any other exception escapes and any memory or undefined-behaviour fault is
// caught by the sanitizers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/composite_format.h"
#include "tests/fuzz/composite_format/composite_format_fuzz_case.h"

namespace {

const std::vector<Velmora::FormatValue>& ArgumentValues() {
  static const std::vector<Velmora::FormatValue> values = [] {
    std::vector<Velmora::FormatValue> parsed;
    for (const std::string_view argument : composite_format_fuzz::kArguments) {
      parsed.push_back(format_peer::ParseArgument(argument).value);
    }
    return parsed;
  }();
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<Velmora::FormatValue> arguments;
  for (std::size_t i = 0; i < composite_format_fuzz::kArgumentBytes; ++i) {
    const std::size_t pick = i < size ? data[i] : 0;
    arguments.push_back(ArgumentValues()[pick % ArgumentValues().size()]);
  }
  const std::string_view format =
      input.substr(std::min(size, composite_format_fuzz::kArgumentBytes));
  try {
    const std::string text = Velmora::FormatArguments(format, arguments);
    // Formatting is a pure function of its inputs.
    if (text != Velmora::FormatArguments(format, arguments)) __builtin_trap();
  } catch (const Velmora::FormatError&) {
  }
  return 0;
}
