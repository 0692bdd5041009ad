#pragma once
// The metadata file written beside every cached file (its path + ".meta"): the version the
// file was downloaded for, the Content-Type it came with and the extension appended to its
// name. A file whose metadata does not parse counts as not cached.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Velmora::Assets {

struct AssetMetadata {
  std::uint32_t fileVersion = 0;
  std::string mimeType{};
  // With its dot (".png"), or empty.
  std::string fileExtension{};

  // {"fileVersion": 3, "mimeType": "image/png", "fileExtension": ".png"}
  std::string ToJson() const;
  // None for anything that is not such an object: not JSON, a fileVersion that is not an
  // unsigned 32-bit number, or an extension that is not a dot and up to 10 letters or
  // digits (so a tampered file cannot steer a cache path elsewhere).
  static std::optional<AssetMetadata> Parse(std::string_view json);
};

// The extension for a download's Content-Type, by exact text; empty for any other text
// (a type with parameters, such as "video/mp4; codecs=avc1", included).
std::string ExtensionForMimeType(std::string_view mimeType);

}  // namespace Velmora::Assets
