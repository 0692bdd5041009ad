/*
 * Keeps no state of its own: each query goes straight through to SystemServices when it is asked.
 */
#include "plugins/utilities/native_utilities.h"

#include "engine/platform/device/system_services.h"

namespace plugins {

const std::shared_ptr<NativeUtilities>& NativeUtilities::Shared() {
  // Built on the first call and kept for the process; callers share ownership of this one object.
  static const std::shared_ptr<NativeUtilities> shared = std::make_shared<NativeUtilities>();
  return shared;
}

bool NativeUtilities::isGooglePlayServicesAvailable() {
  return engine::SystemServices::IsGooglePlayServicesAvailable();
}

std::string NativeUtilities::getDeviceIsoCountry() { return engine::SystemServices::GetDeviceIsoCountry(); }

std::string NativeUtilities::getSystemProperty(const std::string& key) {
  return engine::SystemServices::GetSystemProperty(key);
}

}  // namespace plugins
