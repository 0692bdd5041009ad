#include "framework/core/composite_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/message_args.h"

namespace {

using Velmora::Format;
using Velmora::FormatError;

struct Point {
  int x = 0;
  int y = 0;
  std::string ToString() const { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }
};

enum class Mode { Off = 0, On = 3 };

TEST(CompositeFormatTest, FillsHolesWithTheirArgumentsAndEscapesBraces) {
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
      {Format("{0} {1}", 1e20, 0.00001), "1E+20 1E-05"},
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
  try {
    (void)Format("{0} and {2}", 1, 2);
    FAIL() << "no error";
  } catch (const FormatError& error) {
    EXPECT_STREQ(error.what(),
                 "Format: argument index 2 is missing in \"{0} and {2}\" (2 arguments given)");
  }
  EXPECT_THROW((void)Format("{0}"), std::invalid_argument);
}

TEST(CompositeFormatTest, MalformedHolesAreErrors) {
  for (const char* format : {"{", "{0", "}", "a } b", "{x}", "{0,}", "{0:X{1}}"}) {
    EXPECT_THROW((void)Format(format, 1, 2), FormatError) << format;
  }
  EXPECT_THROW((void)Format("{0:Q}", 5), FormatError);
}

TEST(CompositeFormatTest, ArgumentArraysOwnTheirValues) {
  std::vector<Velmora::FormatValue> values;
  {
    std::string temporary = "kept";
    values = {temporary, 2, 3.5, "four", Point{5, 6}};
  }
  EXPECT_EQ(Velmora::FormatArguments("{0} {1} {2} {3} {4}", values), "kept 2 3.5 four (5, 6)");
}

TEST(CompositeFormatTest, MessageArgsFormatOnlyWhenThereAreArguments) {
  Velmora::FilteredLogger::MessageArgs bare;
  bare.format = "{literal}";
  EXPECT_EQ(bare.GetMessage(), "{literal}");

  const int count = 3;
  Velmora::FilteredLogger::MessageArgs two;
  two.format = "{1}/{0}";
  two.arg1.emplace(count);
  two.arg2.emplace("x");
  two.argsCount = 2;
  EXPECT_EQ(two.GetMessage(), "x/3");

  const std::vector<Velmora::FormatValue> parameters{1, 2, 3, 4};
  Velmora::FilteredLogger::MessageArgs array;
  array.format = "{3}{2}{1}{0}";
  array.parameters = parameters;
  array.argsCount = Velmora::FilteredLogger::MessageArgs::kParametersArgsCount;
  EXPECT_EQ(array.GetMessage(), "4321");
}

}  // namespace
