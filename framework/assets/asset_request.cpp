/*
 * Holds the two ways a request ends, Finish and CancelDownload. Both set the outcome before
 * raising events, so handlers can read it, and both leave the request Idle with progress 1.
 */
#include "framework/assets/asset_request.h"

#include "framework/core/log.h"

namespace Velmora::Assets {

void AssetRequest::SetProgress(float value) {
  progress_ = value;
  OnProgressUpdated();
}

void AssetRequest::Finish(bool success) {
  if (success) {
    IsSuccessful = true;
    VLOG_INFO("Asset request has been completed.");
  } else {
    IsSuccessful = false;
    // Set Error and StatusCode before calling Finish(false) to keep them; an empty Error replaces
    // both with the unknown error.
    if (Error.empty()) {
      Error = "Unknown texture request error.";
      StatusCode = AssetsRequestStatusCode::UnknownError;
      VLOG_ERROR("Asset request finished with an unknown error.");
    } else {
      VLOG_ERROR_FORMAT("Asset request finished with an error: \"{0}\".", Error);
    }
  }
  // Progress handlers run here with the outcome set but IsDone still false; it turns true before
  // OnFinished.
  SetProgress(1.0f);
  IsDone = true;
  State = AssetRequestState::Idle;
  OnFinished();
}

void AssetRequest::CancelDownload() {
  // Ending sets State to Idle, so a second cancel stops here and raises no second Finished.
  if (State != AssetRequestState::Downloading) {
    VLOG_WARNING("Cannot cancel request which is currently not downloading file.");
    return;
  }
  // The outcome is set before the transfer stops: its failure arrives at once and must find
  // the request already ended.
  IsSuccessful = false;
  Error = "Client closed the request.";
  StatusCode = AssetsRequestStatusCode::ClientClosedRequest;
  IsDone = true;
  State = AssetRequestState::Idle;
  if (FileDownloadRequest) FileDownloadRequest->CancelDownload();
  SetProgress(1.0f);
  OnFinished();
}

}  // namespace Velmora::Assets
