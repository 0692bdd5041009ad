#pragma once
// Designer files shipped with the game, under <Application::packagedFilesPath()>/resources/,
// named like the original engine's Resources.Load: a '/'-separated path without extension
// ("Android/AndroidConfiguration").
//
// Paths with ".." components or absolute paths are refused with a warning: callers pass
// designer names, but a packaged-file API must never read outside its folder.
// Files are read on each call; nothing is cached. Safe from any thread after
// Application::Configure.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
 public:
  // The file in the path's folder whose name without extension matches. When several do,
  // the first of .txt .json .xml .plist .bytes .png .jpg .jpeg .ttf .otf .mp4 wins, then
  // the alphabetically first name.
  static std::optional<std::filesystem::path> ResolvePath(std::string_view path);
  static bool Exists(std::string_view path);

  // The file's text, without a leading UTF-8 byte order mark (editors on Windows add one).
  static std::optional<std::string> LoadText(std::string_view path);
  static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view path);
};

}  // namespace engine
