#pragma once
// One queued ad. Shared (std::shared_ptr) between its queue and the download requests that
// wait for its files; the download manager writes the local paths under its request lock.
#include <string>

namespace Velmora::CrossPromo {

struct AdData {
  std::string internalIdentifier{};
  std::string name{};
  std::string remoteHostAssetUrl{};
  std::string remoteContentAssetUrl{};
  std::string impressionUrl{};
  std::string clickUrl{};
  std::string creationId{};
  std::string mediaType{};
  // Full paths of the downloaded files; empty until downloaded.
  std::string localContentAssetUrl{};
  std::string localHostAssetUrl{};

  bool HostAssetReady() const { return remoteHostAssetUrl.empty() || !localHostAssetUrl.empty(); }
  bool ContentAssetReady() const { return remoteContentAssetUrl.empty() || !localContentAssetUrl.empty(); }
  bool IsFullyReady() const { return HostAssetReady() && ContentAssetReady(); }
};

}  // namespace Velmora::CrossPromo
