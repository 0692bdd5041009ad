/*
 * Sorts an asset into picture, text, JSON, video or binary by finding its lower-cased extension in
 * a fixed table, without looking at its contents.
 */
#include "engine/platform/archive/asset_archive_format.h"

#include <array>
#include <string>
#include <utility>

namespace engine {

AssetKind AssetKindOf(std::string_view assetName) {
  const auto slash = assetName.find_last_of('/');
  // Folders are cut off first so that their dots do not count: "v1.2/readme" has no extension and
  // is Binary.
  const std::string_view file = slash == std::string_view::npos ? assetName : assetName.substr(slash + 1);
  const auto dot = file.find_last_of('.');
  if (dot == std::string_view::npos) return AssetKind::Binary;
  // The dot is kept to match the table's keys: "UI/Logo.PNG" is looked up as ".png".
  std::string extension(file.substr(dot));
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  // The row count is part of the type, so it has to grow with each added row.
  static const std::array<std::pair<std::string_view, AssetKind>, 15> kKinds = {{
      {".png", AssetKind::Picture},
      {".jpg", AssetKind::Picture},
      {".jpeg", AssetKind::Picture},
      {".gif", AssetKind::Picture},
      {".bmp", AssetKind::Picture},
      {".tga", AssetKind::Picture},
      {".txt", AssetKind::Text},
      {".html", AssetKind::Text},
      {".htm", AssetKind::Text},
      {".xml", AssetKind::Text},
      {".csv", AssetKind::Text},
      {".json", AssetKind::Json},
      {".mp4", AssetKind::Video},
      {".webm", AssetKind::Video},
      {".mov", AssetKind::Video},
  }};
  for (const auto& [known, kind] : kKinds) {
    if (extension == known) return kind;
  }
  return AssetKind::Binary;
}

}  // namespace engine
