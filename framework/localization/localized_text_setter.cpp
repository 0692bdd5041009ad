/*
 * Moves an old key into the text before the base class starts, so that the first published value
 * already comes from that key.
 */
#include "framework/localization/localized_text_setter.h"

#include "framework/core/log.h"

namespace Velmora::Localization {

void LocalizedTextSetter::Start() {
  MoveLegacyKey();
  LocalizedTextComponent::Start();
}

void LocalizedTextSetter::MoveLegacyKey() {
  if (localizedStringKey.empty()) return;
  if (localizedText.HasKey()) {
    VLOG_ERROR_FORMAT("LocalizedTextSetter contains legacy localization key ({0}), but it cannot be restored to "
                      "already filled localizedText ({1}).",
                      localizedStringKey, localizedText.Key());
    // localizedStringKey stays filled here, so neither key is lost.
    return;
  }
  localizedText.SetKey(localizedStringKey);
  localizedStringKey.clear();
}

}  // namespace Velmora::Localization
