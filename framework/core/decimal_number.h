#pragma once
// The decimal form every numeric format works on: significant digits and the position of the
// decimal point, value = 0.d1d2d3... x 10^scale. Zero has no digits, scale 0 and no sign, so a
// negative value that rounds away to nothing prints without a minus sign.
#include <cstdint>
#include <string>

namespace Velmora::format_detail {

// Significant digits the runtime we mirror takes from a double (15, or 17 for G16-G99,
// E15-E99 and the round-trip fallback) and from a float (7, or 9).
inline constexpr int kDoubleDigits = 15;
inline constexpr int kDoubleRoundTripDigits = 17;
inline constexpr int kSingleDigits = 7;
inline constexpr int kSingleRoundTripDigits = 9;

struct DecimalNumber {
  std::string digits;  // '1'..'9' first, no trailing '0'
  std::int64_t scale = 0;
  bool negative = false;

  bool IsZero() const { return digits.empty(); }
  // The digit at `index` (0 = most significant), '0' past the stored ones.
  char DigitAt(std::int64_t index) const {
    return index >= 0 && index < static_cast<std::int64_t>(digits.size())
               ? digits[static_cast<std::size_t>(index)]
               : '0';
  }
  // Keeps `count` significant digits, rounding half away from zero. A count of zero keeps
  // nothing but still rounds 0.5 up to one unit of the next digit; a negative count gives zero.
  void Round(std::int64_t count);
};

DecimalNumber DecimalFromInteger(bool negative, std::uint64_t magnitude);

// `value` (finite) correctly rounded to `significantDigits` digits (1..kDoubleRoundTripDigits),
// exact ties away from zero. Negative zero gives zero.
DecimalNumber DecimalFromFloating(double value, int significantDigits);

}  // namespace Velmora::format_detail
