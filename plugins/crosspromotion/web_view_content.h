#pragma once
// What the desktop web views draw: the first picture of the ad. A device's web view loads the
// host page and lets it show the file named under "$asset_path_0$" of displayContent; the
// desktop has no page engine, so it checks that the host page is there and draws that file
// itself: a picture as it is, a video by its first frame.
//
// Both must be local files (a plain path or a file:// URL): the web views show only what the
// game downloaded into its cache, never an address from elsewhere. A picture is told from a
// video by its first bytes (PNG, JPEG, GIF, BMP); anything else goes to the video decoder.
// Files over kMaxBytes and frames over kMaxSide pixels a side are refused rather than held.
//
// Main thread or any other: it touches no scene.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/render/texture2d.h"

namespace plugins {

struct WebViewContent {
  std::shared_ptr<engine::Texture2D> picture;  // null when it cannot be shown
  std::string error;                            // why, for the log
};

class WebViewContentLoader {
 public:
  static constexpr const char* kAssetPlaceholder = "$asset_path_0$";
  static constexpr std::size_t kMaxBytes = 64u * 1024u * 1024u;
  static constexpr int kMaxSide = 4096;

  static WebViewContent Load(const std::string& hostPagePath, const std::string& displayContent);
  // The path of a local file, or empty when `location` is no plain path or file:// URL.
  static std::string LocalPath(const std::string& location);
};

}  // namespace plugins
