/*
 * Checks a process-wide cache of the engine's paths and batch flag. One call copies the engine's
 * values in, setters overwrite single entries, and the getters are read from another thread.
 * Because the cache outlives a test, a test that changes it has to fill it again.
 */
#include "framework/core/platform_application.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/platform/application.h"

namespace {

using Velmora::Platform::Application;

TEST(PlatformApplicationTest, CacheRuntimeValuesCopiesTheEnginesPathsAndBatchMode) {
  // Wrong values go in first, so a copy that did nothing would be noticed. Negating the flag makes
  // it wrong in either run mode.
  Application::SetDataPath("stale");
  Application::SetIsBatchMode(!engine::Application::isBatchMode());
  Application::CacheRuntimeValues();

  // Read from a worker, which is what the cache is for.
  std::string data, persistent, cache, streaming;
  bool batch = false;
  // The join ends the worker before the comparisons, so the locals are not read while being
  // written.
  std::thread([&] {
    data = Application::DataPath();
    persistent = Application::PersistentDataPath();
    cache = Application::TemporaryCachePath();
    streaming = Application::StreamingAssetsPath();
    batch = Application::IsBatchMode();
  }).join();
  EXPECT_EQ(data, engine::Application::dataPath());
  EXPECT_EQ(persistent, engine::Application::persistentDataPath());
  EXPECT_EQ(cache, engine::Application::temporaryCachePath());
  EXPECT_EQ(streaming, engine::Application::streamingAssetsPath());
  EXPECT_EQ(batch, engine::Application::isBatchMode());
}

TEST(PlatformApplicationTest, SettersReplaceOneValueEach) {
  Application::CacheRuntimeValues();
  const std::string persistent = Application::PersistentDataPath();
  Application::SetTemporaryCachePath("/tmp/velmora-cache");
  EXPECT_EQ(Application::TemporaryCachePath(), "/tmp/velmora-cache");
  EXPECT_EQ(Application::PersistentDataPath(), persistent);
  static_assert(Application::ApplicationIsPlaying && !Application::IsDevelopmentBuild);
  // Puts the engine's values back; the temporary path would otherwise remain for later tests in
  // this process.
  Application::CacheRuntimeValues();
}

}  // namespace
