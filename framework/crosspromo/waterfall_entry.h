#pragma once
#include <map>
#include <string>

namespace Velmora::CrossPromo {

// One ad as a waterfall source delivers it. The content file's remote URL is under "video" of
// contentAssetsUrl.
struct WaterfallEntry {
  std::string internalId{};
  std::string targetPlacement{};
  std::string hostAssetUrl{};
  std::map<std::string, std::string> contentAssetsUrl{};
  std::string impressionUrl{};
  std::string clickUrl{};
  std::string displayName{};
  std::string creationId{};
  std::string mediaType{};
};

}  // namespace Velmora::CrossPromo
