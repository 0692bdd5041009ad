/*
 * Fetches ad files through the assets service with a limited number of transfers at once and
 * writes the local paths into the ads that wait for them. QueueAssetDownload records a request and
 * calls StartNext, which starts one pending request if a slot is free. Each completion ends in
 * Succeeded or Failed, which frees the slot and calls StartNext again, so the queue drains without
 * a timer or a thread of its own.
 */
#include "framework/crosspromo/assets_download_manager.h"

#include <algorithm>
#include <utility>

#include "framework/assets/i_assets_service.h"
#include "framework/core/core.h"
#include "framework/core/log.h"

namespace Velmora::CrossPromo {

// Kept in a shared_ptr apart from the manager so that StartNext can give completions a weak
// handle; once the manager is gone, a late completion finds nothing to lock and does nothing.
struct AssetsDownloadManager::State : std::enable_shared_from_this<State> {
  struct Pending {
    float priority = 0.0f;
    // Breaks ties: of two requests with equal priority, the one queued earlier starts first.
    std::uint64_t order = 0;
    std::shared_ptr<AssetRequest> request;
  };

  AssetsServiceLookup lookup;
  mutable std::recursive_mutex requestLock;
  // Entries stay after their download ends. That is how a later ad gets the stored path at once
  // and how a failure is remembered.
  std::map<std::string, std::shared_ptr<AssetRequest>> requests;
  // Holds requests that have not started; StartNext removes one as it starts it.
  std::vector<Pending> queue;
  std::uint64_t nextOrder = 0;
  // Raised in StartNext and lowered once per completion, in Succeeded or Failed. A path that
  // skipped the decrement would lose a slot for good.
  int activeDownloads = 0;
  int maximumActiveDownloads = 3;

  static void WritePath(AdData& element, bool isContent, const std::string& path) {
    (isContent ? element.localContentAssetUrl : element.localHostAssetUrl) = path;
  }

  // Call with requestLock held, and drop the pointer before the queue changes, since it points
  // into the vector.
  Pending* FindPending(const std::string& url) {
    for (Pending& pending : queue) {
      if (pending.request->remoteUrl == url) return &pending;
    }
    return nullptr;
  }

  // Takes the next request under the lock, then asks the assets service outside it, so a
  // completion that comes back at once can take the lock itself.
  void StartNext() {
    std::shared_ptr<AssetRequest> next;
    {
      std::lock_guard lock(requestLock);
      if (activeDownloads >= maximumActiveDownloads || queue.empty()) return;
      // Among (priority 2, order 0), (1, order 3) and (1, order 1), the last is taken.
      auto smallest = std::min_element(queue.begin(), queue.end(), [](const Pending& a, const Pending& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
      });
      next = smallest->request;
      queue.erase(smallest);
      // The slot is taken before the lock is released, so another StartNext cannot exceed the
      // limit.
      ++activeDownloads;
      next->isBeingDownloaded = true;
    }
    Assets::IAssetsService* service = lookup ? lookup() : Core::GetService<Assets::IAssetsService>();
    const std::weak_ptr<State> weak = weak_from_this();
    if (service == nullptr) {
      // Failed frees the slot and calls StartNext again, so while no service is found the pending
      // requests fail one after another until the queue is empty.
      Failed(next->remoteUrl);
      return;
    }
    // Completions are matched by the URL asked for: a copy found in the cache comes back as a
    // request without a transfer, whose FileUrl is empty.
    service->DownloadTemporaryResource(
        next->remoteUrl, 1, {},
        [weak, url = next->remoteUrl](const std::shared_ptr<Assets::IAssetFileDownloadRequest>& request) {
          if (auto self = weak.lock()) self->Succeeded(url, request->DestinationPath());
        },
        [weak, url = next->remoteUrl](const std::shared_ptr<Assets::IAssetFileDownloadRequest>&) {
          if (auto self = weak.lock()) self->Failed(url);
        });
  }

  void Succeeded(const std::string& fileUrl, const std::string& destination) {
    Log::InfoFormat("[CP] Received asset {0} {1}", fileUrl, destination);
    {
      std::lock_guard lock(requestLock);
      auto found = requests.find(fileUrl);
      if (found == requests.end()) {
        Log::WarningFormat("[CP] Could not find matching request for url {0}", fileUrl);
      } else {
        // Stored for ads that ask later; the ads already waiting get the path in the next line.
        found->second->localUrl = destination;
        for (const auto& element : found->second->elements) WritePath(*element, found->second->isContent, destination);
      }
      // Also runs for an unknown URL, because the transfer has ended either way.
      --activeDownloads;
    }
    StartNext();
  }

  void Failed(const std::string& fileUrl) {
    {
      std::lock_guard lock(requestLock);
      auto found = requests.find(fileUrl);
      // Waiting ads keep an empty path. The prefetch sees the flag through HasFailed and passes
      // over them.
      if (found != requests.end()) found->second->failed = true;
      --activeDownloads;
    }
    Log::ErrorFormat("[CP] Could not download asset {0}", fileUrl);
    StartNext();
  }
};

AssetsDownloadManager::AssetsDownloadManager(AssetsServiceLookup lookup) : state_(std::make_shared<State>()) {
  state_->lookup = std::move(lookup);
}

AssetsDownloadManager::~AssetsDownloadManager() = default;

// A new URL becomes a pending request. A known one only gains another waiting ad, which receives
// the path at once if the file is already there, or moves the request forward if it is still
// pending.
void AssetsDownloadManager::QueueAssetDownload(const std::string& remoteUrl, bool isContent,
                                               const std::shared_ptr<AdData>& element, int priority) {
  {
    std::lock_guard lock(state_->requestLock);
    auto found = state_->requests.find(remoteUrl);
    if (found != state_->requests.end()) {
      AssetRequest& request = *found->second;
      request.elements.push_back(element);
      if (!request.localUrl.empty()) {
        State::WritePath(*element, isContent, request.localUrl);
      } else if (!request.isBeingDownloaded) {
        if (State::Pending* pending = state_->FindPending(remoteUrl)) {
          // Each further ask at least halves the value: pending at 2 and asked for again with 2
          // gives 1, a third ask gives 0.5. A file wanted by many ads thus starts sooner.
          pending->priority = std::min(pending->priority * 0.5f, static_cast<float>(priority) * 0.5f);
        }
      }
    } else {
      auto request = std::make_shared<AssetRequest>();
      request->remoteUrl = remoteUrl;
      request->isContent = isContent;
      request->elements.push_back(element);
      state_->requests.emplace(remoteUrl, request);
      state_->queue.push_back({static_cast<float>(priority), state_->nextOrder++, request});
    }
  }
  // Called after the lock scope, because the assets service may complete at once and run further
  // code from inside this call.
  state_->StartNext();
}

bool AssetsDownloadManager::IsQueued(const std::string& assetUrl) const {
  std::lock_guard lock(state_->requestLock);
  return state_->FindPending(assetUrl) != nullptr;
}

// Compares pointers, so another AdData with the same contents does not count as waiting.
bool AssetsDownloadManager::IsQueuedFor(const std::string& assetUrl, const std::shared_ptr<AdData>& element) const {
  std::lock_guard lock(state_->requestLock);
  const State::Pending* pending = state_->FindPending(assetUrl);
  if (pending == nullptr) return false;
  const auto& waiting = pending->request->elements;
  return std::find(waiting.begin(), waiting.end(), element) != waiting.end();
}

bool AssetsDownloadManager::HasFailed(const std::string& assetUrl) const {
  std::lock_guard lock(state_->requestLock);
  auto found = state_->requests.find(assetUrl);
  return found != state_->requests.end() && found->second->failed;
}

// activeDownloads stays as it is: running transfers still give back their slots when they end.
void AssetsDownloadManager::StopAllDownloads() {
  std::lock_guard lock(state_->requestLock);
  state_->queue.clear();
}

int AssetsDownloadManager::MaximumActiveDownloads() const {
  std::lock_guard lock(state_->requestLock);
  return state_->maximumActiveDownloads;
}

// Starts and stops nothing itself; the new limit is read at the next queued file or completion.
void AssetsDownloadManager::SetMaximumActiveDownloads(int value) {
  std::lock_guard lock(state_->requestLock);
  state_->maximumActiveDownloads = value;
}

int AssetsDownloadManager::ActiveDownloads() const {
  std::lock_guard lock(state_->requestLock);
  return state_->activeDownloads;
}

// Returns the live request, not a snapshot: a completion can still change its fields after the
// lock is released.
std::shared_ptr<const AssetRequest> AssetsDownloadManager::FindRequest(const std::string& remoteUrl) const {
  std::lock_guard lock(state_->requestLock);
  auto found = state_->requests.find(remoteUrl);
  return found == state_->requests.end() ? nullptr : found->second;
}

// Halving cannot take a priority below zero, so -1 stays distinct as long as callers pass zero or
// more.
float AssetsDownloadManager::PendingPriority(const std::string& remoteUrl) const {
  std::lock_guard lock(state_->requestLock);
  const State::Pending* pending = state_->FindPending(remoteUrl);
  return pending != nullptr ? pending->priority : -1.0f;
}

}  // namespace Velmora::CrossPromo
