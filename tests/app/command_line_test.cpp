/*
 * Pins down the command line's contract: which arguments are accepted, what they set, and the
 * exact message for those refused. Two tables of cases run through the same Parse helper; an
 * accepted case inspects the resulting options with its own check, a refused one compares the
 * whole error text. A last test reads the help text and feeds each option it documents back to the
 * parser, so that help and parser cannot drift apart. A new option therefore needs a line in the
 * help and a row in that test's list, besides its cases in the tables.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace app {
namespace {

// Builds an argv as main would receive it, with the program name in front, so {"--frames", "3"}
// becomes three entries. The pointers in argv borrow from args, which lives until the call
// returns; a result that kept such pointers would dangle in the tests.
CommandLineResult Parse(std::vector<std::string> args) {
  std::vector<const char*> argv = {"marudo3d"};
  for (const auto& arg : args) argv.push_back(arg.c_str());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// One command line that must parse. The name becomes the last part of the test's name, so
// googletest needs it unique within the table and made of letters and digits.
struct AcceptedCase {
  const char* name;
  std::vector<std::string> args;
  // Runs after the common checks have passed and looks at the options this case is about.
  std::function<void(const CommandLineOptions&)> check;
};

// Each table has a fixture of its own because the parameter type belongs to the fixture; that also
// lets both instantiations be called Table without clashing.
class CommandLineAccepts : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(CommandLineAccepts, ParsesIntoOptions) {
  const auto result = Parse(GetParam().args);
  // ASSERT rather than EXPECT: the test must stop here when there are no options, since the last
  // line dereferences them. The parser's message is printed to show why the case was refused.
  ASSERT_TRUE(result.options.has_value()) << result.error;
  EXPECT_EQ(result.exitCode, 0);
  // Success leaves no message behind, so a caller may not find options and an error together.
  EXPECT_TRUE(result.error.empty());
  GetParam().check(*result.options);
}

// Besides the plain forms, the rows fix the edges of what is accepted. A seed may be 4294967295,
// the largest 32-bit unsigned value. A repeated option takes its last value even when the two
// spellings are mixed, so "--frames 3 --frames=9" gives 9. A value may begin with a single dash,
// as "-dir" does, whereas one beginning with two dashes is refused in the table below. An explicit
// log level beats --verbose.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineAccepts,
    ::testing::Values(
        AcceptedCase{"NoArgumentsGiveDefaults", {},
                     [](const CommandLineOptions& o) {
                       EXPECT_FALSE(o.help || o.headless || o.autoplay);
                       // With no arguments none of these four may read as set, so a run has no
                       // frame or time limit, fixed step or seed unless one is asked for.
                       EXPECT_FALSE(o.frames || o.seconds || o.fixedDt || o.seed);
                       EXPECT_EQ(o.dataDir, "");
                       EXPECT_EQ(o.screenshotPath, "");
                       EXPECT_EQ(o.audioDumpPath, "");
                       // The same default size is quoted in the help text and checked at the end
                       // of the file; change them together.
                       EXPECT_EQ(o.width, 621);
                       EXPECT_EQ(o.height, 1344);
                       EXPECT_FALSE(o.windowSizeGiven) << "the default size is fitted to the display";
                       EXPECT_FALSE(o.gles);
                     }},
        AcceptedCase{"FlagsSetOnlyThemselves", {"--headless", "--autoplay"},
                     [](const CommandLineOptions& o) {
                       EXPECT_TRUE(o.headless);
                       EXPECT_TRUE(o.autoplay);
                       EXPECT_FALSE(o.help);
                     }},
        AcceptedCase{"GlesAsksForTheEsContext", {"--gles"},
                     [](const CommandLineOptions& o) {
                       EXPECT_TRUE(o.gles);
                       EXPECT_FALSE(o.headless);
                     }},
        AcceptedCase{"OneGivenSideKeepsTheSizeAsAsked", {"--height", "700"},
                     [](const CommandLineOptions& o) {
                       // One side is enough to count as a given size. The other side keeps its
                       // default, so the window here is 621 by 700.
                       EXPECT_TRUE(o.windowSizeGiven);
                       EXPECT_EQ(o.width, 621);
                       EXPECT_EQ(o.height, 700);
                     }},
        AcceptedCase{"HelpIsAnOptionNotAnError", {"--help"},
                     [](const CommandLineOptions& o) { EXPECT_TRUE(o.help); }},
        AcceptedCase{"SeparateValues",
                     {"--frames", "120", "--seconds", "2.5", "--fixed-dt", "0.016", "--seed", "42", "--data-dir",
                      "/tmp/save", "--screenshot", "out.png", "--width", "320", "--height", "480"},
                     [](const CommandLineOptions& o) {
                       EXPECT_EQ(o.frames, 120);
                       EXPECT_EQ(o.seconds, 2.5);
                       // Compared exactly, without a tolerance: the parser has to produce the same
                       // double as the compiler does for the literal 0.016.
                       EXPECT_EQ(o.fixedDt, 0.016);
                       EXPECT_EQ(o.seed, 42u);
                       EXPECT_EQ(o.dataDir, "/tmp/save");
                       EXPECT_EQ(o.screenshotPath, "out.png");
                       EXPECT_EQ(o.width, 320);
                       EXPECT_EQ(o.height, 480);
                     }},
        AcceptedCase{"EqualsValues",
                     {"--frames=7", "--seconds=1e1", "--fixed-dt=0.5", "--seed=0", "--data-dir=a=b",
                      "--screenshot=s.png", "--width=1", "--height=2"},
                     [](const CommandLineOptions& o) {
                       EXPECT_EQ(o.frames, 7);
                       // Exponent form is part of the number syntax: 1e1 is 10.
                       EXPECT_EQ(o.seconds, 10.0);
                       EXPECT_EQ(o.fixedDt, 0.5);
                       // Zero is a real seed, unlike zero frames, width or height, which must be
                       // positive.
                       EXPECT_EQ(o.seed, 0u);
                       EXPECT_EQ(o.dataDir, "a=b");  // only the first '=' splits
                       EXPECT_EQ(o.screenshotPath, "s.png");
                       EXPECT_EQ(o.width, 1);
                       EXPECT_EQ(o.height, 2);
                     }},
        AcceptedCase{"LanguageNameIsTakenAsGiven", {"--lang", "Korean"},
                     [](const CommandLineOptions& o) { EXPECT_EQ(o.language, "Korean"); }},
        AcceptedCase{"RemoteConfigAddressIsTakenAsGiven", {"--remote-config-url", "http://127.0.0.1:8080/rc.json"},
                     [](const CommandLineOptions& o) { EXPECT_EQ(o.remoteConfigUrl, "http://127.0.0.1:8080/rc.json"); }},
        AcceptedCase{"AudioDumpPathIsTakenAsGiven", {"--audio-dump", "runs/out.wav"},
                     [](const CommandLineOptions& o) { EXPECT_EQ(o.audioDumpPath, "runs/out.wav"); }},
        AcceptedCase{"HouseAdsServerIsTakenAsGiven", {"--houseads-url", "http://127.0.0.1:8787"},
                     [](const CommandLineOptions& o) { EXPECT_EQ(o.houseAdsUrl, "http://127.0.0.1:8787"); }},
        AcceptedCase{"SeedReachesTheTopOfItsRange", {"--seed", "4294967295"},
                     [](const CommandLineOptions& o) { EXPECT_EQ(o.seed, 4294967295u); }},
        AcceptedCase{"RepeatedOptionKeepsTheLastValue", {"--frames", "3", "--frames=9"},
                     [](const CommandLineOptions& o) { EXPECT_EQ(o.frames, 9); }},
        AcceptedCase{"ValueMayLookLikeANegativeNumberForPaths", {"--data-dir", "-dir"},
                     [](const CommandLineOptions& o) { EXPECT_EQ(o.dataDir, "-dir"); }},
        AcceptedCase{"StderrShowsWarningsAndErrorsByDefault", {},
                     [](const CommandLineOptions& o) { EXPECT_EQ(o.StderrLevel(), LogLevel::Warning); }},
        AcceptedCase{"VerboseShowsEverything", {"--verbose"},
                     [](const CommandLineOptions& o) { EXPECT_EQ(o.StderrLevel(), LogLevel::All); }},
        AcceptedCase{"LogLevelIsTakenByName", {"--log-level", "error"},
                     [](const CommandLineOptions& o) { EXPECT_EQ(o.StderrLevel(), LogLevel::Error); }},
        AcceptedCase{"LogLevelWinsOverVerbose", {"--verbose", "--log-level=none"},
                     [](const CommandLineOptions& o) { EXPECT_EQ(o.StderrLevel(), LogLevel::None); }}),
    [](const auto& info) { return std::string(info.param.name); });

// One command line that must be refused, with the complete message expected for it.
struct RejectedCase {
  const char* name;
  std::vector<std::string> args;
  std::string error;
};

class CommandLineRejects : public ::testing::TestWithParam<RejectedCase> {};

// Every refusal has the same shape: no options, exit code 2 and a single message.
TEST_P(CommandLineRejects, WithExitCodeTwoAndOneLineMessage) {
  const auto result = Parse(GetParam().args);
  EXPECT_FALSE(result.options.has_value());
  EXPECT_EQ(result.exitCode, 2);
  // Equality, not a search: the program name, the quoting and the closing hint are all part of the
  // contract, and so is the absence of a trailing newline.
  EXPECT_EQ(result.error, GetParam().error);
}

// Several rows sit one step beyond a limit: 2147483648 is one more than a 32-bit int holds,
// 4294967296 one more than the largest seed, and 1e999 is too large for a double. "--data-dir
// --headless" is a missing value, because a word starting with two dashes is not taken as one,
// while "--width -5" gets as far as the number check and fails there. The last row shows that
// --help does not end the parsing early: the unknown option after it is still an error.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineRejects,
    ::testing::Values(
        RejectedCase{"UnknownOption", {"--x"}, "marudo3d: unknown option '--x'; see --help"},
        RejectedCase{"UnknownOptionWithValueNamesOnlyTheOption", {"--x=3"},
                     "marudo3d: unknown option '--x'; see --help"},
        RejectedCase{"SingleDash", {"-h"},
                     "marudo3d: unexpected argument '-h'; options start with --, see --help"},
        RejectedCase{"Positional", {"--headless", "level1"},
                     "marudo3d: unexpected argument 'level1'; options start with --, see --help"},
        RejectedCase{"BareDoubleDash", {"--"},
                     "marudo3d: unexpected argument '--'; options start with --, see --help"},
        RejectedCase{"MissingValueAtEnd", {"--frames"},
                     "marudo3d: option '--frames' needs a value (a positive integer); see --help"},
        RejectedCase{"MissingValueBeforeNextOption", {"--data-dir", "--headless"},
                     "marudo3d: option '--data-dir' needs a value (a non-empty path); see --help"},
        RejectedCase{"EmptyEqualsValue", {"--screenshot="},
                     "marudo3d: option '--screenshot' needs a value (a non-empty path); see --help"},
        RejectedCase{"FlagWithValue", {"--headless=yes"},
                     "marudo3d: option '--headless' takes no value; see --help"},
        RejectedCase{"NonNumericFrames", {"--frames", "ten"},
                     "marudo3d: option '--frames' expects a positive integer, got 'ten'; see --help"},
        RejectedCase{"TrailingGarbage", {"--width=12px"},
                     "marudo3d: option '--width' expects a positive integer, got '12px'; see --help"},
        RejectedCase{"FractionalFrames", {"--frames=1.5"},
                     "marudo3d: option '--frames' expects a positive integer, got '1.5'; see --help"},
        RejectedCase{"ZeroHeight", {"--height", "0"},
                     "marudo3d: option '--height' expects a positive integer, got '0'; see --help"},
        RejectedCase{"NegativeWidth", {"--width", "-5"},
                     "marudo3d: option '--width' expects a positive integer, got '-5'; see --help"},
        RejectedCase{"FramesBeyondInt", {"--frames", "2147483648"},
                     "marudo3d: option '--frames' expects a positive integer, got '2147483648'; see --help"},
        RejectedCase{"ZeroSeconds", {"--seconds", "0"},
                     "marudo3d: option '--seconds' expects a positive finite number, got '0'; see --help"},
        RejectedCase{"InfiniteSeconds", {"--seconds=inf"},
                     "marudo3d: option '--seconds' expects a positive finite number, got 'inf'; see --help"},
        RejectedCase{"NanFixedDt", {"--fixed-dt", "nan"},
                     "marudo3d: option '--fixed-dt' expects a positive finite number, got 'nan'; see --help"},
        RejectedCase{"OverflowingFixedDt", {"--fixed-dt", "1e999"},
                     "marudo3d: option '--fixed-dt' expects a positive finite number, got '1e999'; see --help"},
        RejectedCase{"NegativeFixedDt", {"--fixed-dt=-0.1"},
                     "marudo3d: option '--fixed-dt' expects a positive finite number, got '-0.1'; see --help"},
        RejectedCase{"SeedAboveRange", {"--seed", "4294967296"},
                     "marudo3d: option '--seed' expects an integer from 0 to 4294967295, got '4294967296'; "
                     "see --help"},
        RejectedCase{"NegativeSeed", {"--seed=-1"},
                     "marudo3d: option '--seed' expects an integer from 0 to 4294967295, got '-1'; see --help"},
        RejectedCase{"EmptyAudioDump", {"--audio-dump="},
                     "marudo3d: option '--audio-dump' needs a value (a non-empty path); see --help"},
        RejectedCase{"EmptyLanguage", {"--lang="},
                     "marudo3d: option '--lang' needs a value (a language name); see --help"},
        RejectedCase{"HouseAdsServerOfAnotherScheme", {"--houseads-url", "file:///tmp/ads"},
                     "marudo3d: option '--houseads-url' expects an http:// or https:// address with a host, got "
                     "'file:///tmp/ads'; see --help"},
        RejectedCase{"HouseAdsServerWithoutHost", {"--houseads-url=http://"},
                     "marudo3d: option '--houseads-url' expects an http:// or https:// address with a host, got "
                     "'http://'; see --help"},
        RejectedCase{"UnknownLogLevel", {"--log-level", "debug"},
                     "marudo3d: option '--log-level' expects one of all, warning, error, none, got 'debug'; "
                     "see --help"},
        RejectedCase{"ErrorAfterHelpIsStillReported", {"--help", "--bogus"},
                     "marudo3d: unknown option '--bogus'; see --help"}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks in both directions: each listed option has its help line and is parsed, and the line
// count shows that the help holds nothing beyond the list.
TEST(HelpText, DocumentsEveryAcceptedOptionOnItsOwnLine) {
  const std::string help = HelpText();
  std::vector<std::string> lines;
  std::istringstream stream(help);
  // getline yields no extra entry for a newline at the very end of the text, so the count further
  // down is the same with or without one.
  for (std::string line; std::getline(stream, line);) lines.push_back(line);

  // The placeholder is the word the help prints after the option; an empty one marks a flag, which
  // is then parsed without a value. The sample "1" does for numbers, paths and names alike, so
  // just the options with a stricter value bring their own.
  struct Documented {
    std::string name;
    std::string placeholder;
    std::string sample = "1";  // a value the parser takes
  };
  const std::vector<Documented> options = {
      {"--help", ""},          {"--headless", ""},     {"--autoplay", ""},      {"--frames", "N"},
      {"--seconds", "S"},      {"--fixed-dt", "S"},    {"--seed", "N"},         {"--data-dir", "DIR"},
      {"--screenshot", "PATH"}, {"--width", "W"},       {"--height", "H"},         {"--gles", ""},
      {"--lang", "NAME"},      {"--remote-config-url", "URL"}, {"--audio-dump", "PATH"},
      {"--houseads-url", "URL", "http://127.0.0.1:8080"}, {"--verbose", ""}, {"--log-level", "LEVEL", "warning"},
  };
  for (const auto& [name, placeholder, sample] : options) {
    // Counted rather than merely found, so an option documented twice fails as well.
    int matching = 0;
    for (const auto& line : lines) {
      // For --frames the head is "  --frames N " and for --help it is "  --help ". The closing
      // space keeps a longer option or placeholder with the same beginning from matching.
      const std::string head = "  " + name + (placeholder.empty() ? "" : " " + placeholder) + " ";
      if (line.starts_with(head)) ++matching;
    }
    EXPECT_EQ(matching, 1) << name << " in:\n" << help;

    // Each documented option must also be one the parser takes.
    const auto parsed = Parse(placeholder.empty() ? std::vector<std::string>{name}
                                                  : std::vector<std::string>{name, sample});
    EXPECT_TRUE(parsed.options.has_value()) << name << ": " << parsed.error;
  }
  // The list has 18 options, so 19 lines are expected. An option added to the help but not to the
  // list fails here, as does a description wrapped onto a second line.
  EXPECT_EQ(lines.size(), options.size() + 1) << "a usage line plus one line per option";
  // The defaults are what a user needs to know before overriding them.
  EXPECT_NE(help.find("default 621, shrunk to fit the display)"), std::string::npos) << help;
  EXPECT_NE(help.find("default 1344, shrunk to fit the display)"), std::string::npos) << help;
  // The help must also tell the user where the log file is written.
  EXPECT_NE(help.find("marudo3d.log in the data folder"), std::string::npos) << help;
}

}  // namespace
}  // namespace app
