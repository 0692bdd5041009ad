/*
 * Finds headers by a linear scan that folds only A-Z, so the process locale has no influence.
 */
#include "engine/platform/http/http_headers.h"

namespace engine {
namespace {
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool HttpHeaderNameEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// The pointer refers into headers and goes stale once the list is changed or destroyed.
const std::string* FindHttpHeader(const HttpHeaderList& headers, std::string_view name) {
  for (const auto& [key, value] : headers) {
    if (HttpHeaderNameEquals(key, name)) return &value;
  }
  return nullptr;
}

}  // namespace engine
