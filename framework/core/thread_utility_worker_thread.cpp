/*
 * Runs a body on its own std::thread while two atomic flags link that thread to its handle. Abort
 * raises the flag the body's token reads, and the thread raises the other once the body has
 * returned. The destructor and move assignment join first, since std::thread terminates the
 * process if it is destroyed or overwritten while joinable.
 */
#include "framework/core/thread_utility_worker_thread.h"

#include <pthread.h>

namespace Velmora::Utility {
namespace {

// Linux limits thread names to 15 bytes plus the terminator; cut at a UTF-8 boundary so
// tools that show the name do not print a broken character.
std::string SystemThreadName(const std::string& name) {
  constexpr std::size_t kMaxBytes = 15;
  if (name.size() <= kMaxBytes) return name;
  // name[end] is the first byte dropped: with 14 ASCII bytes and a two-byte character, end steps
  // from 15 to 14.
  std::size_t end = kMaxBytes;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return name.substr(0, end);
}

}  // namespace

WorkerThread& WorkerThread::operator=(WorkerThread&& other) noexcept {
  if (this != &other) {
    if (thread_.joinable()) thread_.join();
    name_ = std::move(other.name_);
    state_ = std::move(other.state_);
    thread_ = std::move(other.thread_);
  }
  return *this;
}

WorkerThread::~WorkerThread() {
  if (thread_.joinable()) thread_.join();
}

WorkerThread WorkerThread::Start(std::string name, std::function<void(CancellationToken)> body) {
  WorkerThread worker;
  worker.name_ = std::move(name);
  worker.state_ = std::make_shared<State>();
  std::shared_ptr<State> state = worker.state_;
  // The pointer aims at abortRequested but shares ownership of the whole State, so a token copy
  // outlives the handle.
  CancellationToken token(std::shared_ptr<const std::atomic<bool>>(state, &state->abortRequested));
  worker.thread_ = std::thread([state, token, systemName = SystemThreadName(worker.name_), body = std::move(body)] {
    if (!systemName.empty()) pthread_setname_np(pthread_self(), systemName.c_str());
    if (body) body(token);
    state->finished.store(true, std::memory_order_release);
  });
  return worker;
}

void WorkerThread::Abort() {
  if (state_) state_->abortRequested.store(true, std::memory_order_release);
}

void WorkerThread::Join() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace Velmora::Utility
