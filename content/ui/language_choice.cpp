/*
 * Ties the settings label to the localisation service's active language. Start registers as an
 * observer and shows the current language. A press only asks the service for the next one; the
 * label is then updated through OnLanguageChanged, the same path as a change made elsewhere.
 */
#include "content/ui/language_choice.h"

#include <algorithm>
#include <vector>

#include "framework/core/core.h"
#include "framework/localization/i_localization_service.h"

namespace content::ui {
namespace {

Velmora::Localization::ILocalizationService* Service() {
  return Velmora::Core::GetService<Velmora::Localization::ILocalizationService>();
}

}  // namespace

void LanguageChoice::Start() {
  Velmora::Localization::ILocalizationService* service = Service();
  if (service == nullptr) return;
  service->RegisterILanguageChangeObserver(this);
  Show(service->ActiveLanguage().get());
}

// Start may have found no service, so only a confirmed registration is undone. The service is
// looked up again because it may already be gone.
void LanguageChoice::OnDestroy() {
  if (!registered_) return;
  if (Velmora::Localization::ILocalizationService* service = Service()) service->UnregisterILanguageChangeObserver(this);
}

void LanguageChoice::OnLanguageChanged(const std::shared_ptr<const Velmora::Localization::ILanguage>& language) {
  Show(language.get());
}

void LanguageChoice::Show(const Velmora::Localization::ILanguage* language) {
  if (language == nullptr) return;
  if (Velmora::UI::Label* shown = label.get()) shown->SetTextDirectly(language->TranslatedName());
}

void LanguageChoice::Next() {
  Velmora::Localization::ILocalizationService* service = Service();
  if (service == nullptr || !service->ActiveLanguage()) return;
  const std::vector<Velmora::Localization::LanguagePtr> languages = service->GetAllLanguages();
  const auto active = std::find(languages.begin(), languages.end(), service->ActiveLanguage());
  // An active language missing from the list has no successor, and std::next on end() would be
  // undefined.
  if (languages.size() < 2 || active == languages.end()) return;
  // Wraps round: with three languages, the third is followed by the first.
  const auto next = std::next(active) == languages.end() ? languages.begin() : std::next(active);
  service->SetActiveLanguage(*next);
}

}  // namespace content::ui
