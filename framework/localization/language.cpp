/*
 * Finds the culture that goes with a configured language. CultureInfo tries its sources in turn
 * and keeps the result in culture_; ReadFields replaces the fields the result is derived from and
 * so drops it. KnownCultureName serves as the last source, and CultureOrInvariant catches names
 * that are no culture.
 */
#include "framework/localization/language.h"

#include <array>
#include <stdexcept>
#include <utility>

#include "framework/localization/language_name.h"

namespace Velmora::Localization {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 24> kCultures = {{
    {"English", "en-US"},      {"Arabic", "ar-SA"},   {"ChineseSimplified", "zh-CN"}, {"ChineseTraditional", "zh-HK"},
    {"Danish", "da-DK"},       {"Dutch", "nl-NL"},    {"Finnish", "fi-FI"},           {"French", "fr-FR"},
    {"German", "de-DE"},       {"Hindi", "hi-IN"},    {"Indonesian", "id-ID"},        {"Italian", "it-IT"},
    {"Japanese", "ja-JP"},     {"Korean", "ko-KR"},   {"Malay", "ms-MY"},             {"Norwegian", "nb-NO"},
    {"Polish", "pl-PL"},       {"Portuguese", "pt-PT"}, {"Russian", "ru-RU"},         {"Spanish", "es-ES"},
    {"Swedish", "sv-SE"},      {"Thai", "th-TH"},     {"Turkish", "tr-TR"},           {"Vietnamese", "vi-VN"},
}};

Utility::Culture CultureOrInvariant(std::string_view name) {
  try {
    return Utility::Culture(name);
  } catch (const std::invalid_argument&) {
    return Utility::Culture::InvariantCulture();
  }
}

}  // namespace

std::string_view Language::KnownCultureName(std::string_view languageName) {
  for (const auto& [language, culture] : kCultures) {
    if (LanguageNamesEqual(language, languageName)) return culture;
  }
  return {};
}

const Utility::Culture& Language::CultureInfo() const {
  // The first call fixes the answer: later changes to the public fields or to the device's culture
  // have no effect until ReadFields runs.
  if (culture_) return *culture_;
  std::string cultureName = cultureInfoName;
  if (cultureName.empty()) cultureName = Utility::Culture::CurrentCulture().name();
  if (cultureName.empty()) cultureName = std::string(KnownCultureName(name));
  // A cultureInfoName that is set but unknown goes straight to the invariant culture; the other
  // sources are tried only while the name is empty.
  culture_ = cultureName.empty() ? Utility::Culture::InvariantCulture() : CultureOrInvariant(cultureName);
  return *culture_;
}

void Language::ReadFields(Config::FieldReader& reader) {
  reader.Read("name", name);
  reader.Read("isSupported", isSupported);
  reader.Read("translatedName", translatedName);
  reader.Read("rightToLeft", rightToLeft);
  reader.Read("cultureInfoName", cultureInfoName);
  culture_.reset();
}

}  // namespace Velmora::Localization
