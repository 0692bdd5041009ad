/*
 * Converts a consent status to text and a plain integer to a status, refusing numbers outside the
 * enumeration.
 */
#include "framework/privacy/consent_status.h"

namespace Velmora::Privacy {

std::string ToString(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown:
      return "Unknown";
    case ConsentStatus::Granted:
      return "Granted";
    case ConsentStatus::Denied:
      return "Denied";
  }
  return std::to_string(static_cast<int>(status));
}

std::optional<ConsentStatus> ConsentStatusFromInt(int value) {
  // This relies on the values running without gaps from 0 to 2: 3 and -1 give none.
  if (value < static_cast<int>(ConsentStatus::Unknown) || value > static_cast<int>(ConsentStatus::Denied)) {
    return std::nullopt;
  }
  return static_cast<ConsentStatus>(value);
}

}  // namespace Velmora::Privacy
