#pragma once
// A component that keeps a LocalizedText current for UI elements that are not labels: from
// its start it follows the text's changes and the active language, and publishes the text's
// value after each of them. Subclasses decide where the value goes.
#include <string>

#include "engine/core/event.h"
#include "engine/core/mono_behaviour.h"
#include "framework/localization/i_language_change_observer.h"
#include "framework/localization/localized_text.h"

namespace Velmora::Localization {

class LocalizedTextComponent : public engine::MonoBehaviour, public ILanguageChangeObserver {
 public:
  LocalizedText localizedText;

  bool RegisteredInLocalizationService() const { return registered_; }

  void OnRegisteredToLanguageChanges() override { registered_ = true; }
  void OnUnregisteredFromLanguageChanges() override { registered_ = false; }
  void OnLanguageChanged(const std::shared_ptr<const ILanguage>& language) override;

 protected:
  void Start() override;
  void OnDestroy() override;
  virtual void Publish(const std::string& text) = 0;

 private:
  void Refresh();

  engine::Subscription changedSubscription_{};
  bool registered_ = false;
};

}  // namespace Velmora::Localization
