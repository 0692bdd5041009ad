/*
 * Trims and lower-cases the text, then compares it whole: " True " gives true, while "1" or an
 * empty text gives none.
 */
#include "framework/crosspromo/native_event_data.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace Velmora::CrossPromo {

std::optional<bool> ParseNativeBool(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  std::string lower(text);
  // The unsigned char parameter keeps std::tolower defined for bytes above 127.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "true") return true;
  if (lower == "false") return false;
  return std::nullopt;
}

}  // namespace Velmora::CrossPromo
