#pragma once
// Standard numeric formats with the invariant culture: a letter and an optional precision of
// at most two significant digits ("N2", "X8", "E", "F007"). Anything else is a custom pattern.
#include <optional>
#include <string>
#include <string_view>

#include "framework/core/decimal_number.h"

namespace Velmora::format_detail {

struct StandardNumericFormat {
  char letter = 'G';   // as written: its case picks the exponent and hex letter case
  int precision = -1;  // -1 when none is given
};

std::optional<StandardNumericFormat> ParseStandardNumericFormat(std::string_view spec);

char UpperLetter(char letter);

// "E+05", "e-123": the exponent with at least `minimumDigits` digits.
void AppendExponent(std::string& out, std::int64_t exponent, char letter, int minimumDigits,
                    bool alwaysSign);

// General notation of `number` rounded to `maximumDigits` significant digits: scientific when
// its exponent is below -4 or at least the digit count, fixed otherwise.
void AppendGeneral(std::string& out, DecimalNumber& number, int maximumDigits, char exponentLetter);

// Appends `number` as C, E, F, G, N or P (either case); `generalDigits` is the digit count G
// uses without a precision. False for any other letter, with nothing appended.
bool AppendStandardNumber(std::string& out, DecimalNumber& number, StandardNumericFormat format,
                          int generalDigits);

}  // namespace Velmora::format_detail
