/*
 * Keeps one process-wide set of values behind a mutex. CacheRuntimeValues fills the whole set from
 * the engine, and the getters and setters reach single fields through Read and Write, which take a
 * pointer to member. Before the first fill, the paths are empty and batch mode is false.
 */
#include "framework/core/platform_application.h"

#include <mutex>

#include "engine/platform/application.h"

namespace Velmora::Platform {
namespace {

struct RuntimeValues {
  bool isBatchMode = false;
  std::string dataPath;
  std::string persistentDataPath;
  std::string temporaryCachePath;
  std::string streamingAssetsPath;
};

std::mutex g_mutex;

RuntimeValues& Values() {
  static RuntimeValues values;
  return values;
}

// The auto return type gives a copy, made while the lock is still held; a reference would let the
// caller read the string unguarded.
template <class Member>
auto Read(Member member) {
  std::lock_guard lock(g_mutex);
  return Values().*member;
}

template <class Member, class Value>
void Write(Member member, Value value) {
  std::lock_guard lock(g_mutex);
  Values().*member = std::move(value);
}

}  // namespace

void Application::CacheRuntimeValues() {
  // The engine is queried into a local first, so the lock is held only for the final move and no
  // reader sees a half-filled set. Two separate getter calls can still fall on either side of a
  // refresh.
  RuntimeValues read;
  read.isBatchMode = engine::Application::isBatchMode();
  read.dataPath = engine::Application::dataPath();
  read.persistentDataPath = engine::Application::persistentDataPath();
  read.temporaryCachePath = engine::Application::temporaryCachePath();
  read.streamingAssetsPath = engine::Application::streamingAssetsPath();
  std::lock_guard lock(g_mutex);
  Values() = std::move(read);
}

bool Application::IsBatchMode() { return Read(&RuntimeValues::isBatchMode); }
// A value set by hand lasts until the next CacheRuntimeValues, which replaces every field.
void Application::SetIsBatchMode(bool value) { Write(&RuntimeValues::isBatchMode, value); }
std::string Application::DataPath() { return Read(&RuntimeValues::dataPath); }
void Application::SetDataPath(std::string value) { Write(&RuntimeValues::dataPath, std::move(value)); }
std::string Application::PersistentDataPath() { return Read(&RuntimeValues::persistentDataPath); }
void Application::SetPersistentDataPath(std::string value) { Write(&RuntimeValues::persistentDataPath, std::move(value)); }
std::string Application::TemporaryCachePath() { return Read(&RuntimeValues::temporaryCachePath); }
void Application::SetTemporaryCachePath(std::string value) { Write(&RuntimeValues::temporaryCachePath, std::move(value)); }
std::string Application::StreamingAssetsPath() { return Read(&RuntimeValues::streamingAssetsPath); }
void Application::SetStreamingAssetsPath(std::string value) { Write(&RuntimeValues::streamingAssetsPath, std::move(value)); }

}  // namespace Velmora::Platform
