/*
 * Chooses between a per-language address and the default one. Initialize loads the node; the
 * getters then go through LocalizedEntry, which compares the device language with the entries, and
 * they fall back to the node's own address when it finds none. The language is asked for at each
 * call and not stored.
 */
#include "framework/privacy/application_metadata_service.h"

#include <cctype>

#include "engine/platform/application.h"
#include "framework/core/config_store.h"
#include "framework/privacy/system_locale_provider.h"

namespace Velmora::Metadata {
namespace {

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // std::tolower is undefined for negative char values, hence the casts to unsigned char.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

std::string DeviceLanguage() {
  std::string language = SystemLocaleProvider::CultureInfo().locale().getLanguage();
  for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return language;
}

}  // namespace

void ApplicationMetadataService::Initialize() {
  storeApplicationIdentifier_ = engine::Application::identifier();
  configNode = Config::ConfigStore::Get<ApplicationMetadataConfigNode>();
  initialized_ = true;
}

// The pointer leads into configNode's list and must not outlive it. An entry "EN" matches the
// device language "en".
const LocalizedPrivacyPolicyUrls* ApplicationMetadataService::LocalizedEntry() const {
  if (!configNode || configNode->localizedUrls.empty()) return nullptr;
  const std::string language = DeviceLanguage();
  for (const LocalizedPrivacyPolicyUrls& entry : configNode->localizedUrls) {
    if (EqualsIgnoringCase(entry.isoLanguageCode, language)) return &entry;
  }
  return nullptr;
}

std::string ApplicationMetadataService::GetPrivacyPolicyUrl() const {
  if (!configNode) return {};
  const LocalizedPrivacyPolicyUrls* entry = LocalizedEntry();
  // A matching entry wins even when its address is empty; the default serves only when no entry
  // matches.
  return entry != nullptr ? entry->privacyPolicyUrl : configNode->privacyPolicyUrl;
}

std::string ApplicationMetadataService::GetTermsOfServiceUrl() const {
  if (!configNode) return {};
  const LocalizedPrivacyPolicyUrls* entry = LocalizedEntry();
  return entry != nullptr ? entry->termsOfServiceUrl : configNode->termsOfServiceUrl;
}

}  // namespace Velmora::Metadata
