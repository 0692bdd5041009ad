/*
 * Holds the state of one request up to its single completion and hands the result to the
 * registered callbacks. Complete is the one place that sets done_: the HTTP system calls it when a
 * transfer ends, and Failed calls it at once on a fresh operation. Callbacks added before that
 * wait in callbacks_; later ones run directly.
 */
#include "engine/platform/http/http_operation.h"

#include <exception>
#include <utility>

#include "engine/core/debug.h"
#include "engine/platform/http/http_system.h"

namespace engine {

// make_shared needs a public constructor; the private Key keeps outside code from naming the
// argument it takes.
HttpOperation::HttpOperation(Key, std::string url, std::filesystem::path downloadPath)
    : url_(std::move(url)), downloadPath_(std::move(downloadPath)) {}

std::shared_ptr<HttpOperation> HttpOperation::Create(std::string url, std::filesystem::path downloadPath) {
  return std::make_shared<HttpOperation>(Key{}, std::move(url), std::move(downloadPath));
}

std::shared_ptr<HttpOperation> HttpOperation::Failed(std::string url, HttpErrorKind kind, std::string errorText) {
  auto operation = Create(std::move(url), {});
  HttpResult result;
  result.error = kind;
  result.errorText = std::move(errorText);
  operation->Complete(std::move(result));
  return operation;
}

void HttpOperation::Abort() {
  if (!done_ && system_ != nullptr) system_->Abort(*this);
}

void HttpOperation::OnCompleted(std::function<void(const HttpOperation&)> callback) {
  if (!callback) return;
  if (done_) {
    RunCallback(callback);
  } else {
    callbacks_.push_back(std::move(callback));
  }
}

void HttpOperation::Complete(HttpResult result) {
  // The first outcome wins: a second call changes nothing and runs no callback.
  if (done_) return;
  system_ = nullptr;
  result_ = std::move(result);
  progress_ = 1.0f;
  done_ = true;
  // Moved out first: a callback that adds another gets it run at once (done_ is set).
  auto callbacks = std::move(callbacks_);
  callbacks_.clear();
  for (const auto& callback : callbacks) RunCallback(callback);
}

void HttpOperation::RunCallback(const std::function<void(const HttpOperation&)>& callback) const {
  try {
    callback(*this);
  } catch (const std::exception& error) {
    Debug::LogError(std::string("Http: a completion callback for ") + url_ + " threw: " + error.what());
  } catch (...) {
    Debug::LogError("Http: a completion callback for " + url_ + " threw a non-standard exception");
  }
}

}  // namespace engine
