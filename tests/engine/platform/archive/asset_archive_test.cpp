/*
 * Runs asset archives from file to lookup: a test packs a folder or writes a zip into its own
 * directory, loads it, and queries the archive that the load hands over. While a test world
 * exists, an asynchronous load can spread over frames, so tests step the world until the load is
 * done before they read its archive or error. Loaded archives are registered by name for the whole
 * process, so the fixture unloads them after each test. Broken files take the same path and must
 * leave a reason, a logged error and an empty registry.
 */
#include "engine/platform/archive/asset_archive.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/archive/asset_archive_load.h"
#include "engine/platform/archive/asset_archive_writer.h"
#include "tests/engine/platform/archive/archive_test_files.h"
#include "tests/support/test_world.h"

namespace {

using engine::AssetArchive;
using engine::AssetArchiveLoad;
using engine::AssetArchiveLoadOptions;
using engine::AssetKind;
using namespace archive_test;

// The destructor body runs before the members are destroyed, so archives are unloaded while the
// world still exists.
class AssetArchiveTest : public ::testing::Test {
 protected:
  AssetArchiveTest() {
    // The counter keeps tests of one process apart and the process id keeps parallel runs apart:
    // the third fixture in process 812 gets a name ending in 812-2.
    static std::atomic<int> counter{0};
    dir =
        fs::temp_directory_path() / ("marudo-archive-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids are reused, so a directory left behind by a crashed run can have the same name;
    // stale files would mix into this test.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~AssetArchiveTest() override {
    // The registry outlives the fixture. An archive left in it would block its name and break
    // tests that expect an empty list.
    AssetArchive::UnloadAll();
    // With an error code, remove_all reports filesystem errors instead of throwing, and a throw
    // out of a destructor would end the process.
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }

  // Runs frames until the load ends; the progress it showed at each frame, in order.
  std::vector<float> FramesUntilDone(AssetArchiveLoad& load) {
    std::vector<float> seen;
    // The cap turns a load that never ends into a failed expectation instead of a hang. A load
    // that is already done gives an empty list.
    for (int frame = 0; frame < 1000 && !load.isDone(); ++frame) {
      world.Frame();
      seen.push_back(load.progress());
    }
    // ASSERT works only in functions returning void, so a stuck load is recorded here and the
    // caller carries on.
    EXPECT_TRUE(load.isDone()) << load.file();
    return seen;
  }

  fs::path dir;
  // Its frames drive the loads; with no world, a load must finish inside the call that starts it.
  testsupport::TestWorld world;
};

TEST_F(AssetArchiveTest, AFolderBuiltIntoAnArchiveLoadsOverFramesWithRisingProgress) {
  WriteFile(dir / "menu/ui/logo.png", std::string(300 * 1024, 'p'));
  // The first three bytes are the UTF-8 byte order mark, which LoadAssetText must drop. The escape
  // ends at BF because H is not a hex digit.
  WriteFile(dir / "menu/texts/intro.txt", "\xEF\xBB\xBFHello");
  WriteFile(dir / "menu/data/stage.json", "{\"stage\": 1}");
  WriteFile(dir / "menu/video/clip.mp4", std::string(300 * 1024, 'v'));
  const auto built = engine::AssetArchiveWriter::BuildFromFolder(dir / "menu", dir / "out/menu.zip");
  ASSERT_TRUE(built.ok) << built.error;
  // The files were written in another order, so this also checks that names come out sorted,
  // relative to the folder and with forward slashes.
  EXPECT_EQ(built.assetNames,
            (std::vector<std::string>{"data/stage.json", "texts/intro.txt", "ui/logo.png", "video/clip.mp4"}));

  AssetArchiveLoadOptions options;
  // The two 300 KiB assets make 600 KiB, and 600 / 256 is about 2.3, which is where the three
  // frames expected below come from.
  options.bytesPerFrame = 256 * 1024;
  const auto load = AssetArchive::LoadFromFileAsync(dir / "out/menu.zip", options);
  EXPECT_FALSE(load->isDone());
  const std::vector<float> progress = FramesUntilDone(*load);
  // Fatal because front() and back() below are undefined on an empty vector.
  ASSERT_GE(progress.size(), 3u) << "two big assets over a 256 KiB budget take several frames";
  for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
  EXPECT_GT(progress.front(), 0.0f);
  EXPECT_LT(progress.front(), 1.0f);
  EXPECT_EQ(progress.back(), 1.0f);

  const auto archive = load->archive();
  ASSERT_NE(archive, nullptr) << load->error();
  // The folder and the output file are both called menu, so this holds whichever of them supplies
  // the name.
  EXPECT_EQ(archive->name(), "menu");
  EXPECT_EQ(AssetArchive::FindLoaded("menu"), archive);
  EXPECT_EQ(archive->GetAllAssetNames(), built.assetNames);
  EXPECT_EQ(archive->LoadAssetText("texts/intro.txt"), "Hello");
  EXPECT_EQ(archive->LoadAssetBytes("ui/logo.png")->size(), 300u * 1024);
  // Lookup ignores case and accepts a path without its extension, but the asset reports its name
  // as packed.
  EXPECT_EQ(archive->Find("UI/Logo")->name, "ui/logo.png");
  EXPECT_EQ(archive->Find("data/stage")->kind, AssetKind::Json);
  EXPECT_EQ(archive->Find("video/clip.mp4")->kind, AssetKind::Video);
  EXPECT_EQ(archive->Find("ui/logo.png")->kind, AssetKind::Picture);
  EXPECT_EQ(archive->Find("texts/intro")->kind, AssetKind::Text);
  EXPECT_FALSE(archive->Contains("archive.json")) << "the manifest describes the archive; it is not an asset";
  EXPECT_FALSE(archive->Contains("ui/missing.png"));
}

TEST_F(AssetArchiveTest, AnArchiveFromAnyZipToolIsNamedAfterItsFileAndUnloadForgetsIt) {
  // An entry ending in a slash is how zip files record a directory, so it must not show up as an
  // asset.
  WriteZip(dir / "Shop.zip", {{"Icons/", ""}, {"Icons/Coin.PNG", "coin"}, {"readme.txt", "text"}});
  const auto archive = AssetArchive::LoadFromFile(dir / "Shop.zip");
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(archive->name(), "Shop");
  EXPECT_EQ(archive->GetAllAssetNames(), (std::vector<std::string>{"Icons/Coin.PNG", "readme.txt"}));
  EXPECT_EQ(archive->LoadAssetText("icons/coin"), "coin");
  EXPECT_EQ(AssetArchive::GetAllLoaded(), std::vector<std::shared_ptr<AssetArchive>>{archive});

  // The test still holds a shared pointer, so the object lives on and must answer as an emptied
  // archive.
  archive->Unload();
  EXPECT_FALSE(archive->isLoaded());
  EXPECT_EQ(AssetArchive::FindLoaded("Shop"), nullptr);
  EXPECT_FALSE(archive->Contains("readme.txt"));
  EXPECT_EQ(archive->byteSize(), 0u);
  EXPECT_NE(AssetArchive::LoadFromFile(dir / "Shop.zip"), nullptr) << "an unloaded archive loads again";
}

TEST_F(AssetArchiveTest, TheManifestNameWinsAndASecondArchiveOfThatNameIsRefused) {
  // The file names differ, so the clash can come only from the manifests. The second one gives no
  // format and still gets as far as the name check.
  WriteZip(dir / "a.zip", {{"archive.json", "{\"format\": 1, \"name\": \"common\"}"}, {"x.txt", "a"}});
  WriteZip(dir / "b.zip", {{"archive.json", "{\"name\": \"common\"}"}, {"x.txt", "b"}});
  const auto first = AssetArchive::LoadFromFile(dir / "a.zip");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name(), "common");

  testsupport::LogCapture log;
  const auto load = AssetArchive::LoadFromFileAsync(dir / "b.zip");
  FramesUntilDone(*load);
  EXPECT_EQ(load->archive(), nullptr);
  EXPECT_NE(load->error().find("an archive named \"common\" is already loaded"), std::string::npos) << load->error();
  EXPECT_TRUE(log.Contains(engine::LogType::Error, load->error()));
  EXPECT_EQ(AssetArchive::FindLoaded("common"), first);
}

TEST_F(AssetArchiveTest, TwoLoadsOfOneNameRunningTogetherGiveOneArchive) {
  WriteZip(dir / "one/pack.zip", {{"x.txt", "first"}});
  WriteZip(dir / "two/pack.zip", {{"x.txt", "second"}});
  // Both archives are named pack after their files, and no frame has run when the second load
  // starts, so checking the name only at the start would not be enough.
  const auto a = AssetArchive::LoadFromFileAsync(dir / "one/pack.zip");
  const auto b = AssetArchive::LoadFromFileAsync(dir / "two/pack.zip");
  // World frames drive both loads, so the second may already be done when its own wait begins.
  FramesUntilDone(*a);
  FramesUntilDone(*b);
  ASSERT_NE(a->archive(), nullptr);
  EXPECT_EQ(b->archive(), nullptr);
  EXPECT_EQ(AssetArchive::GetAllLoaded().size(), 1u);
}

// A row holds the test's name suffix, an action that leaves a bad file at the given path, and a
// part of the error it must cause.
struct BrokenArchive {
  const char* name;
  std::function<void(const fs::path&)> make;
  const char* mentions;
};

// AssetArchiveTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BrokenArchiveTest : public AssetArchiveTest, public ::testing::WithParamInterface<BrokenArchive> {};

TEST_P(BrokenArchiveTest, FailsWithAReasonAndKeepsNothing) {
  const fs::path file = dir / "broken.zip";
  GetParam().make(file);
  testsupport::LogCapture log;
  const auto load = AssetArchive::LoadFromFileAsync(file);
  FramesUntilDone(*load);
  EXPECT_EQ(load->archive(), nullptr);
  // A failed load still counts as finished, so a progress bar waiting for 1.0 does not hang.
  EXPECT_EQ(load->progress(), 1.0f);
  EXPECT_NE(load->error().find(GetParam().mentions), std::string::npos) << load->error();
  EXPECT_TRUE(log.Contains(engine::LogType::Error, load->error()));
  EXPECT_TRUE(AssetArchive::GetAllLoaded().empty());
}

// Leaves the intact zip at the path as well; the rows that use this then overwrite it with their
// damaged bytes.
std::string StoredZipBytes(const fs::path& file, const std::vector<ZipEntry>& entries) {
  WriteZip(file, entries, true);
  return ReadFile(file);
}

// The Missing row writes nothing, so the path does not exist. Row names become test names, so they
// must be unique and stay within the characters GoogleTest allows.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenArchiveTest,
    ::testing::Values(BrokenArchive{"Missing", [](const fs::path&) {}, "is not a readable zip file"},
                      BrokenArchive{"Empty", [](const fs::path& f) { WriteFile(f, ""); }, "is not a readable zip file"},
                      BrokenArchive{"NotAZip", [](const fs::path& f) { WriteFile(f, std::string(4096, 'z')); },
                                    "is not a readable zip file"},
                      BrokenArchive{"Truncated",
                                    [](const fs::path& f) {
                                      const std::string bytes = StoredZipBytes(f, {{"a.txt", std::string(5000, 'a')}});
                                      // A zip keeps its entry list at the end. The file is a
                                      // little over 5000 bytes, so half of it stops inside the
                                      // entry's data and the list is gone.
                                      WriteFile(f, bytes.substr(0, bytes.size() / 2));
                                    },
                                    "is not a readable zip file"},
                      BrokenArchive{"DamagedEntry",
                                    [](const fs::path& f) {
                                      std::string bytes = StoredZipBytes(f, {{"a.txt", std::string(5000, 'a')}});
                                      // The name a.txt has a single a, so the first match is the
                                      // content, and 100 bytes on is still within its 5000. The
                                      // length stays the same, so only the checksum can reveal the
                                      // change.
                                      bytes[bytes.find("aaaa") + 100] = 'b';
                                      WriteFile(f, bytes);
                                    },
                                    "is corrupt"},
                      BrokenArchive{"NewerFormat",
                                    [](const fs::path& f) {
                                      WriteZip(f, {{"archive.json", "{\"format\": 2}"}, {"a.txt", "a"}});
                                    },
                                    "has format 2"},
                      BrokenArchive{"ManifestNotAnObject",
                                    [](const fs::path& f) {
                                      // This is valid JSON, so it passes the parser and has to be
                                      // caught by a check of its type.
                                      WriteZip(f, {{"archive.json", "[1]"}, {"a.txt", "a"}});
                                    },
                                    "is not a JSON object"}),
    [](const ::testing::TestParamInfo<BrokenArchive>& info) { return std::string(info.param.name); });

TEST_F(AssetArchiveTest, AnArchiveBiggerThanTheLimitIsRefusedBeforeAnythingIsRead) {
  WriteZip(dir / "big.zip", {{"a.bin", std::string(4096, 'a')}, {"b.bin", std::string(4096, 'b')}});
  AssetArchiveLoadOptions options;
  // Each entry's 4096 bytes would fit; together they are 8192. The repeated letters deflate to
  // very little, so the limit has to count unpacked sizes, not the size of the file.
  options.maxTotalBytes = 6000;
  const auto load = AssetArchive::LoadFromFileAsync(dir / "big.zip", options);
  EXPECT_TRUE(load->isDone()) << "the declared sizes are known from the entry list";
  EXPECT_EQ(load->archive(), nullptr);
  EXPECT_NE(load->error().find("exceed 6000 bytes"), std::string::npos) << load->error();
}

TEST_F(AssetArchiveTest, AbortingALoadFreesWhatItReadAndRegistersNothing) {
  WriteZip(dir / "slow.zip", {{"a.bin", std::string(200 * 1024, 'a')}, {"b.bin", std::string(200 * 1024, 'b')}});
  AssetArchiveLoadOptions options;
  // The 400 KiB need at least four frames at this budget, so the load is still under way after the
  // single frame below.
  options.bytesPerFrame = 100 * 1024;
  const auto load = AssetArchive::LoadFromFileAsync(dir / "slow.zip", options);
  int callbacks = 0;
  load->OnCompleted([&](const AssetArchiveLoad& done) {
    ++callbacks;
    EXPECT_EQ(done.archive(), nullptr);
  });
  world.Frame();
  ASSERT_FALSE(load->isDone());
  EXPECT_GT(load->progress(), 0.0f);

  load->Abort();
  // No frame runs between Abort and this check, so the callback has to be called from within
  // Abort.
  EXPECT_EQ(callbacks, 1);
  EXPECT_TRUE(load->isDone());
  EXPECT_NE(load->error().find("was aborted"), std::string::npos);
  // More frames would show an aborted load that is still being driven, through a second callback
  // or a registered archive.
  world.Frames(3);
  EXPECT_EQ(callbacks, 1);
  EXPECT_TRUE(AssetArchive::GetAllLoaded().empty());
}

// Uses no fixture on purpose: without a world no frame would ever come to finish the load. The
// test therefore does its own cleanup.
TEST(AssetArchiveWithoutLoopTest, LoadsToTheEndInTheCall) {
  const fs::path file = fs::temp_directory_path() / ("marudo-archive-noloop-" + std::to_string(::getpid()) + ".zip");
  WriteZip(file, {{"a.txt", "a"}});
  const auto load = AssetArchive::LoadFromFileAsync(file);
  EXPECT_TRUE(load->isDone());
  ASSERT_NE(load->archive(), nullptr);
  AssetArchive::UnloadAll();
  fs::remove(file);
}

TEST_F(AssetArchiveTest, TheBuilderIsReproducibleAndLeavesOutLinksAndItsOwnOutput) {
  WriteFile(dir / "src/a.txt", "a");
  WriteFile(dir / "outside/secret.txt", "secret");
  fs::create_symlink(dir / "outside/secret.txt", dir / "src/link.txt");
  // The link is reported as skipped under its own name, with nothing from behind it, so the
  // builder must not walk into it.
  fs::create_directory_symlink(dir / "outside", dir / "src/linked");
  // The source's own manifest is neither packed as an asset nor listed as skipped, and its name
  // loses to the one passed to the builder.
  WriteFile(dir / "src/archive.json", "{\"name\": \"ignored\"}");

  // The output lies inside the source folder, so the second build finds the first one's zip among
  // its input.
  const auto first = engine::AssetArchiveWriter::BuildFromFolder(dir / "src", dir / "src/pack.zip", "pack");
  ASSERT_TRUE(first.ok) << first.error;
  EXPECT_EQ(first.assetNames, std::vector<std::string>{"a.txt"});
  EXPECT_EQ(first.skipped, (std::vector<std::string>{"link.txt", "linked"}));
  const std::string bytes = ReadFile(dir / "src/pack.zip");
  const auto second = engine::AssetArchiveWriter::BuildFromFolder(dir / "src", dir / "src/pack.zip", "pack");
  ASSERT_TRUE(second.ok) << second.error;
  EXPECT_EQ(second.assetNames, std::vector<std::string>{"a.txt"}) << "the previous output is not packed into itself";
  // Equal bytes mean that nothing which changes between builds, such as the clock, may enter the
  // file.
  EXPECT_EQ(ReadFile(dir / "src/pack.zip"), bytes);

  const auto archive = AssetArchive::LoadFromFile(dir / "src/pack.zip");
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(archive->name(), "pack");
}

TEST_F(AssetArchiveTest, TheBuilderRefusesAMissingFolderAndKeepsAnOldOutput) {
  WriteFile(dir / "out.zip", "old");
  const auto result = engine::AssetArchiveWriter::BuildFromFolder(dir / "nothing", dir / "out.zip");
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("is not a folder"), std::string::npos) << result.error;
  // A failed build must leave the previous output untouched, so the folder has to be checked
  // before the output is replaced.
  EXPECT_EQ(ReadFile(dir / "out.zip"), "old");
}

}  // namespace
