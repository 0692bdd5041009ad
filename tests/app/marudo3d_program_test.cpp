// The program as a player starts it: what it says on stderr and how it ends when the data
// folder cannot be used, when there is no display, and at each log level.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/data_directory.h"
#include "tests/app/program_run.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

// Starts the built program as a child process and judges it by its exit code, stdout, stderr and
// the log file it leaves. The base fixture gives the running test an empty scratch folder, and the
// parameterised fixtures derived from it add tables of data folders, display environments and log
// levels. A test composes the arguments, Run launches the program and waits for its end, and the
// captured text is then counted by line or cut into log entries. The data folder check is also
// called directly in the test process, so the program's answer can be held against it.
class Marudo3dProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterised tests carry slashes in both names, such as "Folders/Marudo3dUnusableDataDir".
    // Left in, they would nest folders, and the parent that TearDown removes would no longer be
    // the process folder.
    std::replace(name.begin(), name.end(), '/', '_');
    // The process id keeps test binaries that run at the same time out of each other's folders.
    scratch = fs::temp_directory_path() / ("marudo3d-program-" + std::to_string(::getpid())) / name;
    // A repeated test, or an earlier process with the same id, may have left files that would
    // change the result.
    fs::remove_all(scratch);
    fs::create_directories(scratch);
  }
  // Takes away the whole per-process folder, which works because the tests of one process run one
  // after another.
  void TearDown() override { fs::remove_all(scratch.parent_path()); }

  // The changes come by value so that one can be added here; emplace keeps an entry the caller has
  // already given for that name.
  apptest::ProgramRun Run(std::vector<std::string> args, apptest::EnvChanges env = {}) {
    // The tests' own switch that silences the engine log on stderr must not reach the program.
    env.emplace("MARUDO_LOG_STDERR", std::nullopt);
    // The captured streams get a subfolder of their own, apart from the data folders the tests
    // make.
    return apptest::RunProgram(args, env, scratch / "output");
  }

  fs::path scratch;
};

struct DataDirCase {
  std::string name;
  // The --data-dir value; "@" stands for the test's scratch folder.
  std::string dataDir;
  std::string fileAt;  // a regular file made here first (relative to the scratch folder), if any
};

// Replaces the first "@" alone: with scratch /tmp/t, "@/save.dat" becomes /tmp/t/save.dat, while
// "/dev/null" passes through unchanged.
std::string Expand(const std::string& text, const fs::path& scratch) {
  std::string out = text;
  if (const auto at = out.find('@'); at != std::string::npos) out.replace(at, 1, scratch.string());
  return out;
}

class Marudo3dUnusableDataDir : public Marudo3dProgram, public ::testing::WithParamInterface<DataDirCase> {};

}  // namespace

TEST_P(Marudo3dUnusableDataDir, IsAUsageErrorOfOneLineNamingTheOption) {
  // The file has to be there before the check runs, because a folder that is merely missing may be
  // created and accepted.
  if (!GetParam().fileAt.empty()) testsupport::WriteFile(scratch / GetParam().fileAt, "not a folder");
  const std::string dataDir = Expand(GetParam().dataDir, scratch);
  // Precondition of the case: if the check accepted this path, a refusal by the program would have
  // another cause.
  ASSERT_FALSE(app::DataDirectoryProblem(dataDir).empty()) << dataDir;

  const auto run = Run({"--headless", "--frames", "1", "--data-dir", dataDir});

  EXPECT_EQ(run.exitCode, 2);
  // Must stop the test on failure, since front() on an empty list is undefined.
  ASSERT_EQ(run.ErrLines().size(), 1u) << run.err;
  const std::string line = run.ErrLines().front();
  EXPECT_TRUE(line.starts_with("marudo3d: --data-dir '" + dataDir + "'")) << line;
  EXPECT_EQ(line.find("ApplicationSettings"), std::string::npos) << line;
  EXPECT_EQ(run.out, "") << "nothing ran";
}

// The /proc and /dev/null rows fail for root as well, which rows based on permission bits would
// not. The case name becomes part of the test name, so it has to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Folders, Marudo3dUnusableDataDir,
    ::testing::Values(DataDirCase{"ARegularFile", "@/save.dat", "save.dat"},
                      DataDirCase{"BelowARegularFile", "@/save.dat/inside", "save.dat"},
                      DataDirCase{"TheNullDevice", "/dev/null", ""},
                      DataDirCase{"AProcessFolder", "/proc/self", ""},
                      DataDirCase{"BelowTheProcessFolders", "/proc/marudo3d-data", ""}),
    [](const ::testing::TestParamInfo<DataDirCase>& info) { return info.param.name; });

// The missing parent "new" has to be created along the way, and the empty folder at the end shows
// that the check leaves no trial file behind.
TEST_F(Marudo3dProgram, ADataDirThatCanBeMadeIsMadeAndLeftWithoutTheWriteCheck) {
  const fs::path folder = scratch / "new" / "nested";
  EXPECT_EQ(app::DataDirectoryProblem(folder.string()), "");
  ASSERT_TRUE(fs::is_directory(folder));
  EXPECT_TRUE(fs::is_empty(folder));
}

namespace {

struct DisplayCase {
  std::string name;
  apptest::EnvChanges env;
  bool notice = false;
};

class Marudo3dDisplay : public Marudo3dProgram, public ::testing::WithParamInterface<DisplayCase> {};

// Counts lines rather than occurrences: a line that holds the text twice adds one.
int CountContaining(const std::vector<std::string>& lines, const std::string& part) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.find(part) != std::string::npos;
  }));
}

}  // namespace

// Three frames are run so that a notice repeated per frame would count 3 instead of 1.
TEST_P(Marudo3dDisplay, SaysOnceWhenThereIsNoDisplayToShowTheGame) {
  const auto run = Run({"--frames", "3", "--fixed-dt", "0.0166667", "--data-dir", (scratch / "data").string()},
                       GetParam().env);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(CountContaining(run.ErrLines(), "no display found"), GetParam().notice ? 1 : 0) << run.err;
  if (GetParam().notice) {
    EXPECT_NE(run.err.find("scripts/play.sh"), std::string::npos) << run.err;
  }
}

// The two rows differ in SDL_VIDEODRIVER alone, so the missing notice in the second comes from the
// explicit choice and not from a display being found.
INSTANTIATE_TEST_SUITE_P(
    Environments, Marudo3dDisplay,
    ::testing::Values(DisplayCase{"NoDisplayAtAll",
                                  {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt},
                                   {"SDL_VIDEODRIVER", std::nullopt}},
                                  true},
                      DisplayCase{"OffscreenChosenByTheUser",
                                  {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt},
                                   {"SDL_VIDEODRIVER", "offscreen"}},
                                  false}),
    [](const ::testing::TestParamInfo<DisplayCase>& info) { return info.param.name; });

namespace {

struct LogLevelCase {
  std::string name;
  std::vector<std::string> args;
  // An empty list allows nothing, so a single entry on stderr fails the case.
  std::vector<std::string> shownPrefixes;  // the severities allowed on stderr
  bool everyLine = false;                  // stderr shows every line of the log file, repeats too
};

class Marudo3dLogLevel : public Marudo3dProgram, public ::testing::WithParamInterface<LogLevelCase> {};

bool StartsWithAny(const std::string& line, const std::vector<std::string>& prefixes) {
  return std::any_of(prefixes.begin(), prefixes.end(), [&](const std::string& p) { return line.starts_with(p); });
}

const std::vector<std::string> kSeverities = {"Log: ", "Warning: ", "Error: "};

// Log entries, each with the lines of a message that spans several; the program's own
// notices ("marudo3d: ...") are left out.
std::vector<std::string> Entries(const std::string& text) {
  std::vector<std::string> entries;
  std::istringstream stream(text);
  // Tells whether an unprefixed line continues an entry. "Log: a", "b", "marudo3d: x", "c" gives
  // the entries "Log: a\nb" and "c": the notice closes the first entry, so "c" is not glued to it.
  bool inEntry = false;
  for (std::string line; std::getline(stream, line);) {
    if (StartsWithAny(line, kSeverities)) {
      entries.push_back(line);
      inEntry = true;
    } else if (line.starts_with("marudo3d: ")) {
      inEntry = false;
    } else if (inEntry) {
      entries.back() += "\n" + line;
    } else {
      entries.push_back(line);  // text outside any entry: fails the severity check below
    }
  }
  return entries;
}

}  // namespace

// The log file of the same run serves as the reference: stderr must equal the file's entries after
// filtering by severity and dropping repeats, in the same order.
TEST_P(Marudo3dLogLevel, StderrShowsItsLevelOnceEachWhileTheLogFileKeepsEverything) {
  const fs::path data = scratch / "data";
  // Half a minute of the bot: the first round is decided, and the game repeats its warnings.
  std::vector<std::string> args = {"--headless", "--autoplay", "--seconds", "30", "--fixed-dt", "0.0166667",
                                   "--seed",     "2",          "--data-dir", data.string()};
  // The case's own options go last, after the value of --data-dir, so no option is parted from its
  // value.
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const auto run = Run(args);
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const std::vector<std::string> shown = Entries(run.err);
  for (const std::string& entry : shown) EXPECT_TRUE(StartsWithAny(entry, GetParam().shownPrefixes)) << entry;

  const std::vector<std::string> file = Entries(testsupport::ReadFile(data / "marudo3d.log"));
  ASSERT_FALSE(file.empty());
  EXPECT_TRUE(std::any_of(file.begin(), file.end(), [](const std::string& e) { return e.starts_with("Log: "); }))
      << "the file has every severity";
  if (GetParam().everyLine) {
    // Comparing whole vectors checks order and repeats as well as content.
    EXPECT_EQ(shown, file);
  } else {
    std::vector<std::string> expected;
    // Keeps the first appearance of an allowed entry. With warnings and errors allowed, a file of
    // W1, L1, W1, E1 gives W1, E1.
    for (const std::string& entry : file) {
      if (StartsWithAny(entry, GetParam().shownPrefixes) &&
          std::find(expected.begin(), expected.end(), entry) == expected.end()) {
        expected.push_back(entry);
      }
    }
    EXPECT_EQ(shown, expected) << "each line of its level, the first time it is logged";
  }
  // The bot's result lines stay on stdout whatever the level.
  EXPECT_NE(run.out.find("stage=Mugungwha result="), std::string::npos) << run.out;
}

// The last two rows also cover both spellings of the option, with the value as a separate argument
// and joined by an equals sign.
INSTANTIATE_TEST_SUITE_P(
    Levels, Marudo3dLogLevel,
    ::testing::Values(LogLevelCase{"DefaultShowsWarningsAndErrors", {}, {"Warning: ", "Error: "}, false},
                      LogLevelCase{"VerboseShowsEverything", {"--verbose"}, {"Log: ", "Warning: ", "Error: "}, true},
                      LogLevelCase{"ErrorShowsErrorsOnly", {"--log-level", "error"}, {"Error: "}, false},
                      LogLevelCase{"NoneShowsNothing", {"--log-level=none"}, {}, false}),
    [](const ::testing::TestParamInfo<LogLevelCase>& info) { return info.param.name; });
