#pragma once

namespace Velmora::Localization {

// Stored in label data; do not renumber.
enum class WrapMode { NotAllowed = 0, Allowed = 1 };

}  // namespace Velmora::Localization
