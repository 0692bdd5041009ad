/*
 * Builds the surroundings for the assets service tests and removes them afterwards: three folders
 * beside the data folder, the HTTP system in the frame loop, and process-wide paths pointed at
 * those folders. Tests configure first and then call Start, after which FramesUntil drives the
 * transfers. The remaining helpers prepare file contents and list what the service left on disk.
 */
#include "tests/framework/assets/assets_service_fixture.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "engine/platform/archive/asset_archive.h"
#include "engine/platform/archive/asset_archive_writer.h"
#include "engine/render/image_codec.h"
#include "framework/core/config_store.h"
#include "framework/core/platform_application.h"

namespace assets_test {

AssetsServiceFixture::AssetsServiceFixture() {
  world.loop().AddSystem(&http);
  // These folders lie beside the data folder and not in it, so their files never show up in
  // CachedFiles.
  packaged = world.dataDirectory().string() + "-packaged";
  configRoot = world.dataDirectory().string() + "-config";
  scratch = world.dataDirectory().string() + "-scratch";
  for (const fs::path& folder : {packaged, configRoot, scratch}) fs::create_directories(folder);
  Velmora::Platform::Application::CacheRuntimeValues();
  Velmora::Platform::Application::SetStreamingAssetsPath(packaged.string());
  Velmora::Config::ConfigStore::SetRoot(configRoot);
}

AssetsServiceFixture::~AssetsServiceFixture() {
  // The service goes first, while the loop, the HTTP system and the folders still exist. Loaded
  // archives and the configuration root are process-wide and would otherwise carry over into the
  // next test.
  service.reset();
  engine::AssetArchive::UnloadAll();
  Velmora::Config::ConfigStore::UseDefaultRoot();
  // With an error_code, a folder that cannot be removed does not throw out of the destructor.
  std::error_code ignored;
  for (const fs::path& folder : {packaged, configRoot, scratch}) fs::remove_all(folder, ignored);
}

void AssetsServiceFixture::Configure(const nlohmann::json& node) {
  WriteFile(configRoot / "CoreAssets.json", node.dump(2));
  // Makes the next read come from the new file; a test that configures twice would otherwise get
  // the earlier node.
  Velmora::Config::ConfigStore::ClearCache();
}

void AssetsServiceFixture::ConfigureResources(const nlohmann::json& resources) {
  Configure({{"timeout", 10000}, {"serverConfig", {{"url", server.url("/assets/")}}}, {"resources", resources}});
}

void AssetsServiceFixture::Start() { service->Initialize(); }

bool AssetsServiceFixture::FramesUntil(const std::function<bool()>& done) {
  // Gives up after 20000 frames, at least 20 seconds given the sleep. The condition is tested
  // before the first frame and once more at the end, so it should have no side effects.
  for (int frame = 0; frame < 20000 && !done(); ++frame) {
    world.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

std::vector<std::string> AssetsServiceFixture::CachedFiles() const {
  std::vector<std::string> files;
  for (const char* folder : {"AssetBundles", "Temp"}) {
    const fs::path root = world.dataDirectory() / folder;
    // A missing folder counts as empty; iterating over it would throw.
    if (!fs::exists(root)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), world.dataDirectory()).generic_string());
    }
  }
  // Directory order is unspecified, so sorting is what lets tests compare against a fixed list.
  std::sort(files.begin(), files.end());
  return files;
}

void AssetsServiceFixture::Age(const fs::path& file, std::chrono::hours age) {
  const auto then = std::chrono::system_clock::now() - age;
  const auto since = std::chrono::duration_cast<std::chrono::seconds>(then.time_since_epoch()).count();
  const timespec times[2] = {{static_cast<time_t>(since), 0}, {static_cast<time_t>(since), 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0) << file;
}

std::string AssetsServiceFixture::Png(int width, int height) {
  engine::Texture2D texture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) texture.SetPixel32(x, y, engine::Color32(255, 0, 0, 255));
  }
  const std::vector<std::uint8_t> bytes = engine::ImageConversion::EncodeToPNG(texture);
  return std::string(bytes.begin(), bytes.end());
}

std::string AssetsServiceFixture::Archive(const std::string& name,
                                          const std::vector<std::pair<std::string, std::string>>& files) const {
  const fs::path folder = scratch / ("archive-" + name);
  // Clears files from an earlier archive of the same name, which would otherwise be packed again.
  // The result is the archive's bytes, not its path, so it can serve as a response body or a
  // packaged file.
  fs::remove_all(folder);
  for (const auto& [path, content] : files) WriteFile(folder / path, content);
  const fs::path output = scratch / (name + ".zip");
  const auto built = engine::AssetArchiveWriter::BuildFromFolder(folder, output, name);
  EXPECT_TRUE(built.ok) << built.error;
  return ReadFile(output);
}

}  // namespace assets_test
