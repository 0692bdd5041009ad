#pragma once
// The two faces of the engine's HTTP client, over the current HttpSystem:
//   Send / Download give the engine's request object (poll it, or add completion callbacks);
//   SendAsync gives a Task for code written as async exchanges.
// Both complete on the main thread. Neither throws for a failed exchange: HTTP statuses,
// transport failures and programmer errors (a malformed URL, an unsupported scheme) are all
// in the result's error kind and text. Without a running HttpSystem a request fails at once
// as InvalidRequest, with an error logged. Main thread only.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/task.h"
#include "engine/platform/http/file_download_options.h"
#include "engine/platform/http/http_operation.h"
#include "engine/platform/http/http_request.h"
#include "engine/platform/http/http_result.h"

namespace engine {

class Http {
 public:
  static std::shared_ptr<HttpOperation> Send(HttpRequest request);
  static Task<HttpResult> SendAsync(HttpRequest request);

  // GETs url into baseDirectory/relativePath. The body streams into a part file beside the
  // target, which replaces the target (an existing file is overwritten) only when the whole
  // body arrived with a 2xx status. On any failure (transport, time-out, a status outside 2xx,
  // a write error or a full disk) the part file is deleted and an existing target is left as
  // it was; of an error page only the first 16 KiB are kept in the response, for the log.
  // Missing folders are created once the body starts. An empty, absolute or ".."
  // relativePath is refused as InvalidRequest; a target folder that a symbolic link leads out
  // of baseDirectory is refused as a Save failure before anything is written. Unless the
  // options say otherwise, a connection takes at most 30 s and a transfer that moves less
  // than 1 byte a second for 60 s ends as Timeout, even with no limit on the whole transfer.
  static std::shared_ptr<HttpOperation> Download(std::string url, std::string_view relativePath,
                                                 std::string_view baseDirectory, FileDownloadOptions options = {});
};

}  // namespace engine
