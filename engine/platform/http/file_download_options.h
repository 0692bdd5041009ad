#pragma once
// Settings of a file download beyond its URL and target path.
#include "engine/platform/http/http_headers.h"

namespace engine {

struct FileDownloadOptions {
  // Whole transfer; 0 waits for as long as it takes.
  int timeoutMs = 0;
  HttpHeaderList headers{};
  bool followRedirects = true;
  int maxRedirects = 10;
};

}  // namespace engine
