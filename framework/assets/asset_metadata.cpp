/*
 * Turns the metadata of a cached file into JSON text and back, and picks a file extension for a
 * Content-Type. Parse fills a fresh record field by field and gives up at the first value it
 * cannot accept, so a caller gets a complete record or none. The extension is checked last,
 * because it becomes part of a file name.
 */
#include "framework/assets/asset_metadata.h"

#include <array>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

namespace Velmora::Assets {
namespace {

// The size counts the dot, so 2 to 11 characters mean one to ten letters or digits: ".jpeg"
// passes, while "." is too short and ".tar.gz" fails on its second dot.
bool IsSafeExtension(std::string_view extension) {
  if (extension.empty()) return true;
  if (extension.size() < 2 || extension.size() > 11 || extension.front() != '.') return false;
  for (char c : extension.substr(1)) {
    const bool alphanumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alphanumeric) return false;
  }
  return true;
}

}  // namespace

std::string AssetMetadata::ToJson() const {
  nlohmann::ordered_json json;
  json["fileVersion"] = fileVersion;
  json["mimeType"] = mimeType;
  json["fileExtension"] = fileExtension;
  // The replace handler puts U+FFFD in place of bytes that are not valid UTF-8; the default
  // handler would throw on such a mimeType.
  return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<AssetMetadata> AssetMetadata::Parse(std::string_view text) {
  // With exceptions off, malformed text gives a discarded value, which is not an object, so the
  // next check covers it too.
  const nlohmann::json json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (!json.is_object()) return std::nullopt;
  const auto version = json.find("fileVersion");
  // Negative and fractional numbers are refused by type. The range check must come before the
  // cast, which would turn 4294967296 into 0.
  if (version == json.end() || !version->is_number_unsigned() ||
      version->get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()) {
    return std::nullopt;
  }
  AssetMetadata metadata;
  metadata.fileVersion = static_cast<std::uint32_t>(version->get<std::uint64_t>());
  // A missing or null mimeType leaves the field empty; another type rejects the whole record.
  // fileExtension below follows the same rule.
  if (const auto mime = json.find("mimeType"); mime != json.end()) {
    if (mime->is_string()) {
      metadata.mimeType = mime->get<std::string>();
    } else if (!mime->is_null()) {
      return std::nullopt;
    }
  }
  if (const auto extension = json.find("fileExtension"); extension != json.end()) {
    if (extension->is_string()) {
      metadata.fileExtension = extension->get<std::string>();
    } else if (!extension->is_null()) {
      return std::nullopt;
    }
  }
  if (!IsSafeExtension(metadata.fileExtension)) return std::nullopt;
  return metadata;
}

std::string ExtensionForMimeType(std::string_view mimeType) {
  static const std::array<std::pair<std::string_view, std::string_view>, 6> kExtensions = {{
      {"video/mp4", ".mp4"},
      {"text/html", ".html"},
      {"image/png", ".png"},
      {"image/gif", ".gif"},
      {"image/jpg", ".jpg"},
      {"image/jpeg", ".jpg"},
  }};
  for (const auto& [type, extension] : kExtensions) {
    if (mimeType == type) return std::string(extension);
  }
  return {};
}

}  // namespace Velmora::Assets
