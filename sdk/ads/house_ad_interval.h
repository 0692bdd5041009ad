#pragma once
// The every-N-th house ad interval of a full-screen format, from the remote parameters: left as
// it is while the parameter is unset, -1 (no house ads) when it is not a whole number.
#include <string>

#include "sdk/luma_sdk.h"
#include "sdk/remote_config/remote_value.h"

namespace Tarnwell::HyperCasual {

// True when the parameter was set, whatever it held.
inline bool ReadHouseAdInterval(const char* key, int& interval) {
  const std::string text = LumaSDK::GetParameter(key);
  if (text.empty()) return false;
  interval = RemoteValue::ParseInt(text).value_or(-1);
  return true;
}

}  // namespace Tarnwell::HyperCasual
