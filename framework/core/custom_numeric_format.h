#pragma once
// Custom numeric patterns with the invariant culture: "0" and "#" digit placeholders, "." the
// point, "," grouping (or, right before the point or at the end of the digits, division by
// 1000 each), "%" and "‰" scaling, "E+0"/"E-0"/"e0" exponents, 'quoted' and "quoted"
// literals, backslash escapes, and up to three ";" sections (positive; negative; zero).
#include <string>
#include <string_view>

#include "framework/core/decimal_number.h"

namespace Velmora::format_detail {

// `number` is consumed: scaled and rounded in place. Never fails: any text is a pattern.
void AppendCustomNumericFormat(std::string& out, DecimalNumber& number, std::string_view pattern);

}  // namespace Velmora::format_detail
