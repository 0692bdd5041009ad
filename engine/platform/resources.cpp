/*
 * Turns a designer path without extension into a packaged file and reads it whole, as text or as
 * bytes. Every public call goes through ResolvePath, which vets the path, lists a single folder
 * and picks one winner among files sharing the name. Failure at any step reaches the caller as an
 * empty optional.
 */
#include "engine/platform/resources.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/debug.h"
#include "engine/platform/application.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Position is priority: ExtensionRank returns the index here, and a lower one wins. Entries must
// be lower case, because the extension is lowered before the lookup.
constexpr std::array<std::string_view, 11> kExtensionOrder = {
    ".txt", ".json", ".xml", ".plist", ".bytes", ".png", ".jpg", ".jpeg", ".ttf", ".otf", ".mp4",
};

// ".JSON" is lowered to ".json" and ranks 1; an unlisted or absent extension ranks 11, behind all
// listed ones.
std::size_t ExtensionRank(const fs::path& file) {
  std::string extension = file.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  const auto found = std::find(kExtensionOrder.begin(), kExtensionOrder.end(), extension);
  return static_cast<std::size_t>(found - kExtensionOrder.begin());
}

bool IsInsideFolder(const fs::path& relative) {
  if (relative.empty() || relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) {
    return false;
  }
  // Compares whole components, so "a/../b" is refused while a name such as "a..b" passes.
  return std::none_of(relative.begin(), relative.end(), [](const fs::path& part) { return part == ".."; });
}

// Reads the whole file into a string or a byte vector.
template <typename Container>
std::optional<Container> ReadFile(const fs::path& file) {
  std::ifstream stream(file, std::ios::binary);
  Container bytes;
  if (stream) bytes.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  // An empty file is not a failure: it gives an empty container, not an empty optional.
  if (!stream || stream.bad()) {
    Debug::LogError("Resources: could not read " + file.string() + "; check that the packaged files are complete.");
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

std::optional<fs::path> Resources::ResolvePath(std::string_view path) {
  const fs::path relative(path);
  if (!IsInsideFolder(relative)) {
    Debug::LogWarning("Resources: refused \"" + std::string(path) +
                      "\"; resource paths are relative to the resources folder and may not contain \"..\".");
    return std::nullopt;
  }
  const fs::path folder = (fs::path(Application::packagedFilesPath()) / "resources" / relative).parent_path();
  // The last component is kept whole, so "a.b" finds "a.b.txt", whose stem is "a.b".
  const fs::path stem = relative.filename();

  std::error_code error;
  fs::directory_iterator entries(folder, error);
  // A folder that cannot be listed counts as not found, without a log line.
  if (error) return std::nullopt;
  std::optional<fs::path> best;
  for (const auto& entry : entries) {
    if (!entry.is_regular_file(error) || entry.path().stem() != stem) continue;
    const fs::path& candidate = entry.path();
    if (!best) {
      best = candidate;
      continue;
    }
    const auto candidateRank = ExtensionRank(candidate);
    const auto bestRank = ExtensionRank(*best);
    // Directory order is unspecified, so equal ranks are settled by name to keep the result
    // stable. With hero.png (5) and hero.json (1), the JSON file wins whichever is listed first.
    if (candidateRank < bestRank || (candidateRank == bestRank && candidate.filename() < best->filename())) {
      best = candidate;
    }
  }
  return best;
}

bool Resources::Exists(std::string_view path) { return ResolvePath(path).has_value(); }

std::optional<std::string> Resources::LoadText(std::string_view path) {
  const auto file = ResolvePath(path);
  if (!file) return std::nullopt;
  auto text = ReadFile<std::string>(*file);
  if (text && text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);
  return text;
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view path) {
  const auto file = ResolvePath(path);
  if (!file) return std::nullopt;
  return ReadFile<std::vector<std::uint8_t>>(*file);
}

}  // namespace engine
