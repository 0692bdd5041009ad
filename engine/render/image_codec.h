#pragma once
// Picture files to textures and back, as the original engine's ImageConversion: PNG and JPEG
// decode (anything stb reads, in fact), PNG encode. Decoded rows are flipped so that a texture's
// row 0 is the bottom of the picture. A file that does not decode is a logged error and a false
// or null result; the target texture is left untouched.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/texture2d.h"

namespace engine {

class ImageConversion {
 public:
  // Replaces the texture's size and pixels and calls Apply(). The texture keeps its name,
  // wrap and filter modes.
  static bool LoadImage(Texture2D& texture, std::span<const std::uint8_t> bytes);
  // Empty when the texture has no pixels.
  static std::vector<std::uint8_t> EncodeToPNG(const Texture2D& texture);
  // A fresh texture named `name`, or null when the bytes do not decode.
  static std::shared_ptr<Texture2D> DecodeImage(std::span<const std::uint8_t> bytes, std::string name = {});
};

// A picture under the packaged resources by its extension-less path ("UI/Coin"); null (and a
// logged error) when the file is missing or does not decode.
std::shared_ptr<Texture2D> LoadTextureFromResources(std::string_view path);

}  // namespace engine
