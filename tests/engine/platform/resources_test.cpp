/*
 * Tests of the lookup that turns a resource path without an extension into a packaged file. The
 * fixture points Application at a temp folder, and the tests write small files below
 * packaged/resources before they load them as text or bytes. They cover the ranking when several
 * files share a name, the refusal of paths that leave the folder, and the quiet answer for missing
 * names. Application settings are shared by the process, so they are reset after each test.
 */
#include "engine/platform/resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/application.h"
#include "tests/engine/platform/scoped_temp_dir.h"
#include "tests/support/log_capture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using platform_test::ScopedTempDir;

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::Configure({.persistentDataPath = dir / "data", .packagedFilesPath = dir / "packaged"});
  }
  // Later tests in the same process read the real packaged files (fonts, config).
  void TearDown() override { Application::Configure({}); }

  // Takes a path below packaged/resources, extension included, and creates the folders in between.
  void Write(const std::string& relative, const std::string& bytes) {
    const fs::path file = fs::path(dir / "packaged/resources") / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }

  ScopedTempDir dir;
};

TEST_F(ResourcesTest, LoadsTextAndBytesByPathWithoutExtension) {
  Write("Android/AndroidConfiguration.txt", "\xEF\xBB\xBF{\"store\":\"play\"}");
  // The length is given because the first byte is NUL; without it the string would be empty.
  const std::string binary("\x00\x01\xFF\x80png", 7);
  Write("Icons/logo.png", binary);

  EXPECT_EQ(Resources::LoadText("Android/AndroidConfiguration"), "{\"store\":\"play\"}");
  const auto raw = Resources::LoadBytes("Android/AndroidConfiguration");
  ASSERT_TRUE(raw.has_value());
  // 3 bytes of mark and 16 of JSON make 19.
  EXPECT_EQ(raw->size(), 19u);  // the byte order mark is only dropped from text

  const auto bytes = Resources::LoadBytes("Icons/logo");
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(*bytes, std::vector<std::uint8_t>(binary.begin(), binary.end()));
  EXPECT_EQ(Resources::ResolvePath("Icons/logo"), fs::path(dir / "packaged/resources/Icons/logo.png"));
  EXPECT_TRUE(Resources::Exists("Icons/logo"));
}

// Each file holds its own name, so the loaded text tells which one was picked. Known extensions go
// before unknown ones, and two unknown ones fall back to the name, so x.a beats x.b. The PNG case
// shows that letter case in the extension is ignored. In the last case "xx" and "x.y" are
// different names, so x.json wins although .txt ranks higher.
TEST_F(ResourcesTest, SeveralMatchingFilesAreRankedByExtensionThenName) {
  struct Case {
    std::vector<std::string> files;
    std::string expected;
  };
  const Case cases[] = {
      {{"x.png", "x.txt", "x.json"}, "x.txt"},
      {{"x.jpg", "x.json", "x.bytes"}, "x.json"},
      {{"x.bytes", "x.plist", "x.xml"}, "x.xml"},
      {{"x.mp4", "x.otf", "x.ttf"}, "x.ttf"},
      {{"x.zip", "x.mp4"}, "x.mp4"},
      {{"x.b", "x.a"}, "x.a"},
      {{"x.PNG", "x.jpeg"}, "x.PNG"},
      {{"xx.txt", "x.y.txt", "x.json"}, "x.json"},
  };
  int folder = 0;
  for (const auto& c : cases) {
    const std::string base = "case" + std::to_string(folder++);
    for (const auto& name : c.files) Write(base + "/" + name, name);
    fs::create_directories(dir / ("packaged/resources/" + base + "/x"));  // a folder never matches
    EXPECT_EQ(Resources::LoadText(base + "/x"), c.expected) << base;
  }
}

// The files outside really exist, so an empty answer comes from the refusal and not from a failed
// search. "../resources/inside" ends up back in the folder and is refused all the same.
TEST_F(ResourcesTest, PathsLeavingTheFolderAreRefusedWithAWarning) {
  Write("inside.txt", "inside");
  std::ofstream(dir / "packaged/secret.txt") << "outside";
  std::ofstream(dir / "secret.txt") << "outside";
  for (const std::string& path : {std::string("../secret"), std::string("a/../../secret"),
                                  std::string("../resources/inside"), dir / "secret"}) {
    testsupport::LogCapture log;
    EXPECT_EQ(Resources::LoadText(path), std::nullopt) << path;
    EXPECT_EQ(Resources::LoadBytes(path), std::nullopt) << path;
    EXPECT_FALSE(Resources::Exists(path)) << path;
    // One warning for each of the three calls; the capture is made anew for each path, so counts
    // don't add up.
    EXPECT_EQ(log.Messages(LogType::Warning).size(), 3u) << path;
  }
  EXPECT_EQ(Resources::LoadText("inside"), "inside");
}

// Absence is a normal answer here: unlike a refused path, it must not log anything.
TEST_F(ResourcesTest, MissingResourcesAnswerNothingQuietly) {
  Write("Android/Other.txt", "other");
  testsupport::LogCapture log;
  EXPECT_EQ(Resources::LoadText("Android/AndroidConfiguration"), std::nullopt);
  EXPECT_EQ(Resources::LoadBytes("NoSuchFolder/File"), std::nullopt);
  EXPECT_EQ(Resources::ResolvePath("Android/Other.txt"), std::nullopt);  // names carry no extension
  EXPECT_FALSE(Resources::Exists("Android"));
  EXPECT_TRUE(log.entries().empty());
}

}  // namespace
}  // namespace engine
