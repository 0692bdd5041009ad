// The device settings file as a tester may leave it. Besides crashes and sanitizer reports,
// three properties are checked: every value read is within its documented range; adding the
// advertising identifier changes nothing but inserting its member (the other bytes stay, in
// order); and the edited file reads back as the same device with that identifier.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/debug.h"
#include "engine/platform/device/device_settings.h"
#include "engine/platform/json_reader.h"

namespace {

// Aborting is how libFuzzer learns that an input broke a property, so the input is kept like one
// that crashed. The message goes out through fprintf and does not depend on the engine's own
// stderr output, which is switched off at start.
void Check(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "device_settings fuzz: property broken: %s\n", what);
    std::abort();
  }
}

void CheckRanges(const engine::DeviceSettings& settings) {
  for (const float dpi : {settings.xdpi, settings.ydpi}) {
    Check(std::isfinite(dpi) && dpi > 0.0f && dpi <= 10000.0f, "a dpi outside (0, 10000]");
  }
  // Both sizes are optional: an absent one passes, while a present one must be at least 1, so a
  // stored zero is a failure.
  for (const auto& pixels : {settings.widthPixels, settings.heightPixels}) {
    Check(!pixels || (*pixels > 0 && *pixels <= 100000), "pixels outside (0, 100000]");
  }
  Check(settings.advertisingId.size() <= 256, "an advertising identifier longer than 256 bytes");
  Check(settings.installedPackages.size() <= 1000, "more than 1000 installed packages");
  for (const auto& package : settings.installedPackages) {
    Check(!package.empty() && package.size() <= 256, "a package name that is empty or too long");
  }
  Check(settings.systemProperties.size() <= 1000, "more than 1000 system properties");
  for (const auto& [name, value] : settings.systemProperties) {
    Check(!name.empty() && name.size() <= 256 && value.size() <= 256, "a system property too long");
  }
  Check(!settings.isoCountry || settings.isoCountry->size() == 3, "an ISO country that is not three letters");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::SetStderrEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const engine::DeviceSettings settings = engine::DeviceSettings::Parse(text, "fuzz input");
  CheckRanges(settings);

  constexpr std::string_view id = "0f1e2d3c-4b5a-4968-8776-a5b4c3d2e1f0";
  const std::optional<std::string> edited = engine::DeviceSettings::WithAdvertisingId(text, id);
  if (!edited) return 0;

  // The steps below rely on this: the edit being longer keeps every index into it in range and the
  // unsigned difference above zero.
  Check(edited->size() > text.size(), "the edit added nothing");
  // The common prefix may run past the place of insertion without harm. With {"a":1} and a member
  // put right after the brace, {"a matches for 3 bytes because advertisingId also starts with a.
  // The remaining 4 bytes must then equal the edit's last 4, which holds at any split at or after
  // the insertion point.
  std::size_t same = 0;
  while (same < text.size() && (*edited)[same] == text[same]) ++same;
  const std::size_t added = edited->size() - text.size();
  Check(std::string_view(*edited).substr(same + added) == text.substr(same), "the edit changed other bytes");

  // The ordered form keeps members as they stand in the file. That makes begin() the first member
  // written, and the comparison further down fails if members merely changed places.
  const auto before = engine::JsonReader::ParseOrdered(text, {.allowComments = true});
  const auto after = engine::JsonReader::ParseOrdered(*edited, {.allowComments = true});
  Check(before.ok() && after.ok(), "the edited file does not read back");
  nlohmann::ordered_json withoutId = *after.document;
  Check(withoutId.begin().key() == "advertisingId" && withoutId.begin().value() == id,
        "the identifier is not the first member");
  withoutId.erase("advertisingId");
  Check(withoutId == *before.document, "the edited file reads as another device");

  engine::DeviceSettings reread = engine::DeviceSettings::Parse(*edited, "fuzz input, edited");
  Check(reread.advertisingId == id, "the edited file does not answer the identifier");
  reread.advertisingId = settings.advertisingId;
  // Exact comparison of the dpi works because CheckRanges has already ruled out NaN, which would
  // not equal itself.
  Check(reread.xdpi == settings.xdpi && reread.installedPackages == settings.installedPackages &&
            reread.systemProperties == settings.systemProperties && reread.locale == settings.locale,
        "the edited file reads as another device");
  return 0;
}
