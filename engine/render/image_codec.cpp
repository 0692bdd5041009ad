/*
 * Converts between encoded picture bytes and a texture's 32-bit pixels, with stb doing the
 * decoding and encoding. A resource path flows through LoadTextureFromResources to DecodeImage and
 * then LoadImage, which does the pixel work; EncodeToPNG is the reverse trip. The two sides
 * disagree on row order, so both directions copy row by row with the row index mirrored. Failures
 * are logged where they are detected, and callers pass the empty result on.
 */
#include "engine/render/image_codec.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <climits>
#include <cstring>

#include "engine/core/debug.h"
#include "engine/platform/resources.h"

namespace engine {
namespace {

// Owns the buffer stb allocates, so that every return from LoadImage releases it. Freeing a null
// pointer is harmless, which covers a failed decode.
struct StbPixels {
  unsigned char* data = nullptr;
  ~StbPixels() { stbi_image_free(data); }
};

// Write callback for stb, which may deliver the file in several pieces; context is the output
// vector, and appending keeps the pieces in order.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* begin = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), begin, begin + size);
}

}  // namespace

bool ImageConversion::LoadImage(Texture2D& texture, std::span<const std::uint8_t> bytes) {
  // stb takes the length as an int, so a larger size would not survive the cast below.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    Debug::LogError("ImageConversion.LoadImage: no picture data (" + std::to_string(bytes.size()) +
                    " bytes); pass the bytes of a PNG or JPEG file");
    return false;
  }
  int width = 0;
  int height = 0;
  int channels = 0;
  StbPixels pixels;
  // The final 4 asks for RGBA whatever the file holds, so a row is width * 4 bytes even for a grey
  // or RGB picture. channels receives the file's own count and must not be used for the row size.
  pixels.data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
  if (pixels.data == nullptr || width <= 0 || height <= 0) {
    const char* reason = stbi_failure_reason();
    Debug::LogError(std::string("ImageConversion.LoadImage: the data is not a decodable PNG or JPEG picture (") +
                    (reason != nullptr ? reason : "unknown reason") + "); check the file '" + texture.name + "'");
    return false;
  }
  // Resizing waits until decoding has succeeded; doing it earlier would lose the old pixels on a
  // bad file.
  texture.Resize(width, height);
  std::vector<Color32>& target = texture.MutablePixels();
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    // stb gives the top row first; the texture wants the bottom row first.
    const unsigned char* source = pixels.data + static_cast<std::size_t>(height - 1 - y) * rowBytes;
    std::memcpy(&target[static_cast<std::size_t>(y) * width], source, rowBytes);
  }
  texture.Apply();
  return true;
}

std::vector<std::uint8_t> ImageConversion::EncodeToPNG(const Texture2D& texture) {
  std::vector<std::uint8_t> png;
  const int width = texture.width();
  const int height = texture.height();
  if (width == 0 || height == 0) {
    Debug::LogError("ImageConversion.EncodeToPNG: texture '" + texture.name + "' has no pixels; resize it before encoding");
    return png;
  }
  // PNG stores the top row first; the texture keeps the bottom row first.
  const std::vector<Color32>& pixels = texture.GetPixels32();
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  std::vector<unsigned char> topFirst(rowBytes * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    // With height 3, texture row 0 lands in output row 2, row 1 stays in the middle and row 2
    // becomes output row 0.
    std::memcpy(&topFirst[static_cast<std::size_t>(height - 1 - y) * rowBytes],
                &pixels[static_cast<std::size_t>(y) * width], rowBytes);
  }
  // The last argument is the distance between row starts in bytes; the rows are packed without
  // padding, so it equals rowBytes. A zero result means failure.
  if (stbi_write_png_to_func(&AppendBytes, &png, width, height, 4, topFirst.data(), static_cast<int>(rowBytes)) == 0) {
    Debug::LogError("ImageConversion.EncodeToPNG: encoding texture '" + texture.name + "' failed");
    // Drops whatever the callback had already appended, so a caller sees either a whole file or
    // nothing.
    png.clear();
  }
  return png;
}

std::shared_ptr<Texture2D> ImageConversion::DecodeImage(std::span<const std::uint8_t> bytes, std::string name) {
  auto texture = std::make_shared<Texture2D>();
  // Named before loading because LoadImage puts the texture's name in its decode error.
  texture->name = std::move(name);
  if (!LoadImage(*texture, bytes)) return nullptr;
  return texture;
}

std::shared_ptr<Texture2D> LoadTextureFromResources(std::string_view path) {
  std::optional<std::vector<std::uint8_t>> bytes = Resources::LoadBytes(path);
  std::string name(path);
  if (!bytes) {
    Debug::LogError("LoadTextureFromResources: no packaged picture at '" + name +
                    "'; add it under content/resources/ with a .png or .jpg extension");
    return nullptr;
  }
  // The texture is named after the last path segment: "UI/Coin" has its slash at 2, so three
  // characters go and "Coin" remains. A path without a slash is kept whole.
  if (auto slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
  return ImageConversion::DecodeImage(*bytes, std::move(name));
}

}  // namespace engine
