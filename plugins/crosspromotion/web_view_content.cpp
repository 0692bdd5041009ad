/*
 * Turns a host page location and the display content's JSON into one texture to draw, or an error
 * text. Load goes from cheap checks to costly ones: both paths, the file size, then the first
 * bytes, which choose between the picture path and FirstVideoFrame. Either path tests the size in
 * pixels before it takes any pixels. A failure returns at once with a null picture, so callers
 * need to test only that field, and no state is kept between calls.
 */
#include "plugins/crosspromotion/web_view_content.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

#include "engine/render/image_codec.h"
#include "engine/render/video/ffmpeg_video_decoder.h"

namespace plugins {
namespace {

bool StartsWith(const std::string& bytes, std::string_view prefix) {
  return bytes.size() >= prefix.size() && std::string_view(bytes).substr(0, prefix.size()) == prefix;
}

// The longest signature has 4 bytes, so the 8 that Load reads are enough to decide.
bool IsPicture(const std::string& head) {
  return StartsWith(head, "\x89PNG") || StartsWith(head, "\xFF\xD8\xFF") || StartsWith(head, "GIF8") ||
         StartsWith(head, "BM");
}

WebViewContent Failure(std::string why) { return WebViewContent{nullptr, std::move(why)}; }

WebViewContent FirstVideoFrame(const std::string& path) {
  engine::FfmpegVideoDecoder decoder;
  if (!decoder.Open(path, false)) return Failure("the content " + path + " is neither a picture nor a video (" + decoder.error() + ")");
  const engine::VideoInfo& info = decoder.info();
  // Sides of zero or less are refused along with oversized ones, before a frame is taken. A side
  // of 4096 passes, 4097 does not.
  if (info.width <= 0 || info.height <= 0 || info.width > WebViewContentLoader::kMaxSide ||
      info.height > WebViewContentLoader::kMaxSide) {
    return Failure("the video " + path + " is " + std::to_string(info.width) + " x " + std::to_string(info.height) +
                   " pixels, beyond the 4096 a side shown");
  }
  std::vector<engine::Color32> pixels;
  int index = 0;
  if (!decoder.TakeFrame(pixels, index)) return Failure("the video " + path + " has no frame to show (" + decoder.error() + ")");
  auto texture = std::make_shared<engine::Texture2D>(info.width, info.height, "WebView/" + path);
  texture->wrapMode = engine::TextureWrapMode::Clamp;
  if (!texture->SetPixels32(std::move(pixels))) return Failure("the video " + path + " gave a frame of the wrong size");
  texture->Apply();
  return WebViewContent{std::move(texture), {}};
}

}  // namespace

std::string WebViewContentLoader::LocalPath(const std::string& location) {
  std::string path = location;
  if (StartsWith(path, "file://")) {
    path.erase(0, 7);
  } else if (path.find("://") != std::string::npos || StartsWith(path, "data:") || StartsWith(path, "javascript:")) {
    return {};
  }
  // A zero byte, which a JSON string can carry as an escape, would end the path early in system
  // calls and so name a different file.
  if (path.empty() || path.find('\0') != std::string::npos) return {};
  return path;
}

WebViewContent WebViewContentLoader::Load(const std::string& hostPagePath, const std::string& displayContent) {
  std::error_code error;
  const std::string page = LocalPath(hostPagePath);
  // The error_code form makes a path that cannot be examined count as no file instead of throwing.
  if (page.empty() || !std::filesystem::is_regular_file(page, error)) {
    return Failure("the host page '" + hostPagePath + "' is not a local file");
  }
  // With exceptions turned off, malformed JSON gives a discarded value, which is not an object and
  // so ends in the failure below.
  const nlohmann::json content = nlohmann::json::parse(displayContent, nullptr, false);
  const auto asset = content.is_object() ? content.find(kAssetPlaceholder) : content.end();
  if (!content.is_object() || asset == content.end() || !asset->is_string()) {
    return Failure(std::string("the display content names no file under \"") + kAssetPlaceholder + "\"");
  }
  const std::string location = asset->get<std::string>();
  const std::string path = LocalPath(location);
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
    return Failure("the content '" + location + "' is not a local file");
  }
  const auto size = std::filesystem::file_size(path, error);
  if (error || size > kMaxBytes) return Failure("the content " + path + " is larger than 64 MiB");

  std::ifstream in(path, std::ios::binary);
  std::string head(8, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  // Cut to what was really read, so the zero fill of a file under 8 bytes is not taken for
  // content.
  head.resize(static_cast<std::size_t>(in.gcount()));
  if (!IsPicture(head)) return FirstVideoFrame(path);

  in.seekg(0);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  // The size from the header first, so a small file claiming a huge picture is not unpacked.
  int width = 0;
  int height = 0;
  int channels = 0;
  // The cast to int fits, as 64 MiB is 67,108,864 bytes.
  if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels) == 0) {
    return Failure("the picture " + path + " does not decode");
  }
  // At the limit, 4096 × 4096 pixels of four bytes take 64 MiB unpacked.
  if (width > kMaxSide || height > kMaxSide) return Failure("the picture " + path + " is larger than 4096 pixels a side");
  auto picture = engine::ImageConversion::DecodeImage(bytes, "WebView/" + path);
  // A sound header does not prove the data behind it, so decoding has a failure of its own.
  if (!picture) return Failure("the picture " + path + " does not decode");
  // Clamp keeps a scaled picture's edges from blending with the opposite side.
  picture->wrapMode = engine::TextureWrapMode::Clamp;
  return WebViewContent{std::move(picture), {}};
}

}  // namespace plugins
