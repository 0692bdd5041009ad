#pragma once
// One file transfer of the assets service, as its callers see it.
#include <functional>
#include <memory>
#include <string>

#include "framework/assets/assets_request_status_code.h"

namespace Velmora::Assets {

class IAssetFileDownloadRequest {
 public:
  using ProgressCallback = std::function<void(float progress)>;
  using Callback = std::function<void(const std::shared_ptr<IAssetFileDownloadRequest>& request)>;

  virtual ~IAssetFileDownloadRequest() = default;

  virtual bool IsDone() const = 0;
  virtual bool IsSuccessful() const = 0;
  virtual AssetsRequestStatusCode StatusCode() const = 0;
  virtual std::string Error() const = 0;
  // Where the file is (or will be), as a full path.
  virtual std::string DestinationPath() const = 0;
  virtual std::string FileUrl() const = 0;

  virtual void StartDownload() = 0;
  virtual void StartDownload(ProgressCallback progress, Callback succeeded, Callback failed) = 0;
  virtual void CancelDownload() = 0;
};

}  // namespace Velmora::Assets
