#pragma once
// What came back: the final response, after any redirects that were followed.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/http/http_headers.h"

namespace engine {

struct HttpResponse {
  // 0 when no response arrived (transport failure, invalid request).
  int statusCode = 0;
  HttpHeaderList headers{};
  // For a file download that succeeded the body went to the file and this stays empty; a
  // failed download keeps the server's error body here.
  std::vector<std::uint8_t> body{};
  // The URL of the final response (differs from the request's after followed redirects).
  std::string effectiveUrl{};

  bool HasHeader(std::string_view name) const { return FindHttpHeader(headers, name) != nullptr; }
  // The first header of that name in any case; empty when absent.
  std::string GetHeader(std::string_view name) const;
  std::string contentType() const { return GetHeader("Content-Type"); }
  // The raw Location header (possibly relative), e.g. of a redirect that was not followed.
  std::string location() const { return GetHeader("Location"); }
  std::string text() const { return std::string(body.begin(), body.end()); }
};

}  // namespace engine
