#pragma once
// Language names are identifiers matched without regard to letter case, and translation
// tables are keyed by the lower-case name ("english").
#include <string>
#include <string_view>

namespace Velmora::Localization {

// ASCII case folding only: configured names are system-language names, and a culture's
// casing rules (Turkish dotless i) must not change which language a name means.
bool LanguageNamesEqual(std::string_view a, std::string_view b);
std::string LowerCaseLanguageName(std::string_view name);

}  // namespace Velmora::Localization
