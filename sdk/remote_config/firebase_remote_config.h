#pragma once
// Remote configuration: the key/value texts the publisher sets in Firebase Remote Config. The
// component lives on the SDK's child object "FirebaseRemoteConfig", created once the player
// has answered the analytics consent; until then, and until a fetch has filled its values,
// every key reads as an empty text and every reader keeps its built-in value.
//
// Main thread only.
#include <map>
#include <string>

#include "engine/core/mono_behaviour.h"

namespace Tarnwell::HyperCasual {

class FirebaseRemoteConfig final : public engine::MonoBehaviour {
 public:
  FirebaseRemoteConfig();

  // The fetched text for the key; empty when there is no instance or no such key.
  static std::string GetValueForKey(const std::string& key);

 private:
  std::map<std::string, std::string, std::less<>> remoteConfigs_;
};

}  // namespace Tarnwell::HyperCasual
