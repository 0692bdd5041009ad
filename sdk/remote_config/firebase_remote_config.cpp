/*
 * Holds the remotely configured values as texts and tells the rest of the SDK how fetching went.
 * Static calls go through the newest component to the native plug-in, whose answers come back as
 * messages bound in the constructor. Values arrive either by being read from the plug-in after a
 * fetch or as one JSON text, and both ways replace the whole map before success is announced. The
 * static flags outlive the component, so they still answer after it is destroyed.
 */
#include "sdk/remote_config/firebase_remote_config.h"

#include "engine/core/debug.h"
#include "engine/core/ref.h"
#include "engine/platform/json_reader.h"
#include "engine/platform/native/native_plugins.h"
#include "sdk/analytics/android_utils.h"

namespace Tarnwell::HyperCasual {
namespace {

using plugins::INativeFirebaseRemoteConfig;

// The newest component; a Ref, so a destroyed one reads as none. Main thread only.
engine::Ref<FirebaseRemoteConfig> g_instance;
// Set as soon as Initialize is called, even when no plug-in is found; it does not mean that
// initialisation succeeded.
bool g_initialized = false;
// Set by a success only, and a later failure does not clear it.
bool g_ready = false;
// Set once a fetch has ended either way, so fetched without ready means that no attempt has
// succeeded so far.
bool g_fetched = false;

// A member's text form: texts as they are, everything else as JSON writes it (12, 1.5, true).
std::string TextForm(const nlohmann::json& value) {
  // Taken directly because dump would add quotes: the string "on" stays on instead of becoming
  // "on" with its quotation marks.
  if (value.is_string()) return value.get<std::string>();
  // The replace handler substitutes invalid UTF-8, where the default one would throw.
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

FirebaseRemoteConfig::FirebaseRemoteConfig() {
  g_instance = engine::Ref<FirebaseRemoteConfig>(this);
  Register("OnInitializeSucceeded", *this, &FirebaseRemoteConfig::OnInitializeSucceeded);
  Register("ConfigInitialized", *this, &FirebaseRemoteConfig::ConfigInitialized);
  Register("OnInitializeFailed", *this, &FirebaseRemoteConfig::OnInitializeFailed);
  Register("OnFetchFailed", *this, &FirebaseRemoteConfig::OnFetchFailed);
  Register("ConfigLoadFailed", *this, &FirebaseRemoteConfig::ConfigLoadFailed);
  Register("OnFetchSucceeded", *this, &FirebaseRemoteConfig::OnFetchSucceeded);
  Register("OnForceFetchSucceeded", *this, &FirebaseRemoteConfig::OnForceFetchSucceeded);
  Register("ConfigJsonReceiver", *this, &FirebaseRemoteConfig::ConfigJsonReceiver);
}

FirebaseRemoteConfig::~FirebaseRemoteConfig() = default;

void FirebaseRemoteConfig::Initialize() {
  g_initialized = true;
  InitializeNative(kMinimumFetchIntervalSeconds);
}

// An interval of 0 lets every fetch go to the server instead of reusing recent values. Unlike
// Initialize, this leaves the initialised flag alone.
void FirebaseRemoteConfig::TestMode() { InitializeNative(0); }

void FirebaseRemoteConfig::InitializeNative(int minimumFetchIntervalSeconds) {
  if (AndroidUtils::IsHmsOnly()) return;
  FirebaseRemoteConfig* instance = g_instance.get();
  std::shared_ptr<INativeFirebaseRemoteConfig> plugin = engine::NativePlugins::Call<INativeFirebaseRemoteConfig>(
      "getInstance", [](INativeFirebaseRemoteConfig& factory) { return factory.getInstance(); });
  if (!plugin) return;
  // Kept before initialize is called, so an answer arriving during that call already finds the
  // plug-in. Without a component the plug-in is still initialised but not kept, and a later fetch
  // stops at its warning.
  if (instance != nullptr) instance->remoteConfigJava_ = plugin;
  plugin->initialize(minimumFetchIntervalSeconds);
}

void FirebaseRemoteConfig::FetchFirebaseRemoteConfig() {
  if (AndroidUtils::IsHmsOnly()) return;
  FirebaseRemoteConfig* instance = g_instance.get();
  if (instance == nullptr || !instance->remoteConfigJava_) {
    engine::Debug::LogWarning(
        "FirebaseRemoteConfig: fetch asked before remote configuration was initialised; nothing is fetched "
        "(the SDK initialises it once the analytics consent is answered)");
    return;
  }
  instance->remoteConfigJava_->fetch();
}

// An unknown key, an empty value and a missing component all give an empty text, so callers cannot
// tell them apart.
std::string FirebaseRemoteConfig::GetValueForKey(const std::string& key) {
  const FirebaseRemoteConfig* instance = g_instance.get();
  if (instance == nullptr) return {};
  const auto found = instance->remoteConfigs_.find(key);
  return found != instance->remoteConfigs_.end() ? found->second : std::string{};
}

bool FirebaseRemoteConfig::FirebaseConfigReady() { return g_ready; }
bool FirebaseRemoteConfig::FirebaseConfigFetched() { return g_fetched; }
bool FirebaseRemoteConfig::FirebaseConfigInitialized() { return g_initialized; }

// Resets the flags and subscribers only; a living component keeps its values and its plug-in.
void FirebaseRemoteConfig::ResetStaticState() {
  g_initialized = false;
  g_ready = false;
  g_fetched = false;
  FirebaseRemoteConfigInitializedSuccessfulEvent.Clear();
  FirebaseRemoteConfigInitializedFailEvent.Clear();
  FirebaseRemoteConfigFetchedSuccessfulEvent.Clear();
  FirebaseRemoteConfigForceFetchedSuccessfulEvent.Clear();
  FirebaseRemoteConfigFetchedFailEvent.Clear();
}

void FirebaseRemoteConfig::OnInitializeSucceeded() { FirebaseRemoteConfigInitializedSuccessfulEvent.Invoke(); }

// Raises the same event as OnInitializeSucceeded, so subscribers are called twice if the plug-in
// sends both messages.
void FirebaseRemoteConfig::ConfigInitialized(const std::string&) {
  FirebaseRemoteConfigInitializedSuccessfulEvent.Invoke();
}

// A failed initialisation counts as a failed fetch, so whoever waits for the first fetch is
// released by it too.
void FirebaseRemoteConfig::OnInitializeFailed() { FetchFailed(); }
void FirebaseRemoteConfig::OnFetchFailed() { FetchFailed(); }
void FirebaseRemoteConfig::ConfigLoadFailed(const std::string&) { FetchFailed(); }

// The values are read first because subscribers to the success event may look them up at once.
void FirebaseRemoteConfig::OnFetchSucceeded() {
  GetRemoteConfigData();
  FetchSucceeded();
}

// Sets the same flags as an ordinary success but raises only the forced-fetch event; subscribers
// to the ordinary one are not called.
void FirebaseRemoteConfig::OnForceFetchSucceeded() {
  GetRemoteConfigData();
  g_ready = true;
  g_fetched = true;
  FirebaseRemoteConfigForceFetchedSuccessfulEvent.Invoke();
}

// Text that is not a JSON object is a failed fetch, not a successful one with no values: the
// mechanisms would otherwise re-read their intervals from nothing.
void FirebaseRemoteConfig::ConfigJsonReceiver(const std::string& json) {
  // An empty text skips parsing: the current values stay and the fetch still counts as a success.
  if (!json.empty()) {
    const auto read = engine::JsonReader::Parse(json);
    if (!read.ok() || !read.document->is_object()) {
      engine::Debug::LogWarning("FirebaseRemoteConfig: the values received are not a JSON object (" +
                                (read.ok() ? std::string("another JSON value") : read.error) +
                                "); the current values are kept and the fetch counts as failed");
      FetchFailed();
      return;
    }
    {
      // Built aside and moved in whole, so keys missing from the new object disappear. For example
      // {"a":1,"b":"x"} leaves just a as "1" and b as "x".
      std::map<std::string, std::string, std::less<>> values;
      for (const auto& [key, value] : read.document->items()) values[key] = TextForm(value);
      remoteConfigs_ = std::move(values);
    }
  }
  FetchSucceeded();
}

void FirebaseRemoteConfig::GetRemoteConfigData() {
  if (!remoteConfigJava_) {
    engine::Debug::LogWarning(
        "FirebaseRemoteConfig: a fetch was reported before this object initialised the plug-in; the values "
        "are not read");
    return;
  }
  std::vector<INativeFirebaseRemoteConfig::RemoteConfig> list = remoteConfigJava_->getRemoteConfigs();
  // Clearing first drops keys the plug-in no longer reports; if it lists a key twice, the later
  // entry wins.
  remoteConfigs_.clear();
  for (auto& entry : list) remoteConfigs_[std::move(entry.key)] = std::move(entry.value);
}

void FirebaseRemoteConfig::FetchSucceeded() {
  g_ready = true;
  g_fetched = true;
  FirebaseRemoteConfigFetchedSuccessfulEvent.Invoke();
}

// The ready flag is left as it was: false if nothing has succeeded yet, true if earlier values are
// still usable. The fetched flag is set before the event, so a subscriber checking it sees the
// wait as over.
void FirebaseRemoteConfig::FetchFailed() {
  g_fetched = true;
  FirebaseRemoteConfigFetchedFailEvent.Invoke();
}

}  // namespace Tarnwell::HyperCasual
