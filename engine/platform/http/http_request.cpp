/*
 * Builds requests on top of the struct's defaults: Get only fills in the URL, while Post copies
 * the body and sets Content-Type only when one is given.
 */
#include "engine/platform/http/http_request.h"

#include <utility>

namespace engine {

HttpRequest HttpRequest::Get(std::string url) {
  HttpRequest request;
  request.url = std::move(url);
  return request;
}

HttpRequest HttpRequest::Post(std::string url, std::string_view body, std::string_view contentType) {
  HttpRequest request;
  request.method = "POST";
  request.url = std::move(url);
  request.SetBody(body);
  if (!contentType.empty()) request.SetHeader("Content-Type", contentType);
  return request;
}

void HttpRequest::SetHeader(std::string_view name, std::string_view value) {
  for (auto& [key, existing] : headers) {
    // Only the first match is replaced; further entries of that name in the list stay.
    if (HttpHeaderNameEquals(key, name)) {
      existing = std::string(value);
      return;
    }
  }
  headers.emplace_back(std::string(name), std::string(value));
}

}  // namespace engine
