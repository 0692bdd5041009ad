#pragma once
// Outcomes of asset requests as callers see them. The numbers are part of the interface; do
// not renumber.
#include <optional>
#include <string_view>

#include "framework/core/io/downloader_status_code.h"

namespace Velmora::Assets {

enum class AssetsRequestStatusCode {
  Success = 0,
  UnknownError = 1,
  ResourceSaveFailed = 100,
  NoSpaceOnDisk = 101,
  ResourceLoadFailed = 200,
  BadWebRequest = 400,
  WebRequestCanceled = 401,
  AlreadyDownloading = 402,
  ClientClosedRequest = 499,
  ServerError = 500,
};

// The message of a code; none for a value outside the enumeration.
std::optional<std::string_view> GetMessage(AssetsRequestStatusCode code);

AssetsRequestStatusCode AssetsRequestStatusCodeFor(IO::DownloaderStatusCode code);

}  // namespace Velmora::Assets
