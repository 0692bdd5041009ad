#include "sdk/remote_config/firebase_remote_config.h"

#include "engine/core/ref.h"

namespace Tarnwell::HyperCasual {
namespace {

// The newest component; a Ref, so a destroyed one reads as none. Main thread only.
engine::Ref<FirebaseRemoteConfig> g_instance;

}  // namespace

FirebaseRemoteConfig::FirebaseRemoteConfig() { g_instance = engine::Ref<FirebaseRemoteConfig>(this); }

std::string FirebaseRemoteConfig::GetValueForKey(const std::string& key) {
  const FirebaseRemoteConfig* instance = g_instance.get();
  if (instance == nullptr) return {};
  const auto found = instance->remoteConfigs_.find(key);
  return found != instance->remoteConfigs_.end() ? found->second : std::string{};
}

}  // namespace Tarnwell::HyperCasual
