/*
 * Translates the engine's HTTP result into the framework's download codes, and those codes into
 * their names. The error kind decides first; the response status matters only for the Http kind
 * and the disk-full flag only for Save.
 */
#include "framework/core/io/downloader_status_code.h"

#include "engine/platform/http/http_result.h"

namespace Velmora::IO {

DownloaderStatusCode DownloaderStatusCodeFor(const engine::HttpResult& result) {
  switch (result.error) {
    case engine::HttpErrorKind::None:
      return DownloaderStatusCode::Success;
    case engine::HttpErrorKind::Timeout:
      return DownloaderStatusCode::Timeout;
    case engine::HttpErrorKind::Canceled:
      return DownloaderStatusCode::WebRequestCanceled;
    case engine::HttpErrorKind::InvalidRequest:
      return DownloaderStatusCode::BadWebRequest;
    case engine::HttpErrorKind::Save:
      return result.diskFull ? DownloaderStatusCode::NoSpaceOnDisk : DownloaderStatusCode::FileSaveFailed;
    case engine::HttpErrorKind::Http: {
      const int status = result.response.statusCode;
      // 503 gives ServerError and 404 BadWebRequest, while a status outside 400 to 599, such as
      // 302, falls through to UnknownError.
      if (status >= 500 && status < 600) return DownloaderStatusCode::ServerError;
      if (status >= 400 && status < 500) return DownloaderStatusCode::BadWebRequest;
      return DownloaderStatusCode::UnknownError;
    }
    case engine::HttpErrorKind::Transport:
      break;
  }
  // Reached by Transport and by a kind without a case above.
  return DownloaderStatusCode::UnknownError;
}

std::string_view ToString(DownloaderStatusCode code) {
  switch (code) {
    case DownloaderStatusCode::Success:
      return "Success";
    case DownloaderStatusCode::UnknownError:
      return "UnknownError";
    case DownloaderStatusCode::Timeout:
      return "Timeout";
    case DownloaderStatusCode::FileSaveFailed:
      return "FileSaveFailed";
    case DownloaderStatusCode::NoSpaceOnDisk:
      return "NoSpaceOnDisk";
    case DownloaderStatusCode::FileAlreadyExist:
      return "FileAlreadyExist";
    case DownloaderStatusCode::BadWebRequest:
      return "BadWebRequest";
    case DownloaderStatusCode::WebRequestCanceled:
      return "WebRequestCanceled";
    case DownloaderStatusCode::ServerError:
      return "ServerError";
  }
  // Covers a value cast from a number that has no enumerator. With no default label in the switch,
  // compilers can warn when a new enumerator lacks a name.
  return "UnknownError";
}

}  // namespace Velmora::IO
