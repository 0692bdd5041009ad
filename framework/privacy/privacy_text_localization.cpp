#include "framework/privacy/privacy_text_localization.h"

#include <utility>

#include "framework/core/core.h"
#include "framework/localization/i_localization_service.h"

namespace Velmora::Privacy {
namespace {

PrivacyTextLocalization::Lookup& TheLookup() {
  static PrivacyTextLocalization::Lookup lookup;
  return lookup;
}

// The registered localisation service's translation, quietly: a configured text that is not a
// key is shown as it stands, which is no fault worth a warning.
std::optional<std::string> FromLocalizationService(const std::string& key) {
  const auto* service = Core::GetService<Localization::ILocalizationService>();
  std::string text;
  if (service == nullptr || !service->ActiveLanguage() || !service->TryGetString(key, text)) return std::nullopt;
  return text;
}

}  // namespace

void PrivacyTextLocalization::Connect(Lookup lookup) { TheLookup() = std::move(lookup); }

bool PrivacyTextLocalization::IsConnected() {
  return static_cast<bool>(TheLookup()) || Core::GetService<Localization::ILocalizationService>() != nullptr;
}

std::string PrivacyTextLocalization::Translate(const std::string& text) {
  const Lookup& lookup = TheLookup();
  std::optional<std::string> translated = lookup ? lookup(text) : FromLocalizationService(text);
  return translated ? std::move(*translated) : text;
}

}  // namespace Velmora::Privacy
