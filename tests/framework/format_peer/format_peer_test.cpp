// The composite formatter against the runtime it follows: every case of cases.txt formatted
// here and by String.Format under mono with the invariant culture, in one peer process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/framework/format_peer/format_case.h"
#include "tests/framework/format_peer/format_peer_process.h"

namespace {

// Where this formatter gives another text than the peer on purpose, and why.
struct DeliberateDifference {
  std::string_view caseLine;  // the case as in the case file, tabs included
  std::string_view ours;      // "=" and our text, or "!FormatException"
  std::string_view reason;
};

// Mono turns a negative short into its unsigned value whenever the format starts with X or x,
// even when the format is a custom pattern ("Xa0" of -3 gives "Xa65533"); the runtime's rule,
// followed for int and long by Mono itself, keeps the value and its sign. (Outside the table,
// enumerations format as their number here where the runtime writes their name.)
constexpr std::string_view kShortAsUnsigned =
    "Mono reads a short as unsigned for any format starting with X, custom patterns included";
constexpr std::array<DeliberateDifference, 2> kDeliberateDifferences{{
    {"{0:Xa0}\tsh:-3", "=-Xa3", kShortAsUnsigned},
    {"{0:xyz0}\tsh:-3", "=-xyz3", kShortAsUnsigned},
}};

const DeliberateDifference* FindDeliberate(const std::string& line) {
  for (const DeliberateDifference& difference : kDeliberateDifferences) {
    if (difference.caseLine == line) return &difference;
  }
  return nullptr;
}

// A corpus sample can be checked with the same test by naming its case file.
std::string CaseFile() {
  const char* chosen = std::getenv("MARUDO_FORMAT_PEER_CASES");
  return chosen != nullptr && *chosen != '\0' ? chosen : MARUDO_FORMAT_PEER_CASE_FILE;
}

std::string Shown(const std::string& text) {
  constexpr std::size_t kShown = 240;
  return text.size() <= kShown
             ? text
             : text.substr(0, kShown) + "... (" + std::to_string(text.size()) + " bytes)";
}

TEST(FormatPeerTest, EveryCaseFormatsAsTheRuntimeDoesWithTheInvariantCulture) {
  const std::string mono = MARUDO_FORMAT_PEER_MONO;
  const std::string program = MARUDO_FORMAT_PEER_PROGRAM;
  if (program.empty() || mono.empty()) {
    GTEST_SKIP() << "Mono was not found when the build was configured: install mono-runtime and "
                    "mono-mcs (scripts/setup.sh) and configure again to compare with the peer";
  }
  if (::access(mono.c_str(), X_OK) != 0 || ::access(program.c_str(), R_OK) != 0) {
    GTEST_SKIP() << mono << " or " << program
                 << " is missing: install mono-runtime and mono-mcs (scripts/setup.sh) and build "
                    "again to compare with the peer";
  }
  std::ifstream file(CaseFile());
  ASSERT_TRUE(file) << "cannot read " << CaseFile();
  const std::vector<format_peer::FormatCase> cases = format_peer::ReadCases(file);
  ASSERT_FALSE(cases.empty());
  const std::vector<format_peer::Answer> peer = format_peer::RunPeer(mono, program, cases);

  std::size_t agreeing = 0;
  std::size_t deliberate = 0;
  std::vector<std::string> unexplained;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const format_peer::FormatCase& formatCase = cases[i];
    const std::string line = formatCase.Line();
    const format_peer::Answer ours = format_peer::FormatWithProject(formatCase);
    if (ours.bits != peer[i].bits) {
      unexplained.push_back("line " + std::to_string(formatCase.sourceLine) + " [" + line +
                            "]: the peer read the bits " + peer[i].bits + ", we " + ours.bits +
                            "; write the value as dx:/fx: bits");
      continue;
    }
    const DeliberateDifference* listed = FindDeliberate(line);
    if (ours.result == peer[i].result) {
      ++agreeing;
      EXPECT_EQ(listed, nullptr) << "[" << line << "] is listed as a deliberate difference "
                                 << "but agrees with the peer: remove it from the list";
    } else if (listed != nullptr && listed->ours == ours.result) {
      ++deliberate;
      EXPECT_EQ(format_peer::FormatWithMonoShortFault(formatCase).result, peer[i].result)
          << "[" << line << "]: the peer's answer is not the fault the list names";
      std::cout << "[ format peer ] deliberate: [" << line << "] ours " << ours.result << ", peer "
                << peer[i].result << ": " << listed->reason << "\n";
    } else {
      unexplained.push_back("line " + std::to_string(formatCase.sourceLine) + " [" + line +
                            "]\n    ours: " + Shown(ours.result) +
                            "\n    peer: " + Shown(peer[i].result));
    }
  }
  std::cout << "[ format peer ] " << cases.size() << " cases: " << agreeing << " agree, "
            << deliberate << " deliberate differences, " << unexplained.size() << " unexplained\n";
  RecordProperty("cases", static_cast<int>(cases.size()));
  RecordProperty("agreeing", static_cast<int>(agreeing));
  RecordProperty("deliberate", static_cast<int>(deliberate));
  std::string report;
  for (std::size_t i = 0; i < unexplained.size() && i < 60; ++i) report += unexplained[i] + "\n";
  EXPECT_TRUE(unexplained.empty()) << unexplained.size() << " unexplained differences:\n" << report;
}

}  // namespace
