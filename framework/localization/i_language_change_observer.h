#pragma once
// Something that follows the active language (the localised labels). The service holds
// observers by address: an observer unregisters itself before it goes away.
#include <memory>

#include "framework/localization/language.h"

namespace Velmora::Localization {

class ILanguageChangeObserver {
 public:
  virtual ~ILanguageChangeObserver() = default;
  virtual void OnRegisteredToLanguageChanges() = 0;
  virtual void OnUnregisteredFromLanguageChanges() = 0;
  // Called while the service walks its observers: do not register or unregister observers
  // from here.
  virtual void OnLanguageChanged(const std::shared_ptr<const ILanguage>& language) = 0;
};

}  // namespace Velmora::Localization
