#pragma once
// A culture names the language rules that case conversion follows: "tr-TR" upper-cases i to
// İ, the invariant culture (empty name) uses the language-neutral Unicode rules.
#include <optional>
#include <string>
#include <string_view>

#include <unicode/locid.h>

namespace Velmora::Utility {

class Culture {
 public:
  // The invariant culture.
  Culture() = default;
  // A BCP 47 tag such as "tr-TR" or "en" ("tr_TR" is accepted too); empty gives the invariant
  // culture. Throws std::invalid_argument for a text that is not a language tag.
  explicit Culture(std::string_view name);

  // Canonical tag ("tr-TR"); empty for the invariant culture.
  const std::string& name() const { return name_; }
  bool IsInvariant() const { return name_.empty(); }
  const icu::Locale& locale() const { return locale_; }

  bool operator==(const Culture& other) const { return name_ == other.name_; }

  static Culture InvariantCulture() { return Culture(); }
  // The override when one is set, else the engine's system locale (language and country),
  // else the invariant culture. The system locale is read on each call; like the engine's
  // locale it belongs to the main thread, the override may be read from any thread.
  static Culture CurrentCulture();
  // Replaces the system locale for CurrentCulture (tests, a language picked in settings);
  // nullopt goes back to the system locale.
  static void SetCurrentCulture(std::optional<Culture> culture);

 private:
  std::string name_;
  icu::Locale locale_ = icu::Locale::getRoot();
};

}  // namespace Velmora::Utility
