#pragma once
// The localisation service as the rest of the program sees it; reached through
// Core::GetService<ILocalizationService>(). Forms without a language use the active one;
// forms with a language name look it up first (GetLanguage, which logs unknown names).
// Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/platform/system_language.h"
#include "engine/render/text/font.h"
#include "framework/localization/i_language_change_observer.h"
#include "framework/localization/language.h"

namespace Velmora::Localization {

using LanguagePtr = std::shared_ptr<const ILanguage>;

class ILocalizationService {
 public:
  virtual ~ILocalizationService() = default;

  // Null until a language resolved at start.
  virtual LanguagePtr ActiveLanguage() const = 0;
  // The configured language of that name, ignoring case; null (and logged) when there is
  // none or it is unsupported.
  virtual LanguagePtr GetLanguage(std::string_view name) const = 0;

  // The translation, or the key itself when there is none (see TryGetString).
  virtual std::string GetString(std::string_view key) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view languageName) const = 0;
  virtual std::string GetString(std::string_view key, const LanguagePtr& language) const = 0;
  // Throws Velmora::FormatError when the translation's holes ask for more values than given.
  virtual std::string GetStringFormat(std::string_view key, const std::vector<std::string>& parameters) const = 0;
  virtual bool TryGetString(std::string_view key, std::string& text) const = 0;
  virtual bool TryGetString(std::string_view key, std::string_view languageName, std::string& text) const = 0;
  virtual bool TryGetString(std::string_view key, const LanguagePtr& language, std::string& text) const = 0;
  virtual bool TryGetStringFormat(std::string_view key, std::string& text,
                                  const std::vector<std::string>& parameters) const = 0;

  // The text in display order (right-to-left runs reordered, Arabic shaped). The language
  // does not change the result.
  virtual std::string ApplyBiDi(std::string_view text) = 0;
  virtual std::string ApplyBiDi(std::string_view text, const LanguagePtr& language) = 0;

  // Throws std::invalid_argument for a null language (an unknown name looks up as null).
  virtual void SetActiveLanguage(const LanguagePtr& language) = 0;
  virtual void SetActiveLanguage(std::string_view name) = 0;
  virtual void SetActiveLanguage(engine::SystemLanguage language) = 0;

  virtual std::vector<std::string> GetAllLanguageNames() const = 0;
  // The supported languages in configuration order.
  virtual std::vector<LanguagePtr> GetAllLanguages() const = 0;
  virtual std::vector<std::string> GetAllLocales(std::string_view languageName) const = 0;
  virtual std::vector<std::string> GetAllLocales() const = 0;
  virtual std::vector<std::string> GetAllStrings(const LanguagePtr& language) const = 0;
  virtual std::vector<std::string> GetAllStrings() const = 0;

  // Whether the font draws every text of the language; remembered per font and language.
  virtual bool ValidateFont(const std::shared_ptr<engine::Font>& font, std::string_view languageName) = 0;
  virtual bool FontSupportsLanguage(const std::shared_ptr<engine::Font>& font, const LanguagePtr& language) = 0;
  // The font when it supports the active language, else the framework's default font.
  virtual std::shared_ptr<engine::Font> ValidateFontForCurrentLanguage(const std::shared_ptr<engine::Font>& font) = 0;

  virtual void RegisterILanguageChangeObserver(ILanguageChangeObserver* observer) = 0;
  virtual void UnregisterILanguageChangeObserver(ILanguageChangeObserver* observer) = 0;

  // Raised after the observers with the new active language.
  virtual engine::Event<const LanguagePtr&>& LanguageChanged() = 0;
};

}  // namespace Velmora::Localization
