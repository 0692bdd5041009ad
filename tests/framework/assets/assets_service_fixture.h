#pragma once
// The assets service against a local HTTP server: a frame loop with the HTTP system, a fresh
// persistent data folder, a packaged-files folder and a configuration folder of its own.
// Transfers take wall time, so waiting sleeps a little between frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/http/http_system.h"
#include "framework/assets/assets_service.h"
#include "tests/support/local_http_server.h"
#include "tests/support/test_files.h"
#include "tests/support/test_world.h"

namespace assets_test {

namespace fs = std::filesystem;

class AssetsServiceFixture : public ::testing::Test {
 protected:
  AssetsServiceFixture();
  ~AssetsServiceFixture() override;

  // Writes the "CoreAssets" node; the service reads it when it starts.
  void Configure(const nlohmann::json& node);
  // A node whose server is the local one, with these resources.
  void ConfigureResources(const nlohmann::json& resources);
  void Start();
  bool FramesUntil(const std::function<bool()>& done);

  fs::path Data(const std::string& relative) const { return world.dataDirectory() / relative; }
  fs::path Packaged(const std::string& relative) const { return packaged / relative; }
  // Regular files under AssetBundles and Temp, relative to the data folder, sorted.
  std::vector<std::string> CachedFiles() const;
  // Both of the file's times moved that far into the past.
  static void Age(const fs::path& file, std::chrono::hours age);

  static std::string ReadFile(const fs::path& path) { return testsupport::ReadFile(path); }
  static void WriteFile(const fs::path& path, const std::string& content) { testsupport::WriteFile(path, content); }
  // A small PNG of that size.
  static std::string Png(int width, int height);
  // An asset archive (zip) named `name` holding the given files.
  std::string Archive(const std::string& name, const std::vector<std::pair<std::string, std::string>>& files) const;

  int Count(engine::LogType type, const std::string& message) { return world.log().Count(type, message); }

  // Declared first so it outlives the client's kept-alive connections.
  testsupport::LocalHttpServer server;
  testsupport::TestWorld world{{.dataDirectory = true}};
  engine::HttpSystem http;
  fs::path packaged;
  fs::path configRoot;
  fs::path scratch;
  std::unique_ptr<Velmora::Assets::AssetsService> service = std::make_unique<Velmora::Assets::AssetsService>();
};

}  // namespace assets_test
