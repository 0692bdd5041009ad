#pragma once
// What to send: a plain value, copied into the transfer when it starts, so the caller may
// drop or reuse it at once.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/http/http_headers.h"

namespace engine {

struct HttpRequest {
  // Any HTTP token ("GET", "POST", "PUT", "DELETE", "HEAD", ...); empty means GET.
  std::string method = "GET";
  // Absolute http:// or https:// URL; other schemes end the request as InvalidRequest.
  std::string url{};
  // Sent in this order. A body without a Content-Type goes out as
  // application/x-www-form-urlencoded, as libcurl (and the original engine) do.
  HttpHeaderList headers{};
  std::vector<std::uint8_t> body{};
  // Whole transfer, connection included; 0 sets no limit on the whole, but the two limits
  // below still end a transfer that hangs.
  int timeoutMs = 0;
  // Longest wait for the connection (name lookup, TCP, TLS); 0 leaves libcurl's 300 s.
  int connectTimeoutMs = 30000;
  // Ends the transfer as Timeout once it moved fewer than lowSpeedBytesPerSecond for
  // lowSpeedTimeSeconds in a row (waiting for the answer counts): a server that accepts and
  // never answers, or stalls halfway, cannot hold it forever. 0 in either turns this off.
  int lowSpeedBytesPerSecond = 1;
  int lowSpeedTimeSeconds = 60;
  bool followRedirects = true;
  // Redirects followed before the request ends as a Transport error (a redirect loop).
  int maxRedirects = 10;

  static HttpRequest Get(std::string url);
  static HttpRequest Post(std::string url, std::string_view body, std::string_view contentType);

  // Replaces the value of an existing header of that name (any case), else appends one.
  void SetHeader(std::string_view name, std::string_view value);
  void SetBody(std::string_view text) { body.assign(text.begin(), text.end()); }
};

}  // namespace engine
