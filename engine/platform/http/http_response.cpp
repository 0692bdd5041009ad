/*
 * Copies the header's value out, so a missing header and an empty one read the same.
 */
#include "engine/platform/http/http_response.h"

namespace engine {

std::string HttpResponse::GetHeader(std::string_view name) const {
  const std::string* value = FindHttpHeader(headers, name);
  return value != nullptr ? *value : std::string();
}

}  // namespace engine
