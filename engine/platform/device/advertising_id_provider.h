#pragma once
// The engine's asynchronous advertising-identifier request, as game and framework code call
// it: a static facade over the installed IAdvertisingIdSource (the desktop one unless
// SetSource chose another). See advertising_id_source.h for what the answer means.
//
// Main thread only, except SetSource, which a host calls before the game starts.
#include <memory>

#include "engine/platform/device/advertising_id_source.h"

namespace engine {

class AdvertisingIdProvider {
 public:
  using Callback = IAdvertisingIdSource::Callback;

  // False: not supported on this platform, and the callback will never run.
  static bool RequestAdvertisingIdentifierAsync(Callback callback);

  // Null puts the desktop source back.
  static void SetSource(std::shared_ptr<IAdvertisingIdSource> source);
  static std::shared_ptr<IAdvertisingIdSource> source();
};

}  // namespace engine
