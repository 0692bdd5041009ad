#pragma once
// Outcomes of a framework file download. The numbers are part of the framework's interface
// (the assets service maps them); do not renumber.
#include <string_view>

namespace engine {
struct HttpResult;
}

namespace Velmora::IO {

enum class DownloaderStatusCode {
  Success = 0,
  UnknownError = 1,  // the transfer broke off (no connection, dropped, a redirect loop, ...)
  Timeout = 2,
  FileSaveFailed = 100,
  NoSpaceOnDisk = 101,
  FileAlreadyExist = 102,  // never produced here: downloads overwrite
  BadWebRequest = 400,     // a malformed URL or target path, or a 4xx answer
  WebRequestCanceled = 401,
  ServerError = 500,  // a 5xx answer
};

// The code for a finished engine download: 2xx success, 4xx (and a refused request) a bad
// request, 5xx a server error, any other status (an unfollowed redirect) an unknown error.
DownloaderStatusCode DownloaderStatusCodeFor(const engine::HttpResult& result);

std::string_view ToString(DownloaderStatusCode code);

}  // namespace Velmora::IO
