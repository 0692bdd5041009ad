/*
 * Checks FileUtility's file operations on a real directory, and the relative-path rules that guard
 * them. The fixture points the persistent and packaged paths at two sibling folders inside a
 * TestWorld's data directory, so a path that climbs out of its base would land where a test can
 * see it. Tests set up and inspect files directly with std::filesystem and the test helpers, then
 * compare that with what FileUtility reports. The path rules have their own table, which needs no
 * disk.
 */
#include "framework/core/io/file_utility.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/core/platform_application.h"
#include "tests/support/test_files.h"
#include "tests/support/test_world.h"

namespace {

namespace fs = std::filesystem;
using Velmora::IO::FileUtility;
using Velmora::Platform::TargetDirectory;
using namespace std::chrono_literals;

using testsupport::ReadFile;
using testsupport::WriteFile;

class FileUtilityTest : public ::testing::Test {
 protected:
  FileUtilityTest() {
    Velmora::Platform::Application::CacheRuntimeValues();
    // A folder beside the data folder, so that escaping the data folder would land here.
    packaged = world.dataDirectory() / "packaged";
    data = world.dataDirectory() / "data";
    fs::create_directories(data);
    // These overrides must follow CacheRuntimeValues, which would otherwise put the runtime's own
    // paths back over them.
    Velmora::Platform::Application::SetPersistentDataPath(data.string());
    Velmora::Platform::Application::SetStreamingAssetsPath(packaged.string());
  }
  // The cached paths are static and outlive the fixture, so the two overrides are replaced by the
  // runtime's values before the next test.
  ~FileUtilityTest() override { Velmora::Platform::Application::CacheRuntimeValues(); }

  testsupport::TestWorld world{{.dataDirectory = true}};
  fs::path data;
  fs::path packaged;
};

struct PathCase {
  const char* name;
  std::string path;
  const char* mentions;  // empty: the path is accepted
};

class RelativePathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(RelativePathTest, IsAcceptedOnlyWhenItStaysInsideItsBaseFolder) {
  const std::string problem = FileUtility::CheckRelativePath(GetParam().path);
  // An empty expectation means the check must report no problem; otherwise the expected text needs
  // only to appear somewhere in the message.
  if (std::string(GetParam().mentions).empty()) {
    EXPECT_EQ(problem, "");
  } else {
    EXPECT_NE(problem.find(GetParam().mentions), std::string::npos) << problem;
  }
}

// The length rows sit on the limits: a name of 180 bytes passes and 181 fails. PathTooLong is 1023
// bytes plus "/b", so 1025, one over the limit. Its second name alone has 922 bytes, so expecting
// the path message also fixes the order: total length is checked before name length. The Nul row
// passes its length of 8, as the string would otherwise end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Paths, RelativePathTest,
    ::testing::Values(PathCase{"PlainFile", "Temp/video_123.mp4", ""},
                      PathCase{"NestedFolders", "AssetBundles/menu/hd", ""},
                      PathCase{"DotsInsideNames", "Temp/..._1.meta", ""},
                      PathCase{"LongestName", "Temp/" + std::string(FileUtility::MaxNameBytes, 'n'), ""},
                      PathCase{"Empty", "", "is empty"}, PathCase{"Absolute", "/etc/passwd", "is absolute"},
                      PathCase{"Climbing", "AssetBundles/../../outside", "leaves its base folder"},
                      PathCase{"OnlyClimbing", "..", "leaves its base folder"},
                      PathCase{"Backslash", "AssetBundles/..\\..\\outside", "contains a backslash"},
                      PathCase{"Nul", std::string("Temp/a\0b", 8), "contains a NUL character"},
                      PathCase{"CurrentFolder", "Temp/./a", "has a \".\" part"},
                      PathCase{"DoubledSlash", "Temp//a", "has an empty folder name"},
                      PathCase{"TrailingSlash", "Temp/", "has an empty folder name"},
                      PathCase{"NameTooLong", "Temp/" + std::string(FileUtility::MaxNameBytes + 1, 'n'),
                               "names are limited to 180 bytes"},
                      PathCase{"PathTooLong",
                               std::string(FileUtility::MaxPathBytes - 1, 'a').replace(100, 1, "/") + "/b",
                               "paths are limited to 1024 bytes"}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST_F(FileUtilityTest, UnsafePathsNeverReachTheDisk) {
  // The victim lies directly beside the data folder, so "../victim.txt" would really reach it if
  // an operation skipped the path check.
  WriteFile(world.dataDirectory() / "victim.txt", "keep");
  EXPECT_FALSE(FileUtility::Exists("../victim.txt"));
  EXPECT_EQ(FileUtility::ReadAllText("../victim.txt"), std::nullopt);
  const auto deleted = FileUtility::Delete("../victim.txt");
  EXPECT_FALSE(deleted.ok);
  EXPECT_NE(deleted.error.find("leaves its base folder"), std::string::npos) << deleted.error;
  EXPECT_FALSE(FileUtility::WriteAllText("../written.txt", "x").ok);
  EXPECT_FALSE(FileUtility::Move("../victim.txt", "stolen.txt").ok);
  // A backslash is an ordinary name character on POSIX systems, so this refusal comes from
  // FileUtility's own rule and not from the file system.
  EXPECT_FALSE(FileUtility::WriteAllText("a\\b.txt", "x").ok);
  EXPECT_EQ(ReadFile(world.dataDirectory() / "victim.txt"), "keep");
  EXPECT_FALSE(fs::exists(world.dataDirectory() / "written.txt"));
  // An empty data folder shows that the refused move and writes left nothing behind, not even a
  // partial file.
  EXPECT_TRUE(fs::is_empty(data));
}

TEST_F(FileUtilityTest, WritesReplaceTheWholeFileAndMovesReplaceTheTarget) {
  ASSERT_TRUE(FileUtility::WriteAllText("a/b/c.txt", "first").ok);
  ASSERT_TRUE(FileUtility::WriteAllText("a/b/c.txt", "second").ok);
  EXPECT_EQ(FileUtility::ReadAllText("a/b/c.txt"), "second");
  EXPECT_EQ(FileUtility::EnumerateFiles("a", "*"), std::vector<std::string>{"a/b/c.txt"}) << "no temporary file left";

  ASSERT_TRUE(FileUtility::WriteAllText("d.txt", "old").ok);
  ASSERT_TRUE(FileUtility::Move("a/b/c.txt", "d.txt").ok);
  EXPECT_EQ(FileUtility::ReadAllText("d.txt"), "second");
  EXPECT_FALSE(FileUtility::Exists("a/b/c.txt"));
  EXPECT_TRUE(FileUtility::Delete("missing.txt").ok) << "a missing file is already deleted";

  // A regular file in the parent's place makes folder creation fail for a reason other than space,
  // so diskFull has to stay false.
  WriteFile(data / "blocker", "a file where a folder should be");
  const auto blocked = FileUtility::WriteAllText("blocker/e.txt", "x");
  EXPECT_FALSE(blocked.ok);
  EXPECT_FALSE(blocked.diskFull);
  EXPECT_NE(blocked.error.find("cannot create the folder"), std::string::npos) << blocked.error;
}

TEST_F(FileUtilityTest, EmptyFoldersGoAndOthersSayWhy) {
  fs::create_directories(data / "x/empty");
  WriteFile(data / "x/full/file", "1");
  EXPECT_EQ(FileUtility::DeleteDirectoryIfEmpty("x/empty"), FileUtility::DirectoryRemoval::Removed);
  EXPECT_EQ(FileUtility::DeleteDirectoryIfEmpty("x/empty"), FileUtility::DirectoryRemoval::Missing);
  EXPECT_EQ(FileUtility::DeleteDirectoryIfEmpty("x/full"), FileUtility::DirectoryRemoval::NotEmpty);
  // This path leads back to the data folder, which exists and is not empty, yet the answer is
  // Denied: the path is judged before the folder is looked at.
  EXPECT_EQ(FileUtility::DeleteDirectoryIfEmpty("../data"), FileUtility::DirectoryRemoval::Denied);
  EXPECT_TRUE(fs::exists(data));
}

TEST_F(FileUtilityTest, EnumerationMatchesNamesAtAnyDepthWithoutFollowingLinks) {
  WriteFile(data / "Temp/a_1.meta", "{}");
  WriteFile(data / "Temp/a_1.mp4", "v");
  WriteFile(data / "Temp/deep/b_2.meta", "{}");
  WriteFile(data / "Temp/.hidden.meta", "{}");
  WriteFile(world.dataDirectory() / "elsewhere/c_3.meta", "{}");
  fs::create_directory_symlink(world.dataDirectory() / "elsewhere", data / "Temp/link");
  // The hidden file matches the pattern but is left out, as is the file behind the link. Results
  // are relative to the data folder, not to the folder searched, so they can be passed straight
  // back to other calls.
  EXPECT_EQ(FileUtility::EnumerateFiles("Temp", "*.meta"),
            (std::vector<std::string>{"Temp/a_1.meta", "Temp/deep/b_2.meta"}));
  // The question mark stands for the single character 1 here, and the star matches both
  // extensions.
  EXPECT_EQ(FileUtility::EnumerateFiles("Temp", "a_?.*"), (std::vector<std::string>{"Temp/a_1.meta", "Temp/a_1.mp4"}));
  EXPECT_TRUE(FileUtility::EnumerateFiles("Missing", "*").empty());
}

TEST_F(FileUtilityTest, PackagedFilesAreReadFromTheirOwnFolder) {
  WriteFile(packaged / "logo.png", "picture");
  EXPECT_TRUE(FileUtility::Exists("logo.png", TargetDirectory::StreamingAssets));
  // Without a target the lookup goes to the persistent data folder, where this file does not
  // exist.
  EXPECT_FALSE(FileUtility::Exists("logo.png"));
  EXPECT_EQ(FileUtility::ReadAllText("logo.png", TargetDirectory::StreamingAssets), "picture");
  EXPECT_EQ(FileUtility::FullPath("logo.png", TargetDirectory::StreamingAssets), packaged / "logo.png");
}

// Sets both of a file's times, as a file written and last read that long ago has them.
void Age(const fs::path& file, std::chrono::hours age) {
  const auto then = std::chrono::system_clock::now() - age;
  // The system clock counts from the Unix epoch, as utimensat expects. Whole seconds are enough
  // here, since the tests compare ages in hours or minutes.
  const auto since = std::chrono::duration_cast<std::chrono::seconds>(then.time_since_epoch()).count();
  // utimensat takes the access time first and the modification time second. Both are set because
  // the reported last access is the later of the two, so one recent time would hide the old one.
  const timespec times[2] = {{static_cast<time_t>(since), 0}, {static_cast<time_t>(since), 0}};
  // A fatal assertion in a helper only leaves the helper; the calling test records the failure and
  // carries on.
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

TEST_F(FileUtilityTest, LastAccessIsTheLaterOfAccessAndModification) {
  WriteFile(data / "f.bin", "x");
  Age(data / "f.bin", 24h * 8);
  const auto aged = FileUtility::GetLastAccessTimeUtc("f.bin");
  ASSERT_TRUE(aged);
  // Eight days are 192 hours. The tolerance of one hour absorbs the dropped fraction of a second
  // and the time the test itself takes.
  EXPECT_NEAR(std::chrono::duration_cast<std::chrono::hours>(std::chrono::system_clock::now() - *aged).count(), 24 * 8,
              1);

  // An access set explicitly is kept even where the kernel itself would not update it.
  const auto yesterday = std::chrono::system_clock::now() - 24h;
  // Yesterday is later than the modification time of eight days ago, so the later-of-both rule
  // must now return the access time.
  ASSERT_TRUE(FileUtility::SetLastAccessTimeUtc("f.bin", yesterday).ok);
  const auto accessed = FileUtility::GetLastAccessTimeUtc("f.bin");
  ASSERT_TRUE(accessed);
  // The margin of a second leaves room for a file system that stores times more coarsely than the
  // clock.
  EXPECT_LT(std::chrono::abs(*accessed - yesterday), 1s);
  EXPECT_EQ(FileUtility::GetLastAccessTimeUtc("missing.bin"), std::nullopt);
}

TEST_F(FileUtilityTest, RecordingAnAccessMakesAnOldFileRecentAndKeepsItsContent) {
  WriteFile(data / "f.bin", "x");
  Age(data / "f.bin", 24h * 8);
  // Taken after ageing and before the access is recorded, so a changed modification time would
  // show up below.
  const auto modified = fs::last_write_time(data / "f.bin");
  ASSERT_TRUE(FileUtility::RecordAccess("f.bin").ok);
  const auto accessed = FileUtility::GetLastAccessTimeUtc("f.bin");
  ASSERT_TRUE(accessed);
  EXPECT_LT(std::chrono::system_clock::now() - *accessed, 1min);
  EXPECT_EQ(fs::last_write_time(data / "f.bin"), modified) << "only the access time moves";
  EXPECT_EQ(ReadFile(data / "f.bin"), "x");
  // Recording an access needs an existing file and reports failure for a missing one.
  EXPECT_FALSE(FileUtility::RecordAccess("missing.bin").ok);
}

TEST_F(FileUtilityTest, CreatingAFileRefusesOneThatExists) {
  // The staging folder does not exist yet, so CreateFile has to make it, as WriteAllText does for
  // its parents.
  ASSERT_TRUE(FileUtility::CreateFile("staging/a.download", "first").ok);
  // Unlike WriteAllText, which replaces the content, a second CreateFile on the same path fails
  // and leaves the first content as it was.
  const auto again = FileUtility::CreateFile("staging/a.download", "second");
  EXPECT_FALSE(again.ok);
  EXPECT_NE(again.error.find("cannot create"), std::string::npos) << again.error;
  EXPECT_EQ(FileUtility::ReadAllText("staging/a.download"), "first");
}

}  // namespace
