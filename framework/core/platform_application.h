#pragma once
// The application's paths and batch mode as read once from the engine, so that worker
// threads can use them without touching the engine. Every getter and setter may be called
// from any thread.
#include <string>

namespace Velmora::Platform {

// A base directory among the cached application paths. The numbers are stored in
// configuration data; do not renumber.
enum class TargetDirectory { Global = 0, DataPath = 1, PersistentDataPath = 2, Cache = 3, StreamingAssets = 4 };

class Application {
 public:
  static constexpr bool ApplicationIsPlaying = true;
  static constexpr bool IsDevelopmentBuild = false;

  // Main thread, once the engine's paths are configured: reads the four paths and batch mode.
  static void CacheRuntimeValues();

  static bool IsBatchMode();
  static void SetIsBatchMode(bool value);
  static std::string DataPath();
  static void SetDataPath(std::string value);
  static std::string PersistentDataPath();
  static void SetPersistentDataPath(std::string value);
  static std::string TemporaryCachePath();
  static void SetTemporaryCachePath(std::string value);
  static std::string StreamingAssetsPath();
  static void SetStreamingAssetsPath(std::string value);
};

}  // namespace Velmora::Platform
