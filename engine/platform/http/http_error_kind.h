#pragma once
// Why a request did not succeed. Transport problems (nothing usable came back) are kept apart
// from an HTTP status the server chose, because callers retry the first and report the second.
#include <string_view>

namespace engine {

enum class HttpErrorKind {
  None,
  Transport,       // no connection, DNS, refused, connection dropped mid-body, redirect loop
  Timeout,         // the request's timeoutMs passed
  Http,            // a status >= 400 (for file downloads: any final status outside 2xx)
  Canceled,        // Abort(), or the HTTP system shut down first
  InvalidRequest,  // malformed URL, unsupported scheme, bad header or path, no HTTP system
  Save,            // a download could not be written (disk full, unwritable target)
};

std::string_view ToString(HttpErrorKind kind);

}  // namespace engine
