#pragma once
// A text value that is either the translation of a key or a raw text, with format
// parameters. Its current value is computed when asked after a change (or after
// MarkDirty, which the owner calls when the language changes); Changed is raised whenever
// the key, the raw text or a parameter is set.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"

namespace Velmora::Localization {

class LocalizedText {
 public:
  LocalizedText() = default;
  // Copies the content, never the listeners.
  LocalizedText(const LocalizedText& other)
      : key_(other.key_), rawText_(other.rawText_), useRawText_(other.useRawText_), parameters_(other.parameters_) {}
  LocalizedText& operator=(const LocalizedText& other);

  static LocalizedText FromKey(std::string key, std::vector<std::string> parameters = {});
  static LocalizedText FromRawText(std::string text, std::vector<std::string> parameters = {});

  const std::string& Key() const { return key_; }
  bool HasKey() const { return !useRawText_ && !key_.empty(); }
  bool UsesRawText() const { return useRawText_; }
  const std::vector<std::string>& Parameters() const { return parameters_; }

  void SetKey(std::string_view key);
  void SetRawText(std::string_view text);
  void SetParameters(std::vector<std::string> parameters);

  void MarkDirty() { dirty_ = true; }
  // The translation in the active language (the key itself without a running localisation
  // service), or the raw text, formatted with the parameters; unformatted after an error log
  // when the text asks for more parameters than there are.
  const std::string& Value() const;

  engine::Event<> Changed;

 private:
  std::string key_;
  std::string rawText_;
  bool useRawText_ = false;
  std::vector<std::string> parameters_;
  mutable bool dirty_ = true;
  mutable std::string value_;
};

}  // namespace Velmora::Localization
