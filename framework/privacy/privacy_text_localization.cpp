#include "framework/privacy/privacy_text_localization.h"

#include <utility>

namespace Velmora::Privacy {
namespace {

PrivacyTextLocalization::Lookup& TheLookup() {
  static PrivacyTextLocalization::Lookup lookup;
  return lookup;
}

}  // namespace

void PrivacyTextLocalization::Connect(Lookup lookup) { TheLookup() = std::move(lookup); }

bool PrivacyTextLocalization::IsConnected() { return static_cast<bool>(TheLookup()); }

std::string PrivacyTextLocalization::Translate(const std::string& text) {
  const Lookup& lookup = TheLookup();
  if (!lookup) return text;
  std::optional<std::string> translated = lookup(text);
  return translated ? std::move(*translated) : text;
}

}  // namespace Velmora::Privacy
