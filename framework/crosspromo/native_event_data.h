#pragma once
#include <optional>
#include <string_view>

namespace Velmora::CrossPromo {

// "True"/"false" in any case, blanks around allowed, as the web views write their flags;
// anything else is none.
std::optional<bool> ParseNativeBool(std::string_view text);

}  // namespace Velmora::CrossPromo
