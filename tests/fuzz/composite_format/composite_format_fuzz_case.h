#pragma once
// How a fuzz input becomes a formatting case: its first three bytes pick the arguments {0},
// {1} and {2} from a fixed list of typed values, the rest is the format text.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "tests/framework/format_peer/format_case.h"

namespace composite_format_fuzz {

inline constexpr std::size_t kArgumentBytes = 3;

// Edge values of every type the formatter takes, written as in the peer's case file.
inline constexpr std::array<std::string_view, 32> kArguments = {
    "i:0", "i:-1", "i:2147483647", "i:-2147483648", "i:1234567",
    "l:9223372036854775807", "l:-9223372036854775808", "u:4294967295",
    "ul:18446744073709551615", "sh:-32768",
    "d:0", "dx:8000000000000000", "d:0.125", "d:-2.5", "d:1.005", "d:-123456789.98765432",
    "d:1e-7", "d:1e300", "dx:7fefffffffffffff", "dx:0000000000000001", "dx:7ff8000000000000",
    "dx:fff0000000000000",
    "f:0.1", "f:-16777217", "fx:7f7fffff", "fx:7f800000",
    "b:True", "c:x", "s:\xED\x95\x9C\xEA\xB8\x80", "s:\xF0\x9F\x98\x80", "o:obj", "null"};

inline format_peer::FormatCase CaseFromInput(std::string_view input) {
  format_peer::FormatCase formatCase;
  for (std::size_t i = 0; i < kArgumentBytes; ++i) {
    const std::size_t pick = i < input.size() ? static_cast<unsigned char>(input[i]) : 0;
    formatCase.arguments.emplace_back(kArguments[pick % kArguments.size()]);
  }
  formatCase.format = std::string(input.substr(std::min(input.size(), kArgumentBytes)));
  return formatCase;
}

}  // namespace composite_format_fuzz
