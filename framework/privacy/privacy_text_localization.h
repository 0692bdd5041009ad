#pragma once
// How the privacy view translates its texts: through the localisation service registered with
// Core, or a lookup a test connects (a configured text is its own translation key). Without
// either the texts are shown as configured. Main thread only.
#include <functional>
#include <optional>
#include <string>

namespace Velmora::Privacy {

class PrivacyTextLocalization {
 public:
  // Answers the translation of a key, or none when there is no translation for it.
  using Lookup = std::function<std::optional<std::string>(const std::string& key)>;

  // An empty lookup goes back to the registered localisation service.
  static void Connect(Lookup lookup);
  static bool IsConnected();
  // The translation, or the text itself when there is none (or nothing is connected).
  static std::string Translate(const std::string& text);
};

}  // namespace Velmora::Privacy
