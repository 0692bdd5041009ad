/*
 * Keeps one process-wide map of setting names to texts and fills it from an XML property list.
 * Load picks the source text, the override if one is set or else the packaged resource, and Parse
 * turns it into a map that replaces the current one. Parse works through the C library libplist,
 * so it has to release what that library hands out, and TextForm decides which kinds of value
 * survive. Problems end in a logged warning and an empty or partial map, and Find reads whatever
 * map is current.
 */
#include "sdk/luma_sdk_configuration.h"

#include <plist/plist.h>

#include <charconv>
#include <cstdint>
#include <limits>
#include <memory>

#include "engine/core/debug.h"
#include "engine/platform/resources.h"

namespace Tarnwell::HyperCasual {
namespace {

LumaSDKConfiguration::Values g_current;
std::optional<std::string> g_packagedText;

// Lets a unique_ptr own the parsed tree, so each return in Parse releases it; unique_ptr does not
// call the deleter for a null root.
struct PlistFree {
  void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<std::remove_pointer_t<plist_t>, PlistFree>;

// to_chars without a precision writes the shortest digits that read back as the same double,
// whatever the locale: 0.5 gives "0.5" and 2.0 gives "2". That form fits easily in 64 characters.
std::string RealText(double value) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc{} ? std::string(buffer, end) : std::string();
}

std::optional<std::string> TextForm(plist_t node) {
  switch (plist_get_node_type(node)) {
    case PLIST_STRING: {
      char* text = nullptr;
      plist_get_string_val(node, &text);
      std::string value = text != nullptr ? text : "";
      // libplist allocates the string for the caller, so it is copied first and then released with
      // free, which accepts null.
      free(text);
      return value;
    }
    case PLIST_BOOLEAN: {
      std::uint8_t flag = 0;
      plist_get_bool_val(node, &flag);
      return flag != 0 ? "True" : "False";
    }
    case PLIST_UINT: {
      // libplist hands integers back unsigned; a negative one comes back as its two's complement.
      std::uint64_t raw = 0;
      plist_get_uint_val(node, &raw);
      // The cast undoes the two's complement: -1 arrives as 18446744073709551615 and is written as
      // "-1".
      return std::to_string(static_cast<std::int64_t>(raw));
    }
    case PLIST_REAL: {
      double value = 0.0;
      plist_get_real_val(node, &value);
      return RealText(value);
    }
    default:
      return std::nullopt;
  }
}

void Warn(std::string_view origin, const std::string& what) {
  engine::Debug::LogWarning("LumaSDK: the local SDK configuration " + std::string(origin) + " " + what +
                            "; the SDK runs with an empty configuration (fix the packaged property list)");
}

}  // namespace

void LumaSDKConfiguration::UsePackagedText(std::optional<std::string> text) { g_packagedText = std::move(text); }

void LumaSDKConfiguration::Load() {
  // An override that is set but empty still wins over the packaged file; it reaches Parse and
  // gives an empty configuration.
  const std::optional<std::string> text = g_packagedText ? g_packagedText : engine::Resources::LoadText(kResourcePath);
  if (!text) {
    Warn(kResourcePath, "is missing");
    // Values from an earlier Load or SetCurrent are dropped too, so a failed load never leaves old
    // settings in force.
    g_current.clear();
    return;
  }
  g_current = Parse(*text, kResourcePath);
}

const LumaSDKConfiguration::Values& LumaSDKConfiguration::Current() { return g_current; }

void LumaSDKConfiguration::SetCurrent(Values values) { g_current = std::move(values); }

// Returns a copy, which stays valid when Load or SetCurrent later replaces the map. No value means
// the key is absent, while an empty text means it is present but blank.
std::optional<std::string> LumaSDKConfiguration::Find(std::string_view key) {
  const auto found = g_current.find(key);
  if (found == g_current.end()) return std::nullopt;
  return found->second;
}

LumaSDKConfiguration::Values LumaSDKConfiguration::Parse(std::string_view text, std::string_view origin) {
  Values values;
  // The upper bound keeps the cast to the 32-bit length that plist_from_xml takes from cutting the
  // size short.
  if (text.empty() || text.size() > std::numeric_limits<std::uint32_t>::max()) {
    Warn(origin, "is empty");
    return values;
  }
  plist_t raw = nullptr;
  plist_from_xml(text.data(), static_cast<std::uint32_t>(text.size()), &raw);
  const PlistPtr root(raw);
  if (!root) {
    Warn(origin, "is not an XML property list");
    return values;
  }
  if (plist_get_node_type(root.get()) != PLIST_DICT) {
    Warn(origin, "has a root that is not a dictionary");
    return values;
  }
  plist_dict_iter iterator = nullptr;
  plist_dict_new_iter(root.get(), &iterator);
  std::string skipped;
  for (;;) {
    char* key = nullptr;
    plist_t item = nullptr;
    plist_dict_next_item(root.get(), iterator, &key, &item);
    // A null key is how libplist marks the end of the dictionary.
    if (key == nullptr) break;
    const std::string name = key;
    // The key is the caller's to free, but the item still belongs to the tree and must not be
    // freed here.
    free(key);
    if (std::optional<std::string> value = TextForm(item)) {
      values[name] = std::move(*value);
    } else {
      skipped += (skipped.empty() ? "" : ", ") + name;
    }
  }
  free(iterator);
  if (!skipped.empty()) {
    engine::Debug::LogWarning("LumaSDK: the local SDK configuration " + std::string(origin) +
                              " has values without a text form (a list, a dictionary, a date or data), left out: " +
                              skipped);
  }
  return values;
}

}  // namespace Tarnwell::HyperCasual
