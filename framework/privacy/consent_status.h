#pragma once
// The player's answer for one consent type. Stored as these integers (Unknown also stands
// for "nothing stored"), so the values never change.
#include <optional>
#include <string>

namespace Velmora::Privacy {

enum class ConsentStatus : int {
  Unknown = 0,
  Granted = 1,
  Denied = 2,
};

// The enumerator's name; a value outside the enumeration as its number.
std::string ToString(ConsentStatus status);

// The status a stored integer stands for; none for a value that is no status.
std::optional<ConsentStatus> ConsentStatusFromInt(int value);

}  // namespace Velmora::Privacy
