/*
 * Spells a consent mask as text, trying the named values first and joining single names only for
 * real combinations.
 */
#include "framework/privacy/consent_type.h"

namespace Velmora::Privacy {
namespace {

const char* SingleName(ConsentType type) {
  switch (type) {
    case ConsentType::PrivacyPolicy:
      return "PrivacyPolicy";
    case ConsentType::Analytics:
      return "Analytics";
    case ConsentType::Profiling:
      return "Profiling";
    case ConsentType::AdvertisingIdentifier:
      return "AdvertisingIdentifier";
    case ConsentType::Over16YearsOld:
      return "Over16YearsOld";
    default:
      return nullptr;
  }
}

}  // namespace

std::string ToString(ConsentType type) {
  if (type == ConsentType::None) return "None";
  if (type == ConsentType::All) return "All";
  if (const char* name = SingleName(type)) return name;
  // Stray bits are caught before the loop, which would drop them: 33 masked with 31 is 1, not 33,
  // so the text is "33".
  if (!Contains(ConsentType::All, type)) return std::to_string(static_cast<int>(type));
  std::string text;
  for (ConsentType single : kSingleConsentTypes) {
    if (!Contains(type, single)) continue;
    if (!text.empty()) text += ", ";
    text += SingleName(single);
  }
  return text;
}

}  // namespace Velmora::Privacy
