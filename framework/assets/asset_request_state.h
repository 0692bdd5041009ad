#pragma once

namespace Velmora::Assets {

// The numbers are part of the interface; do not renumber.
enum class AssetRequestState { Idle = 0, Downloading = 1, Loading = 2 };

}  // namespace Velmora::Assets
