/*
 * Pins down the text that Format produces for .NET style format strings: holes, alignment,
 * standard and custom numeric formats, and the errors for malformed input. Simple cases sit in a
 * table inside one test; the finer numeric ones are rows of a parameterized suite, so each reports
 * under its own name. The last tests cover the two ways of passing arguments later than the call,
 * an array of FormatValue and MessageArgs.
 */
#include "framework/core/composite_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/message_args.h"

namespace {

using Velmora::Format;
using Velmora::FormatError;

// A type with a ToString member, used to check that Format takes its text from there.
struct Point {
  int x = 0;
  int y = 0;
  std::string ToString() const { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }
};

// On is 3 and not 1, so the expected "3" shows that an enum prints its underlying number and not
// its position.
enum class Mode { Off = 0, On = 3 };

TEST(CompositeFormatTest, FillsHolesWithTheirArgumentsAndEscapesBraces) {
  // Each actual string is computed while the table is built, so an exception in any row ends the
  // test before a comparison is made.
  const struct {
    std::string actual;
    const char* expected;
  } rows[] = {
      {Format("{0} of {1}", 3, "five"), "3 of five"},
      {Format("{1}{0}{1}", 'a', std::string("b")), "bab"},
      {Format("{{0}} is {0}", 7), "{0} is 7"},
      {Format("}}{{"), "}{"},
      {Format("[{0,5}|{0,-5}]", "ab"), "[   ab|ab   ]"},
      {Format("{0,3}", "\xEC\x98\xA4"), "  \xEC\x98\xA4"},  // width counts characters, not bytes
      {Format("{0} {1}", true, false), "True False"},
      {Format("{0} {1} {2}", 0.1f, 2.5, -3.0), "0.1 2.5 -3"},
      {Format("{0} {1} {2}", 1e20, 0.00001, 0.1 + 0.2), "1E+20 1E-05 0.3"},
      {Format("{0:F2} {1:N0} {2:N1}", 3.14159, 1234567, -9876.54), "3.14 1,234,567 -9,876.5"},
      {Format("{0:D4} {1:X} {2:x8}", -42, 255, 48879u), "-0042 FF 0000beef"},
      {Format("{0:P1} {1:E2}", 0.125, 12345.0), "12.5 % 1.23E+004"},
      {Format("{0:0.00} {1:#.##} {2:000}", 2.5, 0.5, 7), "2.50 .5 007"},
      {Format("{0} {1}", Point{1, 2}, Mode::On), "(1, 2) 3"},
      {Format("{0}", static_cast<const char*>(nullptr)), ""},
      {Format("no holes"), "no holes"},
  };
  for (const auto& row : rows) EXPECT_EQ(row.actual, row.expected);
}

TEST(CompositeFormatTest, AMissingArgumentNamesTheIndexAndTheFormat) {
  // The exception is caught by hand because its message is checked too. Two arguments fill indexes
  // 0 and 1, so index 2 is the first one missing.
  try {
    (void)Format("{0} and {2}", 1, 2);
    FAIL() << "no error";
  } catch (const FormatError& error) {
    EXPECT_STREQ(error.what(),
                 "Format: argument index 2 is missing in \"{0} and {2}\" (2 arguments given)");
  }
  // Catching the base class shows that callers who only know std::invalid_argument can handle a
  // format error.
  EXPECT_THROW((void)Format("{0}"), std::invalid_argument);
}

TEST(CompositeFormatTest, MalformedHolesAreErrors) {
  // Two arguments are always supplied, so the errors come from the syntax and not from a missing
  // argument.
  for (const char* format : {"{", "{0", "}", "a } b", "{x}", "{0,}", "{0:X{1}}"}) {
    EXPECT_THROW((void)Format(format, 1, 2), FormatError) << format;
  }
  // The hole is well formed here; it is the letter Q that an integer does not accept.
  EXPECT_THROW((void)Format("{0:Q}", 5), FormatError);
}

// Each row: what the runtime's String.Format gives with the invariant culture.
struct RuntimeRow {
  const char* name;
  // Held as a callable so that Format runs inside the test body. An exception then fails that one
  // row and does not escape while the suite's values are being built.
  std::function<std::string()> format;
  std::string expected;
};

// GoogleTest finds this by argument lookup and prints the row's name; without it a failure would
// dump the bytes of the struct.
void PrintTo(const RuntimeRow& row, std::ostream* out) { *out << row.name; }

class CompositeFormatRuntimeTest : public testing::TestWithParam<RuntimeRow> {};

TEST_P(CompositeFormatRuntimeTest, FormatsAsTheRuntimeDoes) {
  EXPECT_EQ(GetParam().format(), GetParam().expected);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kLargest = std::numeric_limits<double>::max();

// Builds the long runs of digits and spaces in expected values, so that their length can be read
// as a number.
std::string Repeated(std::size_t count, char c) { return std::string(count, c); }

INSTANTIATE_TEST_SUITE_P(
    Values, CompositeFormatRuntimeTest,
    testing::Values(
        RuntimeRow{"E99KeepsItsExponent", [] { return Format("{0:E99}", 0.5); },
                   "5." + Repeated(99, '0') + "E-001"},
        RuntimeRow{"E58ToE61KeepTheirExponent",
                   [] { return Format("{0:E58}|{0:E59}|{0:E60}|{0:E61}", 0.5); },
                   "5." + Repeated(58, '0') + "E-001|5." + Repeated(59, '0') + "E-001|5." +
                       Repeated(60, '0') + "E-001|5." + Repeated(61, '0') + "E-001"},
        RuntimeRow{"NonFiniteValuesIgnoreEveryFormat",
                   [] {
                     // The same three values pass through many formats. Even the "neg" section is
                     // not used for negative infinity, and D is accepted for NaN although a finite
                     // double with D is an error.
                     return Format("{0:E} {1:E} {2:F} {0:N} {2:P} {1:G5} {2:0.0;neg} {0:D}", kNaN,
                                   kInfinity, -kInfinity);
                   },
                   "NaN Infinity -Infinity NaN -Infinity Infinity -Infinity NaN"},
        RuntimeRow{"HexOfANegativeValueFillsItsOwnType",
                   [] {
                     // The width follows the argument's type: -1 gives 8 digits as an int, 4 as a
                     // short and 16 as a 64-bit integer.
                     return Format("{0:X} {1:X} {2:X} {3:x}", -1, static_cast<short>(-1),
                                   std::int64_t{-1}, std::numeric_limits<int>::min());
                   },
                   "FFFFFFFF FFFF FFFFFFFFFFFFFFFF 80000000"},
        RuntimeRow{"GWithAPrecisionCountsSignificantDigitsOfAnInteger",
                   [] { return Format("{0:G3} {1:G3} {2:G2}", 1, -12345, 150); },
                   "1 -1.23E+04 1.5E+02"},
        RuntimeRow{"TiesRoundHalfAwayFromZero",
                   [] { return Format("{0:F2} {1:F0} {2:F0} {3:F2}", 0.125, 2.5, -2.5, 1.005); },
                   "0.13 3 -3 1.01"},
        RuntimeRow{"SixtyFourBitIntegersKeepEveryDigit",
                   [] {
                     // These values have 19 and 20 digits, more than a double can hold, so passing
                     // them through a double would change the last digits.
                     return Format("{0:N0} {1:N0} {2:E18}",
                                   std::numeric_limits<std::int64_t>::max(),
                                   std::numeric_limits<std::uint64_t>::max(),
                                   std::numeric_limits<std::int64_t>::min());
                   },
                   "9,223,372,036,854,775,807 18,446,744,073,709,551,615 "
                   "-9.223372036854775808E+018"},
        RuntimeRow{"PercentAndPerMilleScaleTheValue",
                   [] { return Format("{0:0%} {0:0.0\u2030} {1:%0}", 0.1234, 0.5); },
                   "12% 123.4\u2030 %50"},
        RuntimeRow{"SectionsPickPositiveNegativeAndZero",
                   [] {
                     // The parentheses of the second section replace the minus sign. The value
                     // 0.001 rounds to 0.00 under its own section, and therefore ends up in the
                     // zero section.
                     return Format(
                         "{0:#,##0.00;(#,##0.00);zero}|{1:#,##0.00;(#,##0.00);zero}|"
                         "{2:#,##0.00;(#,##0.00);zero}|{3:0.00;;zero}",
                         1234.5, -1234.5, 0, 0.001);
                   },
                   "1,234.50|(1,234.50)|zero|zero"},
        RuntimeRow{"ANegativeValueRoundedAwayFormatsAsZeroWithoutSign",
                   [] { return Format("{0:0.0}|{0:0.00;minus}|{0:F0}", -0.04); }, "0.0|0.00|0"},
        RuntimeRow{"CustomExponentsTakeTheirSignAndDigitCount",
                   [] {
                     // In "E+00" the sign is always shown with at least two digits, while "e-0"
                     // shows only a negative sign. "##0.0E+0" puts three digits before the point,
                     // so 12345 becomes 123.45E+2 and rounds to 123.5E+2.
                     return Format("{0:0.00E+00} {0:0.00e-0} {1:0.###E+0} {0:##0.0E+0}", 12345.0,
                                   -0.0012);
                   },
                   "1.23E+04 1.23e4 -1.2E-3 123.5E+2"},
        RuntimeRow{"QuotesAndBackslashesMakeLiterals",
                   [] { return Format("{0:'#'0\"%\"} {0:\\#0\\%} {0:0\\;0}", 5); }, "#5% #5% 0;5"},
        RuntimeRow{"CommasBeforeThePointDivideByAThousand",
                   [] { return Format("{0:0,} {1:0,,.0} {1:#,0,}", 1234567.89, 1234567890.0); },
                   "1235 1234.6 1,234,568"},
        RuntimeRow{"ThePercentOfTheLargestDoubleIsFinite",
                   [] { return Format("{0:P0}", kLargest); },
                   "17,976,931,348,623,200" +
                       [] {
                         std::string groups;
                         // The leading part has 17 digits and the 98 groups add 294, which makes
                         // 311: the 309 digits of the largest double and two more from multiplying
                         // by 100. Scaling within a double would overflow to infinity.
                         for (int i = 0; i < 98; ++i) groups += ",000";
                         return groups;
                       }() +
                       " %"},
        RuntimeRow{"F99OfTheLargestDoubleIsWhole", [] { return Format("{0:F99}", kLargest); },
                   "179769313486232" + Repeated(294, '0') + "." + Repeated(99, '0')},
        RuntimeRow{"LowercaseFormatsWriteLowercaseExponents",
                   [] { return Format("{0:g} {0:e2} {1:x}", 1e20, 255); }, "1e+20 1.00e+020 ff"},
        RuntimeRow{"RoundTripIgnoresItsPrecision",
                   [] { return Format("{0:R3} {1:R} {2:R}", 1.5, 0.1 + 0.2, 0.1f); },
                   "1.5 0.30000000000000004 0.1"},
        RuntimeRow{"TheClassicRuntimeShowsFifteenAndSevenDigits",
                   [] { return Format("{0} {1} {2} {3}", 0.1 + 0.2, 1.0f / 3.0f, -0.0, 1e15); },
                   "0.3 0.3333333 0 1E+15"},
        RuntimeRow{"AlignmentCountsUtf16Units",
                   [] {
                     // Width is counted in UTF-16 units. The first emoji takes two, leaving one
                     // space of three; the flag takes four, leaving two of six; the Hangul
                     // syllable takes one, leaving two of three.
                     return Format("[{0,3}][{1,6}][{2,-3}]", "\xF0\x9F\x98\x80",
                                   "\xF0\x9F\x87\xB0\xF0\x9F\x87\xB7", "\xED\x95\x9C");
                   },
                   "[ \xF0\x9F\x98\x80][  \xF0\x9F\x87\xB0\xF0\x9F\x87\xB7][\xED\x95\x9C  ]"},
        RuntimeRow{"WideAlignmentsPad", [] { return Format("{0,200000}", 1); },
                   Repeated(199999, ' ') + "1"},
        RuntimeRow{"APrecisionOfThreeDigitsIsAPattern",
                   [] { return Format("{0:F100} {0:F-1} {0:F007}", 1.5); }, "F102 F-1 1.5000000"},
        RuntimeRow{"DoubledBracesInsideAFormatAreLiteral",
                   [] { return Format("{0:0}}}|{0:a{{b}|{0:}}0}", 1); }, "1}|a{b|}1"},
        RuntimeRow{"ANumericFormatEndsAtItsFirstNul",
                   [] {
                     using namespace std::string_view_literals;
                     // The sv suffix keeps the characters after each NUL, which a plain C string
                     // would cut off. What follows the NUL in a numeric format is dropped, so -2
                     // prints as "-2.0" and never reaches the "neg" section.
                     return Format("{0:F2\0xyz}|{1:0.0\0;neg}|{0:F\0}|{1:x\0;n}"sv, 1.5, -2);
                   },
                   "1.50|-2.0|2|fffffffe"},
        RuntimeRow{"TheCurrencyIsTheInvariantSign",
                   [] { return Format("{0:C} {1:C0}", 1234.5, -1234.5); }, "¤1,234.50 (¤1,235)"}),
    [](const testing::TestParamInfo<RuntimeRow>& info) { return std::string(info.param.name); });

// D and X need an integer and R needs a floating-point value, so each list holds letters that are
// valid elsewhere but not for the type given. Text ignores its format altogether.
TEST(CompositeFormatTest, AFormatLetterTheTypeDoesNotTakeIsAFormatError) {
  for (const char* format : {"{0:D}", "{0:X2}", "{0:Q}", "{0:Y9}"}) {
    EXPECT_THROW((void)Format(format, 1.5), FormatError) << format;
    EXPECT_THROW((void)Format(format, 1.5f), FormatError) << format;
  }
  for (const char* format : {"{0:R}", "{0:r2}", "{0:Q}"}) {
    EXPECT_THROW((void)Format(format, 7), FormatError) << format;
  }
  EXPECT_NO_THROW((void)Format("{0:D} {0:Q}", "text ignores its format"));
}

TEST(CompositeFormatTest, AnAlignmentOrIndexOfEightDigitsIsMalformed) {
  // Seven digits is the longest alignment accepted, and it really pads to that width. Eight digits
  // are refused whatever the sign, as are spaces before an index or inside an alignment.
  EXPECT_EQ(Format("{0,9999999}", "").size(), 9999999u);
  for (const char* format : {"{0,10000000}", "{0,-10000000}", "{10000000}", "{0,- 5}", "{ 0}"}) {
    EXPECT_THROW((void)Format(format, 1), FormatError) << format;
  }
}

TEST(CompositeFormatTest, ArgumentArraysOwnTheirValues) {
  std::vector<Velmora::FormatValue> values;
  {
    // This string is destroyed before the values are formatted, so the test passes only if
    // FormatValue holds its own copy of the text.
    std::string temporary = "kept";
    values = {temporary, 2, 3.5, "four", Point{5, 6}};
  }
  EXPECT_EQ(Velmora::FormatArguments("{0} {1} {2} {3} {4}", values), "kept 2 3.5 four (5, 6)");
}

TEST(CompositeFormatTest, MessageArgsFormatOnlyWhenThereAreArguments) {
  Velmora::FilteredLogger::MessageArgs bare;
  // With no arguments the text is returned as it stands. Formatting it would throw, since
  // "{literal}" is not a valid hole.
  bare.format = "{literal}";
  EXPECT_EQ(bare.GetMessage(), "{literal}");

  const int count = 3;
  Velmora::FilteredLogger::MessageArgs two;
  two.format = "{1}/{0}";
  // arg1 fills hole 0 and arg2 fills hole 1, so "{1}/{0}" gives "x/3". argsCount is set separately
  // and has to match the slots that were filled.
  two.arg1.emplace(count);
  two.arg2.emplace("x");
  two.argsCount = 2;
  EXPECT_EQ(two.GetMessage(), "x/3");

  const std::vector<Velmora::FormatValue> parameters{1, 2, 3, 4};
  Velmora::FilteredLogger::MessageArgs array;
  array.format = "{3}{2}{1}{0}";
  array.parameters = parameters;
  // This count tells GetMessage to take its values from parameters and not from the single
  // argument slots.
  array.argsCount = Velmora::FilteredLogger::MessageArgs::kParametersArgsCount;
  EXPECT_EQ(array.GetMessage(), "4321");
}

}  // namespace
