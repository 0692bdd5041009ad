/*
 * Gives the text for an asset request's outcome and translates the downloader's codes into those
 * of asset requests. Neither function keeps state.
 */
#include "framework/assets/assets_request_status_code.h"

namespace Velmora::Assets {

std::optional<std::string_view> GetMessage(AssetsRequestStatusCode code) {
  // Without a default case, compilers can warn when a new enumerator has no message here. A number
  // outside the enumeration, such as 3, matches no case and gets no message.
  switch (code) {
    case AssetsRequestStatusCode::Success:
      return "Loading the resource has loaded successfully.";
    case AssetsRequestStatusCode::UnknownError:
      return "Unknown assets request error.";
    case AssetsRequestStatusCode::ResourceSaveFailed:
      return "Unknown error while saving the resource on disk.";
    case AssetsRequestStatusCode::NoSpaceOnDisk:
      return "Not enough space on disk to save the resource.";
    case AssetsRequestStatusCode::ResourceLoadFailed:
      return "Unknown error while loading the resource to memory.";
    case AssetsRequestStatusCode::BadWebRequest:
      return "Invalid web request. Check settings of the resource variant in the config.";
    case AssetsRequestStatusCode::WebRequestCanceled:
      return "Web request has been cancelled.";
    case AssetsRequestStatusCode::AlreadyDownloading:
      return "Already downloading the assets resource by another request.";
    case AssetsRequestStatusCode::ClientClosedRequest:
      return "Client closed the request.";
    case AssetsRequestStatusCode::ServerError:
      return "Unknown server error.";
  }
  return std::nullopt;
}

AssetsRequestStatusCode AssetsRequestStatusCodeFor(IO::DownloaderStatusCode code) {
  using IO::DownloaderStatusCode;
  // ResourceLoadFailed, AlreadyDownloading and ClientClosedRequest do not come out of this
  // mapping; code that needs them sets them itself.
  switch (code) {
    case DownloaderStatusCode::Success:
      return AssetsRequestStatusCode::Success;
    // Callers see one code for both, since either way the download did not end up saved as a new
    // file.
    case DownloaderStatusCode::FileSaveFailed:
    case DownloaderStatusCode::FileAlreadyExist:
      return AssetsRequestStatusCode::ResourceSaveFailed;
    case DownloaderStatusCode::NoSpaceOnDisk:
      return AssetsRequestStatusCode::NoSpaceOnDisk;
    case DownloaderStatusCode::BadWebRequest:
      return AssetsRequestStatusCode::BadWebRequest;
    case DownloaderStatusCode::WebRequestCanceled:
      return AssetsRequestStatusCode::WebRequestCanceled;
    case DownloaderStatusCode::ServerError:
      return AssetsRequestStatusCode::ServerError;
    // A time-out has no code of its own among asset requests, so it is reported as UnknownError,
    // as is a value outside the downloader's enumeration.
    case DownloaderStatusCode::UnknownError:
    case DownloaderStatusCode::Timeout:
      break;
  }
  return AssetsRequestStatusCode::UnknownError;
}

}  // namespace Velmora::Assets
