/*
 * Keeps a text's content apart from its cached value: setters and assignment store the content,
 * set dirty_ and then raise Changed, while the string is built later, when Value() is asked. The
 * flag is set before the event so that a listener calling Value() from its handler gets the new
 * text. FromKey and FromRawText raise nothing, as a fresh object has no listeners and starts
 * dirty.
 */
#include "framework/localization/localized_text.h"

#include "framework/core/composite_format.h"
#include "framework/core/core.h"
#include "framework/core/log.h"
#include "framework/localization/i_localization_service.h"

namespace Velmora::Localization {

// The target keeps its own listeners and tells them of the new content; value_ is rebuilt, not
// copied.
LocalizedText& LocalizedText::operator=(const LocalizedText& other) {
  key_ = other.key_;
  rawText_ = other.rawText_;
  useRawText_ = other.useRawText_;
  parameters_ = other.parameters_;
  dirty_ = true;
  Changed.Invoke();
  return *this;
}

LocalizedText LocalizedText::FromKey(std::string key, std::vector<std::string> parameters) {
  LocalizedText text;
  text.key_ = std::move(key);
  text.parameters_ = std::move(parameters);
  return text;
}

LocalizedText LocalizedText::FromRawText(std::string raw, std::vector<std::string> parameters) {
  LocalizedText text;
  text.rawText_ = std::move(raw);
  text.useRawText_ = true;
  text.parameters_ = std::move(parameters);
  return text;
}

void LocalizedText::SetKey(std::string_view key) {
  key_ = std::string(key);
  useRawText_ = false;
  dirty_ = true;
  Changed.Invoke();
}

void LocalizedText::SetRawText(std::string_view text) {
  rawText_ = std::string(text);
  useRawText_ = true;
  dirty_ = true;
  Changed.Invoke();
}

void LocalizedText::SetParameters(std::vector<std::string> parameters) {
  parameters_ = std::move(parameters);
  dirty_ = true;
  Changed.Invoke();
}

const std::string& LocalizedText::Value() const {
  if (!dirty_) return value_;
  dirty_ = false;
  const ILocalizationService* service = Core::GetService<ILocalizationService>();
  // Without a service the key itself is cached and stays until the next change or MarkDirty.
  std::string text = useRawText_ ? rawText_ : service != nullptr ? service->GetString(key_) : key_;
  if (!parameters_.empty()) {
    const std::vector<FormatArgument> arguments(parameters_.begin(), parameters_.end());
    try {
      text = FormatArguments(text, std::span<const FormatArgument>(arguments));
    } catch (const FormatError& error) {
      // The failed call never assigned text, so it still holds the unformatted template. dirty_ is
      // already false, so the error is logged once per change, not at each read.
      VLOG_ERROR_FORMAT("[Localization] The text of \"{0}\" asks for more than its {1} parameters ({2}); it is shown "
                        "unformatted. Give the text as many parameters as its holes.",
                        useRawText_ ? rawText_ : key_, static_cast<int>(parameters_.size()), error.what());
    }
  }
  value_ = std::move(text);
  return value_;
}

}  // namespace Velmora::Localization
