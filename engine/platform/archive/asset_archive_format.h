#pragma once
// The asset archive format. An archive is a plain zip file, so a designer can make one with
// any zip tool ("cd menu && zip -r ../menu.zip .") or with tools/asset_archive_builder:
//
//   - Every file entry is one asset, named by its path inside the archive with '/' between
//     folders ("ui/logo.png", "texts/intro.txt"). Folder entries are ignored.
//   - Entries are stored or deflated (what every zip tool writes); encrypted entries and other
//     compression methods make the archive unreadable.
//   - An optional entry "archive.json" at the root describes the archive:
//       {"format": 1, "name": "menu"}
//     "name" is the name the archive is found by once loaded; without the entry (or without
//     "name") it is the file name without its extension. An archive of a newer "format" than
//     this program reads is refused.
//   - Asset names are looked up ignoring ASCII case, with or without their extension
//     ("UI/Logo" finds "ui/logo.png"); with several matches the first entry in the archive wins.
//   - The kind of an asset follows its extension: pictures (.png .jpg .jpeg .gif .bmp .tga),
//     text (.txt .html .htm .xml .csv), JSON (.json), video (.mp4 .webm .mov); anything else is
//     binary. Readers get the bytes; decoding pictures and playing videos is up to them.
#include <string_view>

namespace engine {

enum class AssetKind { Binary = 0, Picture = 1, Text = 2, Json = 3, Video = 4 };

struct AssetArchiveFormat {
  static constexpr std::string_view ManifestEntry = "archive.json";
  static constexpr int CurrentVersion = 1;
};

// By the name's extension, ignoring case.
AssetKind AssetKindOf(std::string_view assetName);

}  // namespace engine
