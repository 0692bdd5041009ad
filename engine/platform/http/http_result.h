#pragma once
// The outcome of one request: the response (whatever part of it arrived) and the error.
#include <string>

#include "engine/platform/http/http_error_kind.h"
#include "engine/platform/http/http_response.h"

namespace engine {

struct HttpResult {
  HttpResponse response{};
  HttpErrorKind error = HttpErrorKind::None;
  // Empty on success. Names what failed, e.g. "HTTP/1.1 404 Not Found" or libcurl's reason.
  std::string errorText{};
  // A Save error caused by a full disk (ENOSPC), so callers can tell the user to free space.
  bool diskFull = false;

  bool ok() const { return error == HttpErrorKind::None; }
};

}  // namespace engine
