/*
 * Tests which addresses UrlOpener accepts, with the opener in record mode so that accepted ones
 * land in a list. A table pairs each address with the expected verdict, and one test body checks
 * the return value, the refusal reason, the recorded list and the log against it. The mode and the
 * list are shared by the process, so the list is cleared on both sides of each test.
 */
#include "engine/platform/url_opener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/log_capture.h"

namespace engine {
namespace {

// Every test records: none of them may start a browser.
class UrlOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UrlOpener::SetMode(UrlOpener::Mode::Record);
    UrlOpener::ClearOpenedUrls();
  }
  void TearDown() override { UrlOpener::ClearOpenedUrls(); }
  testsupport::LogCapture log;
};

struct UrlCase {
  const char* url;
  bool accepted;
};

class UrlOpenerTableTest : public UrlOpenerTest, public ::testing::WithParamInterface<UrlCase> {};

TEST_P(UrlOpenerTableTest, OnlyWellFormedHttpHttpsAndMarketAddressesAreOpened) {
  const UrlCase& c = GetParam();
  EXPECT_EQ(UrlOpener::OpenURL(c.url), c.accepted);
  // The reason is empty exactly when the address is accepted. Asking for it must not log: the
  // refused branch below expects one warning from both calls together.
  EXPECT_EQ(UrlOpener::RefusalReason(c.url).empty(), c.accepted);
  if (c.accepted) {
    EXPECT_EQ(UrlOpener::OpenedUrls(), std::vector<std::string>{c.url});
    EXPECT_TRUE(log.Messages(LogType::Warning).empty());
  } else {
    EXPECT_TRUE(UrlOpener::OpenedUrls().empty());
    const std::vector<std::string> warnings = log.Messages(LogType::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    // The warning has to quote the address unchanged, control characters included.
    EXPECT_NE(warnings[0].find(std::string("'") + c.url + "'"), std::string::npos) << warnings[0];
  }
}

// The refused rows cover other schemes, spaces, control and non-ASCII bytes, a missing host (also
// behind a user name or before a port), a port with letters and an unclosed IPv6 bracket. Schemes
// match in either letter case.
INSTANTIATE_TEST_SUITE_P(
    Addresses, UrlOpenerTableTest,
    ::testing::Values(UrlCase{"https://example.com/privacy", true}, UrlCase{"http://example.com", true},
                      UrlCase{"HTTPS://Example.com/Terms?lang=de#top", true},
                      UrlCase{"https://user@example.com:8443/a", true}, UrlCase{"http://[::1]:8080/", true},
                      UrlCase{"market://details?id=com.StudioPennow.Marudo3D", true},
                      UrlCase{"http://x;rm$(reboot)`id`", true},  // one argv entry: nothing here runs
                      UrlCase{"", false}, UrlCase{"example.com", false}, UrlCase{"file:///etc/passwd", false},
                      UrlCase{"javascript:alert(1)", false}, UrlCase{"intent://scan/#Intent;end", false},
                      UrlCase{"mailto:someone@example.com", false}, UrlCase{"http://x; rm -rf /", false},
                      UrlCase{"https://example.com/a b", false}, UrlCase{"https://example.com/\n", false},
                      UrlCase{"https://example.com/\t", false}, UrlCase{"https://exa\x7Fmple.com", false},
                      UrlCase{"https://ex\xC3\xA4mple.com", false}, UrlCase{"http:/example.com", false},
                      UrlCase{"http:example.com", false}, UrlCase{"http://", false}, UrlCase{"https:///path", false},
                      UrlCase{"http://user@/", false}, UrlCase{"http://:80/", false},
                      UrlCase{"http://example.com:80x/", false}, UrlCase{"http://[::1/", false},
                      UrlCase{"-http://example.com", false}, UrlCase{"ht!tp://example.com", false},
                      UrlCase{"market:", false}, UrlCase{"://example.com", false}),
    [](const ::testing::TestParamInfo<UrlCase>& info) {
      // GoogleTest wants unique names made of letters, digits and underscores, so other characters
      // are dropped and the index keeps similar addresses apart. The first row becomes
      // "Opens0_httpsexamplecomprivacy".
      std::string name = std::string(info.param.accepted ? "Opens" : "Refuses") + std::to_string(info.index) + "_";
      for (const char* c = info.param.url; *c != '\0'; ++c) {
        if ((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9')) name += *c;
      }
      return name;
    });

}  // namespace
}  // namespace engine
