#include "framework/core/decimal_number.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <system_error>

namespace Velmora::format_detail {
namespace {

// Digits asked for beyond the kept ones: "500" is the only guard that cannot tell a tie from
// a value just below or above it, so only then the exact expansion is needed.
constexpr int kGuardDigits = 3;
constexpr std::string_view kTieGuard = "500";

// A double's exact decimal expansion has at most 767 significant digits.
constexpr int kExactDigits = 768;

// "d." + digits + "e-324": the longest text std::to_chars writes for `digitCount` digits.
constexpr std::size_t ScientificLength(int digitCount) {
  return 1 + 1 + static_cast<std::size_t>(digitCount) + 5;
}

struct Scientific {
  std::string_view first;  // the digit before the point
  std::string_view rest;   // the digits after it
  int exponent = 0;
};

Scientific SplitScientific(std::string_view text) {
  Scientific parts;
  const std::size_t e = text.find('e');
  parts.first = text.substr(0, 1);
  parts.rest = e > 2 ? text.substr(2, e - 2) : std::string_view();
  const std::string_view exponent = text.substr(e + 1);
  const char* begin = exponent.data() + (exponent.front() == '+' ? 1 : 0);
  std::from_chars(begin, exponent.data() + exponent.size(), parts.exponent);
  return parts;
}

// Whether the digit after the first `kept` significant digits of `magnitude`'s exact
// expansion is 5 or more; used only on the rare "...500" guard.
bool ExactNextDigitRoundsUp(double magnitude, int kept) {
  std::string text(ScientificLength(kExactDigits), '\0');
  const auto result = std::to_chars(text.data(), text.data() + text.size(), magnitude,
                                    std::chars_format::scientific, kExactDigits - 1);
  text.resize(static_cast<std::size_t>(result.ptr - text.data()));
  // Significant digit `kept` (0-based) sits after the first digit and the point.
  return text[static_cast<std::size_t>(kept) + 1] >= '5';
}

}  // namespace

void DecimalNumber::Round(std::int64_t count) {
  const auto size = static_cast<std::int64_t>(digits.size());
  if (count >= 0 && count < size && digits[static_cast<std::size_t>(count)] >= '5') {
    std::int64_t end = count;
    while (end > 0 && digits[static_cast<std::size_t>(end - 1)] == '9') --end;
    if (end > 0) {
      ++digits[static_cast<std::size_t>(end - 1)];
      digits.resize(static_cast<std::size_t>(end));
    } else {
      digits.assign(1, '1');
      ++scale;
    }
  } else {
    std::int64_t end = std::clamp<std::int64_t>(count, 0, size);
    while (end > 0 && digits[static_cast<std::size_t>(end - 1)] == '0') --end;
    digits.resize(static_cast<std::size_t>(end));
  }
  if (digits.empty()) {
    scale = 0;
    negative = false;
  }
}

DecimalNumber DecimalFromInteger(bool negative, std::uint64_t magnitude) {
  DecimalNumber number;
  if (magnitude == 0) return number;
  std::array<char, 20> text{};  // 18446744073709551615 has 20 digits
  const auto result = std::to_chars(text.data(), text.data() + text.size(), magnitude);
  std::size_t length = static_cast<std::size_t>(result.ptr - text.data());
  number.scale = static_cast<std::int64_t>(length);
  while (text[length - 1] == '0') --length;
  number.digits.assign(text.data(), length);
  number.negative = negative;
  return number;
}

DecimalNumber DecimalFromFloating(double value, int significantDigits) {
  DecimalNumber number;
  if (value == 0 || !std::isfinite(value)) return number;
  const double magnitude = std::fabs(value);
  number.negative = value < 0;
  std::array<char, ScientificLength(kDoubleRoundTripDigits + kGuardDigits)> text{};
  if (significantDigits <= kDoubleDigits && magnitude >= std::numeric_limits<double>::min()) {
    // Half a unit in the last place of a normal double is below half a unit of its 15th
    // significant digit, so shortest round-trip digits that fit in 15 or fewer are the
    // correctly rounded ones (not for 17: 0.1 has 17 digits 0.10000000000000001).
    const auto shortest = std::to_chars(text.data(), text.data() + text.size(), magnitude,
                                        std::chars_format::scientific);
    const Scientific parts = SplitScientific(
        std::string_view(text.data(), static_cast<std::size_t>(shortest.ptr - text.data())));
    if (1 + static_cast<int>(parts.rest.size()) <= significantDigits) {
      number.digits.reserve(1 + parts.rest.size());
      number.digits.append(parts.first).append(parts.rest);
      number.scale = parts.exponent + 1;
      number.Round(significantDigits);  // drops trailing zeros
      return number;
    }
  }
  const int asked = significantDigits + kGuardDigits;
  const auto result = std::to_chars(text.data(), text.data() + text.size(), magnitude,
                                    std::chars_format::scientific, asked - 1);
  const Scientific parts = SplitScientific(
      std::string_view(text.data(), static_cast<std::size_t>(result.ptr - text.data())));
  const std::string_view guard =
      parts.rest.substr(static_cast<std::size_t>(significantDigits - 1), kGuardDigits);
  const bool up =
      guard == kTieGuard ? ExactNextDigitRoundsUp(magnitude, significantDigits) : guard > kTieGuard;
  number.digits.reserve(static_cast<std::size_t>(significantDigits) + 1);
  number.digits.append(parts.first)
      .append(parts.rest.substr(0, static_cast<std::size_t>(significantDigits - 1)));
  // A trailing 5 past the kept digits makes Round carry exactly when the value rounds up.
  if (up) number.digits += '5';
  number.scale = parts.exponent + 1;
  number.Round(significantDigits);
  return number;
}

}  // namespace Velmora::format_detail
