#pragma once
// Reading remote tuning texts. Numbers are read whole in the culture-independent form ("20",
// "-1", "2.5"): surrounding spaces, trailing letters, a decimal comma or a value outside the
// type's range make the text unreadable. An unreadable or empty text leaves the current value,
// so a broken remote entry never replaces a working default.
#include <optional>
#include <string>
#include <string_view>

#include "sdk/remote_config/remote_config_keys.h"

namespace Tarnwell::HyperCasual {

class RemoteValue {
 public:
  static std::optional<int> ParseInt(std::string_view text);
  static std::optional<double> ParseDecimal(std::string_view text);
  // "OR" or "AND", exactly.
  static std::optional<std::string> ParseOrAnd(std::string_view text);

  // The text read as the kind, or current when it cannot be; logs one warning naming the key
  // when a non-empty text is rejected.
  static std::string Apply(std::string_view key, RemoteValueKind kind, std::string_view text, std::string current);
};

}  // namespace Tarnwell::HyperCasual
