#pragma once
// Publishes a localised text through an event, for whoever shows it.
#include <string>

#include "engine/core/event.h"
#include "framework/localization/localized_text_component.h"

namespace Velmora::Localization {

class LocalizedTextSetter : public LocalizedTextComponent {
 public:
  // The key field of older data; moved into an empty localizedText when the setter starts.
  std::string localizedStringKey;
  engine::Event<const std::string&> textChanged;

 protected:
  void Start() override;
  void Publish(const std::string& text) override { textChanged.Invoke(text); }

 private:
  void MoveLegacyKey();
};

// Older name, for data written with it.
using LocaleTextSetter = LocalizedTextSetter;

}  // namespace Velmora::Localization
