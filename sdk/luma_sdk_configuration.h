#pragma once
// The app's local SDK configuration: the packaged property list "Android/AndroidConfiguration"
// (XML plist), its top-level dictionary kept as the text form of each value. Texts stay as
// they are; booleans read "True" / "False", integers in decimal, reals in the shortest
// culture-independent form ("0.5"), dates and data are left out. A missing file, a file that
// is not a property list or a root that is not a dictionary gives an empty configuration,
// logged once. Values are settings of the publisher's accounts and may be keys: nothing here
// logs a value.
//
// Main thread only.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Tarnwell::HyperCasual {

class LumaSDKConfiguration {
 public:
  static constexpr const char* kResourcePath = "Android/AndroidConfiguration";

  using Values = std::map<std::string, std::string, std::less<>>;

  // Reads the packaged file (or the text given to UsePackagedText) and makes it the current
  // configuration.
  static void Load();
  // Load reads this text instead of the packaged file, as if it were shipped (tests, tools);
  // none: the packaged file again.
  static void UsePackagedText(std::optional<std::string> text);
  // The configuration the SDK runs with; empty before Load.
  static const Values& Current();
  static void SetCurrent(Values values);
  static std::optional<std::string> Find(std::string_view key);

  // The top-level dictionary of an XML property list; empty (with origin named in one warning)
  // when the text is not one.
  static Values Parse(std::string_view text, std::string_view origin);
};

}  // namespace Tarnwell::HyperCasual
