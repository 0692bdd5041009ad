#pragma once
// Settings of a file download beyond its URL and target path.
#include "engine/platform/http/http_headers.h"

namespace engine {

struct FileDownloadOptions {
  // Whole transfer; 0 sets no limit on the whole. The connection and stall limits still
  // apply (see HttpRequest, which has the same fields and defaults).
  int timeoutMs = 0;
  int connectTimeoutMs = 30000;
  int lowSpeedBytesPerSecond = 1;
  int lowSpeedTimeSeconds = 60;
  HttpHeaderList headers{};
  bool followRedirects = true;
  int maxRedirects = 10;
};

}  // namespace engine
