// The program as a player starts it: what it says on stderr and how it ends when the data
// folder cannot be used, when there is no display, and at each log level.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/data_directory.h"
#include "tests/app/program_run.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

class Marudo3dProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    scratch = fs::temp_directory_path() / ("marudo3d-program-" + std::to_string(::getpid())) / name;
    fs::remove_all(scratch);
    fs::create_directories(scratch);
  }
  void TearDown() override { fs::remove_all(scratch.parent_path()); }

  apptest::ProgramRun Run(std::vector<std::string> args, apptest::EnvChanges env = {}) {
    // The tests' own switch that silences the engine log on stderr must not reach the program.
    env.emplace("MARUDO_LOG_STDERR", std::nullopt);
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

std::string Expand(const std::string& text, const fs::path& scratch) {
  std::string out = text;
  if (const auto at = out.find('@'); at != std::string::npos) out.replace(at, 1, scratch.string());
  return out;
}

class Marudo3dUnusableDataDir : public Marudo3dProgram, public ::testing::WithParamInterface<DataDirCase> {};

}  // namespace

TEST_P(Marudo3dUnusableDataDir, IsAUsageErrorOfOneLineNamingTheOption) {
  if (!GetParam().fileAt.empty()) testsupport::WriteFile(scratch / GetParam().fileAt, "not a folder");
  const std::string dataDir = Expand(GetParam().dataDir, scratch);
  ASSERT_FALSE(app::DataDirectoryProblem(dataDir).empty()) << dataDir;

  const auto run = Run({"--headless", "--frames", "1", "--data-dir", dataDir});

  EXPECT_EQ(run.exitCode, 2);
  ASSERT_EQ(run.ErrLines().size(), 1u) << run.err;
  const std::string line = run.ErrLines().front();
  EXPECT_TRUE(line.starts_with("marudo3d: --data-dir '" + dataDir + "'")) << line;
  EXPECT_EQ(line.find("ApplicationSettings"), std::string::npos) << line;
  EXPECT_EQ(run.out, "") << "nothing ran";
}

INSTANTIATE_TEST_SUITE_P(
    Folders, Marudo3dUnusableDataDir,
    ::testing::Values(DataDirCase{"ARegularFile", "@/save.dat", "save.dat"},
                      DataDirCase{"BelowARegularFile", "@/save.dat/inside", "save.dat"},
                      DataDirCase{"TheNullDevice", "/dev/null", ""},
                      DataDirCase{"AProcessFolder", "/proc/self", ""},
                      DataDirCase{"BelowTheProcessFolders", "/proc/marudo3d-data", ""}),
    [](const ::testing::TestParamInfo<DataDirCase>& info) { return info.param.name; });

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

int CountContaining(const std::vector<std::string>& lines, const std::string& part) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.find(part) != std::string::npos;
  }));
}

}  // namespace

TEST_P(Marudo3dDisplay, SaysOnceWhenThereIsNoDisplayToShowTheGame) {
  const auto run = Run({"--frames", "3", "--fixed-dt", "0.0166667", "--data-dir", (scratch / "data").string()},
                       GetParam().env);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(CountContaining(run.ErrLines(), "no display found"), GetParam().notice ? 1 : 0) << run.err;
  if (GetParam().notice) EXPECT_NE(run.err.find("scripts/play.sh"), std::string::npos) << run.err;
}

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
  std::vector<std::string> shownPrefixes;  // the severities allowed on stderr
  bool logLinesShown = false;
};

class Marudo3dLogLevel : public Marudo3dProgram, public ::testing::WithParamInterface<LogLevelCase> {};

bool StartsWithAny(const std::string& line, const std::vector<std::string>& prefixes) {
  return std::any_of(prefixes.begin(), prefixes.end(), [&](const std::string& p) { return line.starts_with(p); });
}

}  // namespace

TEST_P(Marudo3dLogLevel, StderrShowsOnlyItsLevelWhileTheLogFileKeepsEverything) {
  const fs::path data = scratch / "data";
  std::vector<std::string> args = {"--headless", "--frames", "90", "--fixed-dt", "0.0166667", "--data-dir",
                                   data.string()};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const auto run = Run(args);
  ASSERT_EQ(run.exitCode, 0) << run.err;

  for (const std::string& line : run.ErrLines()) {
    if (line.starts_with("marudo3d: ")) continue;  // the program's own notices
    EXPECT_TRUE(StartsWithAny(line, GetParam().shownPrefixes)) << line;
  }
  EXPECT_EQ(CountContaining(run.ErrLines(), "Log: ") > 0, GetParam().logLinesShown) << run.err;

  const std::string file = testsupport::ReadFile(data / "marudo3d.log");
  EXPECT_NE(file.find("\nLog: "), std::string::npos) << "the file has every severity";
  // Everything stderr showed of the log is in the file too.
  for (const std::string& line : run.ErrLines()) {
    if (!line.starts_with("marudo3d: ")) EXPECT_NE(file.find(line), std::string::npos) << line;
  }
  // The program's own summary stays on stdout whatever the level.
  EXPECT_NE(run.out.find("marudo3d: 90 frames"), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Levels, Marudo3dLogLevel,
    ::testing::Values(LogLevelCase{"DefaultShowsWarningsAndErrors", {}, {"Warning: ", "Error: "}, false},
                      LogLevelCase{"VerboseShowsEverything", {"--verbose"}, {"Log: ", "Warning: ", "Error: "}, true},
                      LogLevelCase{"ErrorShowsErrorsOnly", {"--log-level", "error"}, {"Error: "}, false},
                      LogLevelCase{"NoneShowsNothing", {"--log-level=none"}, {}, false}),
    [](const ::testing::TestParamInfo<LogLevelCase>& info) { return info.param.name; });
