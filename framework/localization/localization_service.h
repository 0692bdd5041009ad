#pragma once
// The framework's localisation service: the configured languages, the active language (from
// the device at the first start, then the player's stored choice), translations by key, text
// in display order, and which fonts can draw which language. See ILocalizationService.
//
// Started by Core after the logger configuration and the data service. With the data service
// the active language survives across runs under "localeLang" in its default local
// container; without it the choice lives for the run.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/i_async_service.h"
#include "framework/core/logger_configurator_service.h"
#include "framework/core/service_list.h"
#include "framework/data/data_property.h"
#include "framework/data/i_data_service.h"
#include "framework/localization/bidi_engine.h"
#include "framework/localization/i_localization_service.h"
#include "framework/localization/localization_config_node_controller.h"

namespace Velmora::Localization {

// What the service remembers of one font: the languages it was checked against and those it
// turned out to draw.
struct FontValidationData {
  std::vector<std::string> supportedLanguage;
  std::vector<std::string> checkedLanguages;
};

class LocalizationService final : public Initialization::IAsyncService, public ILocalizationService {
 public:
  using InitializeAfterServices =
      Initialization::ServiceList<FilteredLogger::LoggerConfiguratorService, Data::IDataService>;

  static constexpr std::string_view kBidiDataResource = "Localization/nbidi";
  static constexpr std::string_view kActiveLanguageProperty = "localeLang";
  static constexpr char32_t kRightToLeftMark = 0x200F;

  LocalizationService() = default;
  ~LocalizationService() override;

  bool IsInitialized() const override { return initialized_; }
  void InitializeAsync(std::function<void(bool success)> done) override;
  void Deinitialize() override;

  LanguagePtr ActiveLanguage() const override { return activeLanguage_; }
  LanguagePtr GetLanguage(std::string_view name) const override;

  std::string GetString(std::string_view key) const override;
  std::string GetString(std::string_view key, std::string_view languageName) const override;
  std::string GetString(std::string_view key, const LanguagePtr& language) const override;
  std::string GetStringFormat(std::string_view key, const std::vector<std::string>& parameters) const override;
  bool TryGetString(std::string_view key, std::string& text) const override;
  bool TryGetString(std::string_view key, std::string_view languageName, std::string& text) const override;
  bool TryGetString(std::string_view key, const LanguagePtr& language, std::string& text) const override;
  bool TryGetStringFormat(std::string_view key, std::string& text,
                          const std::vector<std::string>& parameters) const override;

  std::string ApplyBiDi(std::string_view text) override;
  std::string ApplyBiDi(std::string_view text, const LanguagePtr& language) override;

  void SetActiveLanguage(const LanguagePtr& language) override;
  void SetActiveLanguage(std::string_view name) override;
  void SetActiveLanguage(engine::SystemLanguage language) override;

  std::vector<std::string> GetAllLanguageNames() const override;
  std::vector<LanguagePtr> GetAllLanguages() const override;
  std::vector<std::string> GetAllLocales(std::string_view languageName) const override;
  std::vector<std::string> GetAllLocales() const override;
  std::vector<std::string> GetAllStrings(const LanguagePtr& language) const override;
  std::vector<std::string> GetAllStrings() const override;

  bool ValidateFont(const std::shared_ptr<engine::Font>& font, std::string_view languageName) override;
  bool FontSupportsLanguage(const std::shared_ptr<engine::Font>& font, const LanguagePtr& language) override;
  std::shared_ptr<engine::Font> ValidateFontForCurrentLanguage(const std::shared_ptr<engine::Font>& font) override;

  void RegisterILanguageChangeObserver(ILanguageChangeObserver* observer) override;
  void UnregisterILanguageChangeObserver(ILanguageChangeObserver* observer) override;

  engine::Event<const LanguagePtr&>& LanguageChanged() override { return languageChanged_; }

  // Null before initialisation.
  const LocalizationConfigNode* ConfigNode() const { return initialized_ ? &controller_.Node() : nullptr; }
  // The key of the data container the active language is stored in; empty without one.
  const std::string& dataContainerKey() const { return dataContainerKey_; }

 private:
  enum class Lookup { Found, Missing, NoLanguage, EmptyKey };

  void LoadBidiData();
  Lookup Find(std::string_view key, const LanguagePtr& language, std::string& text) const;
  bool IsConfiguredAndSupported(std::string_view name) const;
  std::string ResolveFallback() const;
  std::string ActiveLanguageIdentifier() const;
  void StoreActiveLanguageIdentifier(const std::string& name);
  bool ScanFont(const std::shared_ptr<engine::Font>& font, const ILanguage& language) const;
  void NotifyObservers(const LanguagePtr& language);

  bool initialized_ = false;
  LocalizationConfigNodeController controller_;
  BidiEngine bidi_;
  std::optional<Data::DataProperty<std::string>> activeLanguageProperty_;
  std::string inMemoryActiveLanguage_;
  std::string dataContainerKey_;
  LanguagePtr activeLanguage_;

  // Recursive so that an observer that breaks the rule and unregisters from its callback
  // does not deadlock; the walk runs over a copy and skips observers removed meanwhile.
  mutable std::recursive_mutex observersLock_;
  std::vector<ILanguageChangeObserver*> observers_;
  std::vector<ILanguageChangeObserver*> removedDuringWalk_;
  int walking_ = 0;

  engine::Event<const LanguagePtr&> languageChanged_;
  std::map<std::weak_ptr<engine::Font>, FontValidationData, std::owner_less<>> fontValidation_;
};

}  // namespace Velmora::Localization
