/*
 * Checks the rule that decides whether a remote text may replace a current setting.
 * RemoteValue::Apply gets a kind, the new text and the current value, and returns the new text
 * unchanged if it is readable as that kind, otherwise the current value. A table of cases covers
 * the kinds, and a second test runs the same rule over the initial values of the key table.
 */
#include "sdk/remote_config/remote_value.h"

#include <gtest/gtest.h>

#include <string>

#include "sdk/remote_config/remote_config_keys.h"
#include "tests/support/log_capture.h"

namespace Tarnwell::HyperCasual {
namespace {

struct ParseCase {
  const char* name;
  RemoteValueKind kind;
  const char* text;
  const char* current;
  const char* expected;
};

class RemoteValueApplyTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RemoteValueApplyTest, TakesAReadableTextAndKeepsTheCurrentValueOtherwise) {
  const ParseCase& c = GetParam();
  testsupport::LogCapture log;
  EXPECT_EQ(RemoteValue::Apply("KEY", c.kind, c.text, c.current), c.expected);
  // Derives the expected warning from the case itself. "30s" over "20" returns "20" and logs one
  // warning; an empty text also returns "20" but logs none, since it only means no value was
  // given. A new rejected case needs a text that differs from its current value, or it would be
  // taken for an accepted one.
  const bool kept = std::string(c.text) != c.expected;
  EXPECT_EQ(log.Messages(engine::LogType::Warning).size(), kept && *c.text != '\0' ? 1u : 0u);
}

// The whole text must parse: a suffix, a leading space or a decimal comma is enough to reject it.
// 99999999999 does not fit a 32-bit int and 1e999 exceeds the range of a double.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RemoteValueApplyTest,
    ::testing::Values(ParseCase{"IntTaken", RemoteValueKind::Int, "30", "20", "30"},
                      ParseCase{"NegativeIntTaken", RemoteValueKind::Int, "-1", "0", "-1"},
                      ParseCase{"EmptyIntKeeps", RemoteValueKind::Int, "", "20", "20"},
                      ParseCase{"IntWithLettersKeeps", RemoteValueKind::Int, "30s", "20", "20"},
                      ParseCase{"IntWithSpaceKeeps", RemoteValueKind::Int, " 30", "20", "20"},
                      ParseCase{"DecimalIntKeeps", RemoteValueKind::Int, "2.5", "1", "1"},
                      ParseCase{"IntOutOfRangeKeeps", RemoteValueKind::Int, "99999999999", "1", "1"},
                      ParseCase{"DecimalTaken", RemoteValueKind::Decimal, "12.5", "20", "12.5"},
                      ParseCase{"DecimalCommaKeeps", RemoteValueKind::Decimal, "12,5", "20", "20"},
                      ParseCase{"DecimalNanKeeps", RemoteValueKind::Decimal, "nan", "20", "20"},
                      ParseCase{"DecimalHugeKeeps", RemoteValueKind::Decimal, "1e999", "20", "20"},
                      ParseCase{"AndTaken", RemoteValueKind::OrAnd, "AND", "OR", "AND"},
                      ParseCase{"LowerCaseAndKeeps", RemoteValueKind::OrAnd, "and", "OR", "OR"},
                      ParseCase{"AnyTextTaken", RemoteValueKind::Text, "false", "", "false"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RemoteConfigKeys, EveryInitialValueIsReadableAsItsOwnKind) {
  for (const RemoteConfigKey& key : kRemoteConfigKeys) {
    const std::string initial(key.initial);
    // An unreadable initial value would come back as "sentinel" and fail the comparison. Only an
    // empty one may do so.
    EXPECT_EQ(RemoteValue::Apply(key.key, key.kind, initial, "sentinel"), initial.empty() ? "sentinel" : initial)
        << key.key;
  }
  EXPECT_EQ(kRemoteConfigKeys[0].key, "INTERSTITIAL_AD_TIME_INTERVAL");
  EXPECT_EQ(kRemoteConfigKeys[0].initial, "20");
}

}  // namespace
}  // namespace Tarnwell::HyperCasual
