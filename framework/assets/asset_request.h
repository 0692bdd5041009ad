#pragma once
// One load or download of the assets service as a caller sees it: its state, progress and
// outcome. TextureRequest and BundleRequest add what was loaded and their events. Held by
// shared_ptr; the service keeps a running request alive. Main thread only.
#include <memory>
#include <string>
#include <string_view>

#include "framework/assets/asset_request_state.h"
#include "framework/assets/assets_request_status_code.h"
#include "framework/assets/i_asset_file_download_request.h"

namespace Velmora::Assets {

class AssetRequest : public std::enable_shared_from_this<AssetRequest> {
 public:
  AssetRequest() = default;
  virtual ~AssetRequest() = default;
  AssetRequest(const AssetRequest&) = delete;
  AssetRequest& operator=(const AssetRequest&) = delete;

  // The transfer behind the request while (and after) it downloads; null otherwise.
  std::shared_ptr<IAssetFileDownloadRequest> FileDownloadRequest{};
  AssetRequestState State = AssetRequestState::Idle;
  bool IsDone = false;
  bool IsSuccessful = false;
  std::string Error{};
  AssetsRequestStatusCode StatusCode = AssetsRequestStatusCode::Success;

  float Progress() const { return progress_; }
  // Raises the progress event of the concrete request.
  void SetProgress(float value);

  // Ends the request: sets the outcome, logs it, sets progress 1, then raises Finished.
  void Finish(bool success);
  // Ends a request that is downloading as closed by the client (499) and stops its transfer.
  // Finished is raised, without the finishing log line.
  void CancelDownload();

 protected:
  virtual void OnProgressUpdated() {}
  virtual void OnFinished() {}

 private:
  float progress_ = 0.0f;
};

}  // namespace Velmora::Assets
