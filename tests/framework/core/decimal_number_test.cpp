/*
 * Checks the decimal form of numbers: digits without trailing zeros, a scale and a sign. The value
 * reads as 0.digits times ten to the scale, so 1200 is "12" with scale 4. A table drives the
 * conversion from double, while plain tests cover integers and Round.
 */
#include "framework/core/decimal_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace {

using Velmora::format_detail::DecimalFromFloating;
using Velmora::format_detail::DecimalFromInteger;
using Velmora::format_detail::DecimalNumber;

struct FloatingRow {
  const char* name;
  double value;
  int significantDigits;
  const char* digits;
  int scale;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const FloatingRow& row, std::ostream* out) { *out << row.name; }

class DecimalFromFloatingTest : public testing::TestWithParam<FloatingRow> {};

TEST_P(DecimalFromFloatingTest, KeepsTheCorrectlyRoundedDigitsWithTiesAwayFromZero) {
  const FloatingRow& row = GetParam();
  const DecimalNumber number = DecimalFromFloating(row.value, row.significantDigits);
  EXPECT_EQ(number.digits, row.digits);
  EXPECT_EQ(number.scale, row.scale);
  // Negative zero is not less than zero, so no sign is expected for it.
  EXPECT_EQ(number.negative, row.value < 0 && !number.digits.empty());
}

// In the nines row, rounding at 15 digits carries through all of them to 10^23, which is 0.1 times
// 10^24, hence "1" with scale 24.
INSTANTIATE_TEST_SUITE_P(
    Values, DecimalFromFloatingTest,
    testing::Values(
        FloatingRow{"PointOneHasOneDigit", 0.1, 15, "1", 0},
        FloatingRow{"PointOneShowsItsErrorAtSeventeen", 0.1, 17, "10000000000000001", 0},
        // 2^-22 = 2.384185791015625e-07 ends in 5 at the 16th digit: an exact tie.
        FloatingRow{"AnExactTieRoundsUp", std::ldexp(1.0, -22), 15, "238418579101563", -6},
        FloatingRow{"ANegativeExactTieRoundsAwayFromZero", -std::ldexp(1.0, -22), 15,
                    "238418579101563", -6},
        // ...189|4996985...: three guard digits read "500", the exact expansion is below.
        FloatingRow{"JustBelowATieRoundsDown", 884099.8842771895, 15, "884099884277189", 6},
        FloatingRow{"NinesCarryIntoANewDigit", 9.9999999999999999e22, 15, "1", 24},
        FloatingRow{"TrailingZerosAreDropped", 1200.0, 15, "12", 4},
        FloatingRow{"TheLargestDoubleRoundsUp", 1.7976931348623157e308, 15, "179769313486232", 309},
        FloatingRow{"TheSmallestSubnormalKeepsItsDigits", 4.9406564584124654e-324, 15,
                    "494065645841247", -323},
        FloatingRow{"NegativeZeroIsZero", -0.0, 15, "", 0}),
    [](const testing::TestParamInfo<FloatingRow>& info) { return std::string(info.param.name); });

TEST(DecimalNumberTest, IntegersKeepEveryDigit) {
  const DecimalNumber largest = DecimalFromInteger(false, 18446744073709551615ULL);
  EXPECT_EQ(largest.digits, "18446744073709551615");
  EXPECT_EQ(largest.scale, 20);
  const DecimalNumber thousand = DecimalFromInteger(true, 1000);
  EXPECT_EQ(thousand.digits, "1");
  EXPECT_EQ(thousand.scale, 4);
  EXPECT_TRUE(thousand.negative);
  EXPECT_TRUE(DecimalFromInteger(true, 0).IsZero());
  EXPECT_FALSE(DecimalFromInteger(true, 0).negative);
}

TEST(DecimalNumberTest, RoundingAtNoDigitsStillCarriesAHalfIntoTheNextPlace) {
  DecimalNumber half = DecimalFromInteger(false, 5);
  // The digit "5" starts at scale 1; lowering the scale to 0 divides the value by ten.
  half.scale = 0;  // 0.5
  // No digits are kept, yet 0.5 is a half and carries to 1, written as 0.1 times 10^1.
  half.Round(0);
  EXPECT_EQ(half.digits, "1");
  EXPECT_EQ(half.scale, 1);

  DecimalNumber small = DecimalFromInteger(true, 4);
  small.scale = 0;  // -0.4
  small.Round(0);
  EXPECT_TRUE(small.IsZero());
  EXPECT_FALSE(small.negative) << "a value rounded away to nothing loses its sign";

  DecimalNumber any = DecimalFromInteger(false, 987);
  // 987 has scale 3, so minus two digits puts the rounding place at 10^5. The value is far below
  // half of that and nothing carries.
  any.Round(-2);
  EXPECT_TRUE(any.IsZero());
}

}  // namespace
