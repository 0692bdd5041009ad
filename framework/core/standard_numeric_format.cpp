/*
 * Writes a decimal number as text in the notations C, E, F, G, N and P, and parses the short specs
 * that choose among them. A number is a digit string plus a scale, the count of digits before the
 * point: digits 12345 with scale 4 mean 1234.5. A parsed spec goes to AppendStandardNumber, which
 * rounds the number in place before writing it. The helpers append to the caller's string and read
 * digits and scale as the rounding left them.
 */
#include "framework/core/standard_numeric_format.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace Velmora::format_detail {
namespace {

// Invariant culture: "¤" is its currency sign, groups of three, "." and ",".
constexpr std::string_view kCurrencySymbol = "\xC2\xA4";
constexpr int kDefaultDecimals = 2;
constexpr int kDefaultExponentDecimals = 6;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The integer part (its digits, then zeros where they run out, "0" when there is none)
// and `decimals` digits after the point.
void AppendFixed(std::string& out, const DecimalNumber& number, std::int64_t decimals,
                 bool grouped) {
  const std::int64_t integerDigits = number.scale;
  const auto stored = static_cast<std::int64_t>(number.digits.size());
  std::int64_t next = 0;
  if (integerDigits <= 0) {
    out += '0';
  } else if (!grouped) {
    next = std::min(integerDigits, stored);
    out.append(number.digits, 0, static_cast<std::size_t>(next));
    out.append(static_cast<std::size_t>(integerDigits - next), '0');
    next = integerDigits;
  } else {
    for (std::int64_t position = integerDigits; position > 0; --position) {
      out += number.DigitAt(next++);
      // position counts the digits still to write, this one included, so scale 4 puts the comma
      // after the first digit: "1,234".
      if (position > 1 && (position - 1) % 3 == 0) out += ',';
    }
  }
  if (decimals <= 0) return;
  out += '.';
  if (integerDigits < 0) {
    // A negative scale means zeros right after the point. 0.00123 has scale -2, so four decimals
    // give "00" and then "12"; the minimum keeps scale -5 with two decimals at "0.00".
    const std::int64_t zeros = std::min(-integerDigits, decimals);
    out.append(static_cast<std::size_t>(zeros), '0');
    decimals -= zeros;
  }
  for (; decimals > 0; --decimals) out += number.DigitAt(next++);
}

std::int64_t DecimalsOrDefault(StandardNumericFormat format) {
  return format.precision < 0 ? kDefaultDecimals : format.precision;
}

}  // namespace

std::optional<StandardNumericFormat> ParseStandardNumericFormat(std::string_view spec) {
  if (spec.empty()) return StandardNumericFormat{};
  const char letter = spec.front();
  if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) return std::nullopt;
  std::size_t i = 1;
  int precision = -1;
  // Leading zeros are free; the precision stops growing after its second significant digit,
  // so "F100" is left over as a pattern while "F007" is F7.
  if (i < spec.size() && IsDigit(spec[i])) {
    precision = spec[i++] - '0';
    while (i < spec.size() && IsDigit(spec[i])) {
      precision = precision * 10 + (spec[i++] - '0');
      // Stopping at the first value of 10 or more caps the precision at 99, so a long run of
      // digits cannot overflow the int.
      if (precision >= 10) break;
    }
  }
  if (i != spec.size()) return std::nullopt;
  return StandardNumericFormat{letter, precision};
}

char UpperLetter(char letter) {
  return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
}

void AppendExponent(std::string& out, std::int64_t exponent, char letter, int minimumDigits,
                    bool alwaysSign) {
  out += letter;
  if (exponent < 0) {
    out += '-';
  } else if (alwaysSign) {
    out += '+';
  }
  // Negating in unsigned arithmetic gives the right magnitude even for the smallest int64, whose
  // positive counterpart does not fit. The 20 characters below hold the longest uint64.
  const std::uint64_t magnitude = exponent < 0 ? 0 - static_cast<std::uint64_t>(exponent)
                                               : static_cast<std::uint64_t>(exponent);
  std::array<char, 20> text{};
  const auto result = std::to_chars(text.data(), text.data() + text.size(), magnitude);
  const auto length = static_cast<int>(result.ptr - text.data());
  if (length < minimumDigits) out.append(static_cast<std::size_t>(minimumDigits - length), '0');
  out.append(text.data(), static_cast<std::size_t>(length));
}

void AppendGeneral(std::string& out, DecimalNumber& number, int maximumDigits,
                   char exponentLetter) {
  number.Round(maximumDigits);
  std::int64_t position = number.scale;
  // Scale is the exponent plus one. 0.0001 has scale -3 and stays fixed, 0.00001 has scale -4 and
  // becomes "1E-05"; 123456 at three digits has scale 6 and becomes "1.23E+05".
  const bool scientific = position > maximumDigits || position < -3;
  if (scientific) position = 1;
  if (number.negative) out += '-';
  std::int64_t next = 0;
  if (position > 0) {
    for (; position > 0; --position) out += number.DigitAt(next++);
  } else {
    out += '0';
  }
  const auto stored = static_cast<std::int64_t>(number.digits.size());
  // Digits 12 with scale 4 leave next at 4, beyond the stored digits, so no point is written and
  // the append below is never given a start past the end.
  if (next < stored || position < 0) {
    out += '.';
    out.append(static_cast<std::size_t>(-position), '0');
    out.append(number.digits, static_cast<std::size_t>(next));
  }
  if (scientific) AppendExponent(out, number.scale - 1, exponentLetter, 2, true);
}

bool AppendStandardNumber(std::string& out, DecimalNumber& number, StandardNumericFormat format,
                          int generalDigits) {
  switch (UpperLetter(format.letter)) {
    case 'C': {
      // Round takes a count of significant digits, so the integer digits are added to the
      // decimals: 1234.567 with two decimals keeps 4 + 2 digits.
      number.Round(number.scale + DecimalsOrDefault(format));
      if (number.negative) out += '(';
      out += kCurrencySymbol;
      AppendFixed(out, number, DecimalsOrDefault(format), true);
      if (number.negative) out += ')';
      return true;
    }
    case 'E': {
      const int count = (format.precision < 0 ? kDefaultExponentDecimals : format.precision) + 1;
      number.Round(count);
      if (number.negative) out += '-';
      out += number.DigitAt(0);
      if (count > 1) {
        out += '.';
        for (int i = 1; i < count; ++i) out += number.DigitAt(i);
      }
      AppendExponent(out, number.IsZero() ? 0 : number.scale - 1, format.letter == 'e' ? 'e' : 'E',
                     3, true);
      return true;
    }
    case 'F':
    case 'N': {
      number.Round(number.scale + DecimalsOrDefault(format));
      if (number.negative) out += '-';
      AppendFixed(out, number, DecimalsOrDefault(format), UpperLetter(format.letter) == 'N');
      return true;
    }
    case 'G':
      AppendGeneral(out, number, format.precision < 1 ? generalDigits : format.precision,
                    format.letter == 'g' ? 'e' : 'E');
      return true;
    case 'P': {
      // Moving the point two places multiplies by 100: 0.1234 goes from scale 0 to 2 and prints
      // "12.34 %". A zero keeps its scale, since AppendFixed writes one integer digit for each
      // unit of it.
      if (!number.IsZero()) number.scale += 2;
      number.Round(number.scale + DecimalsOrDefault(format));
      if (number.negative) out += '-';
      AppendFixed(out, number, DecimalsOrDefault(format), true);
      out += " %";
      return true;
    }
    default:
      return false;
  }
}

}  // namespace Velmora::format_detail
