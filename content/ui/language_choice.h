#pragma once
// The language row of the settings screen: its label shows the active language by its own
// name, and each press moves to the next configured language (which the localisation
// service keeps for the next run). Follows language changes made anywhere else too.
#include <memory>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "framework/localization/i_language_change_observer.h"
#include "framework/localization/label.h"

namespace content::ui {

class LanguageChoice : public engine::MonoBehaviour, public Velmora::Localization::ILanguageChangeObserver {
 public:
  engine::Ref<Velmora::UI::Label> label;

  // Does nothing while the framework has no localisation service or no language is active.
  void Next();

  void OnRegisteredToLanguageChanges() override { registered_ = true; }
  void OnUnregisteredFromLanguageChanges() override { registered_ = false; }
  void OnLanguageChanged(const std::shared_ptr<const Velmora::Localization::ILanguage>& language) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Show(const Velmora::Localization::ILanguage* language);

  bool registered_ = false;
};

}  // namespace content::ui
