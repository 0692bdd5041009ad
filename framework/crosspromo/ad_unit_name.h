#pragma once
#include <string>

#include "framework/crosspromo/ad_unit.h"

namespace Velmora::CrossPromo {

// The enumerator's name ("Banner"); a value outside the enumeration as its number.
std::string ToString(AdUnit adUnit);
bool IsDefined(AdUnit adUnit);

}  // namespace Velmora::CrossPromo
