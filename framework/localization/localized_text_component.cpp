/*
 * Leads a change of the text and a change of the language into the same Refresh, which also runs
 * once at the start, and undoes both subscriptions on destruction.
 */
#include "framework/localization/localized_text_component.h"

#include "framework/core/core.h"
#include "framework/localization/i_localization_service.h"

namespace Velmora::Localization {

void LocalizedTextComponent::Start() {
  changedSubscription_ = localizedText.Changed.Add([this] { Refresh(); });
  if (ILocalizationService* service = Core::GetService<ILocalizationService>()) {
    service->RegisterILanguageChangeObserver(this);
  }
  Refresh();
}

void LocalizedTextComponent::OnDestroy() {
  if (registered_) {
    if (ILocalizationService* service = Core::GetService<ILocalizationService>()) {
      service->UnregisterILanguageChangeObserver(this);
    }
  }
  localizedText.Changed.Remove(changedSubscription_);
}

void LocalizedTextComponent::OnLanguageChanged(const std::shared_ptr<const ILanguage>& /*language*/) { Refresh(); }

void LocalizedTextComponent::Refresh() {
  // A language change does not touch the text's own flag, so without this Value() would return the
  // string cached for the previous language.
  localizedText.MarkDirty();
  Publish(localizedText.Value());
}

}  // namespace Velmora::Localization
