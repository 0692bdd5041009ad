#pragma once
// A language the game is translated into, as configured in the "localization" node.
#include <optional>
#include <string>
#include <string_view>

#include "framework/core/config_field_reader.h"
#include "framework/core/text_utility_culture.h"

namespace Velmora::Localization {

class ILanguage {
 public:
  virtual ~ILanguage() = default;
  virtual const std::string& Name() const = 0;
  virtual const std::string& TranslatedName() const = 0;
  virtual bool RightToLeft() const = 0;
  // Computed on first use and kept (see Language::CultureInfo).
  virtual const Utility::Culture& CultureInfo() const = 0;
};

class Language final : public ILanguage {
 public:
  // Matched without regard to letter case; by convention a system-language name ("Korean").
  std::string name{};
  bool isSupported = true;
  std::string translatedName{};
  bool rightToLeft = false;
  // "en-US"; empty means: the device's current culture, else the culture the name is known by.
  std::string cultureInfoName{};

  Language() = default;
  Language(std::string name, std::string translatedName, std::string cultureInfoName, bool rightToLeft = false)
      : name(std::move(name)),
        translatedName(std::move(translatedName)),
        rightToLeft(rightToLeft),
        cultureInfoName(std::move(cultureInfoName)) {}
  const std::string& Name() const override { return name; }
  const std::string& TranslatedName() const override { return translatedName; }
  bool RightToLeft() const override { return rightToLeft; }
  // `cultureInfoName`; when that is empty the device's current culture; when that has no
  // name either, the culture listed for `name` (KnownCultureName); the invariant culture
  // when there is none or the name is not a culture.
  const Utility::Culture& CultureInfo() const override;

  void ReadFields(Config::FieldReader& reader);

  // "Korean" -> "ko-KR" for the languages the framework knows; empty for the others.
  static std::string_view KnownCultureName(std::string_view languageName);

 private:
  mutable std::optional<Utility::Culture> culture_;
};

}  // namespace Velmora::Localization
