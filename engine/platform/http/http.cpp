/*
 * Static entry points that look up the current HttpSystem on each call and forward the request to
 * it, so nothing is cached between calls. With no system the caller still gets an operation, one
 * that has already failed, rather than null. SendAsync has no transfer path of its own: it goes
 * through Send and settles a task when that operation completes.
 */
#include "engine/platform/http/http.h"

#include <utility>

#include "engine/core/debug.h"
#include "engine/platform/http/http_system.h"

namespace engine {
namespace {

std::shared_ptr<HttpOperation> NoSystem(std::string url) {
  std::string text = "Http: no HttpSystem is running, so the request to " + url +
                     " cannot start; create one and add it to the engine loop (loop.AddSystem(&http))";
  Debug::LogError(text);
  return HttpOperation::Failed(std::move(url), HttpErrorKind::InvalidRequest, std::move(text));
}

}  // namespace

std::shared_ptr<HttpOperation> Http::Send(HttpRequest request) {
  HttpSystem* system = HttpSystem::Current();
  if (system == nullptr) return NoSystem(std::move(request.url));
  return system->Send(std::move(request));
}

Task<HttpResult> Http::SendAsync(HttpRequest request) {
  TaskCompletionSource<HttpResult> completion;
  // Without a system the operation is already done, so this callback runs at once, before the task
  // is returned.
  Send(std::move(request))->OnCompleted([completion](const HttpOperation& operation) mutable {
    completion.TrySetResult(operation.result());
  });
  return completion.task();
}

std::shared_ptr<HttpOperation> Http::Download(std::string url, std::string_view relativePath,
                                              std::string_view baseDirectory, FileDownloadOptions options) {
  HttpSystem* system = HttpSystem::Current();
  if (system == nullptr) return NoSystem(std::move(url));
  return system->Download(std::move(url), relativePath, baseDirectory, std::move(options));
}

}  // namespace engine
