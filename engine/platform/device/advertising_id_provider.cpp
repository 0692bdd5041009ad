/*
 * Forwards identifier requests to the one installed source, which is kept in a function-local
 * static behind a mutex and starts out as the desktop source.
 */
#include "engine/platform/device/advertising_id_provider.h"

#include <mutex>
#include <utility>

#include "engine/platform/device/advertising_id_desktop_source.h"

namespace engine {
namespace {

struct Installed {
  std::mutex mutex;
  std::shared_ptr<IAdvertisingIdSource> source = std::make_shared<AdvertisingIdDesktopSource>();
};

Installed& TheInstalled() {
  static Installed installed;
  return installed;
}

}  // namespace

bool AdvertisingIdProvider::RequestAdvertisingIdentifierAsync(Callback callback) {
  return source()->RequestAdvertisingIdentifierAsync(std::move(callback));
}

void AdvertisingIdProvider::SetSource(std::shared_ptr<IAdvertisingIdSource> source) {
  if (!source) source = std::make_shared<AdvertisingIdDesktopSource>();
  Installed& installed = TheInstalled();
  std::lock_guard lock(installed.mutex);
  // The swap leaves the old source in the parameter, which outlives the lock, so its destructor
  // does not run under the mutex.
  installed.source.swap(source);
}

std::shared_ptr<IAdvertisingIdSource> AdvertisingIdProvider::source() {
  Installed& installed = TheInstalled();
  std::lock_guard lock(installed.mutex);
  // The returned copy keeps the source alive through a request even if SetSource replaces it
  // meanwhile.
  return installed.source;
}

}  // namespace engine
