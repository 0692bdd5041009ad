/*
 * Answers service questions by passing them to whichever provider is installed at that moment. The
 * provider is fetched anew for every forwarded call, as a shared pointer copied under a mutex, so
 * a swap takes effect from the next call. The desktop provider stays owned here while another one
 * is installed, ready to receive the window's size and to be put back.
 */
#include "engine/platform/device/system_services.h"

#include <mutex>
#include <utility>

namespace engine {
namespace {

struct Installed {
  std::mutex mutex;
  std::shared_ptr<SystemServicesDesktop> desktop = std::make_shared<SystemServicesDesktop>();
  // Initialised from desktop, so it must stay declared after it.
  std::shared_ptr<ISystemServicesProvider> provider = desktop;
};

Installed& TheInstalled() {
  static Installed installed;
  return installed;
}

// A copy, so a provider replaced during a call stays alive until the call returns.
std::shared_ptr<ISystemServicesProvider> Current() {
  // The lock covers only the copy; the provider's own code runs after it is released, so it may
  // call SystemServices again without deadlock.
  Installed& installed = TheInstalled();
  std::lock_guard lock(installed.mutex);
  return installed.provider;
}

}  // namespace

std::optional<DeviceLocale> SystemServices::GetDefaultLocale() { return Current()->GetDefaultLocale(); }

bool SystemServices::IsPackageInstalled(std::string_view packageName) {
  return Current()->IsPackageInstalled(packageName);
}

std::optional<DeviceIntent> SystemServices::GetLaunchIntentForPackage(std::string_view packageName) {
  return Current()->GetLaunchIntentForPackage(packageName);
}

DeviceDisplayMetrics SystemServices::GetDisplayMetrics() { return Current()->GetDisplayMetrics(); }

bool SystemServices::IsGooglePlayServicesAvailable() { return Current()->IsGooglePlayServicesAvailable(); }

std::string SystemServices::GetDeviceIsoCountry() { return Current()->GetDeviceIsoCountry(); }

std::string SystemServices::GetSystemProperty(std::string_view key) { return Current()->GetSystemProperty(key); }

void SystemServices::OpenWifiSettings() { Current()->OpenWifiSettings(); }

void SystemServices::SetProvider(std::shared_ptr<ISystemServicesProvider> provider) {
  Installed& installed = TheInstalled();
  // Declared before the lock so that it is destroyed after the unlock: if this was the last
  // reference, the old provider's destructor runs outside the mutex.
  std::shared_ptr<ISystemServicesProvider> replaced;
  std::lock_guard lock(installed.mutex);
  replaced = std::exchange(installed.provider, provider ? std::move(provider) : installed.desktop);
}

std::shared_ptr<ISystemServicesProvider> SystemServices::provider() { return Current(); }

// Needs no lock, because the desktop pointer is not reassigned after construction.
SystemServicesDesktop& SystemServices::Desktop() { return *TheInstalled().desktop; }

}  // namespace engine
