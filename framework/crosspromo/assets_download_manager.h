#pragma once
// Downloads the ads' files as temporary resources of the remote assets service, at most
// MaximumActiveDownloads at a time, smallest priority first. A URL is downloaded once per run:
// every ad asking for it waits on the same request, and a failed URL is not tried again.
//
// requestLock guards the requests, the pending queue and the local paths written into the
// ads; callers that hold a queue's lock take it after theirs, never the reverse. Completions
// arrive from the assets service on the main thread and may outlive the manager (they hold
// it weakly).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/crosspromo/ad_data.h"
#include "framework/crosspromo/asset_request.h"

namespace Velmora::Assets {
class IAssetsService;
}

namespace Velmora::CrossPromo {

class AssetsDownloadManager {
 public:
  // Answers the assets service to download through; null fails each download with its log.
  using AssetsServiceLookup = std::function<Assets::IAssetsService*()>;

  // Without a lookup the framework's registered assets service is used.
  explicit AssetsDownloadManager(AssetsServiceLookup lookup = {});
  ~AssetsDownloadManager();
  AssetsDownloadManager(const AssetsDownloadManager&) = delete;
  AssetsDownloadManager& operator=(const AssetsDownloadManager&) = delete;

  void QueueAssetDownload(const std::string& remoteUrl, bool isContent, const std::shared_ptr<AdData>& element,
                          int priority);
  // Whether a request for the URL waits and has not started.
  bool IsQueued(const std::string& assetUrl) const;
  // Whether the element already waits on a request for the URL that has not started. Ads of
  // other units share files (the full-screen host page, the portrait video), so a URL pending
  // for one ad says nothing about another.
  bool IsQueuedFor(const std::string& assetUrl, const std::shared_ptr<AdData>& element) const;
  // Whether the URL's download ended without a file (final for this run).
  bool HasFailed(const std::string& assetUrl) const;
  // Forgets the pending requests; started downloads run to their end.
  void StopAllDownloads();

  int MaximumActiveDownloads() const;
  void SetMaximumActiveDownloads(int value);
  int ActiveDownloads() const;
  // The request ever made for the URL, or null (tests and diagnostics).
  std::shared_ptr<const AssetRequest> FindRequest(const std::string& remoteUrl) const;
  // The priority of a pending request, or -1 when the URL is not pending.
  float PendingPriority(const std::string& remoteUrl) const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace Velmora::CrossPromo
