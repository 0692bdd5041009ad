#pragma once
// The device the desktop build pretends to run on. A tester edits
// <persistentDataPath>/device_settings.json to act as another device; every key is optional
// and // comments are allowed:
//
//   {
//     "locale": {"language": "pt", "country": "BR"},      // absent: the environment's locale
//     "installedPackages": ["org.example.othergame"],     // absent: none
//     "limitAdTracking": false,
//     "advertisingId": "3f0c…",                           // absent: created once, see below
//     "advertisingIdSupported": true,                     // false: the request is refused
//     "googleServicesAvailable": true,
//     "isoCountry": "BRA",                                // alpha-3; absent: from the locale
//     "display": {"xdpi": 440, "ydpi": 440, "widthPixels": 1242, "heightPixels": 2688},
//     "systemProperties": {"ro.product.model": "Pixel 7"},
//     "privacyPopupAutoAcceptFrames": 3,                 // absent: the popup waits for the player
//     "attribution": {"mediaSource": "ads_net", "campaign": "spring", "delaySeconds": 12}
//                                                         // absent: an organic install, answered soon
//   }
//
// The advertising identifier lives in this file rather than in PlayerPrefs because it belongs
// to the device, not to the game's saved data: when the file has none, a random UUID is
// created and written into it as the object's first member, the rest of the file (comments
// and layout included) kept byte for byte, so it stays the same across runs until the tester
// changes or removes it. A file that does not parse is left untouched.
//
// Faults are the tester's to fix, so they are logged, never thrown: a file that is not JSON
// (a syntax error, a number beyond a double, nesting deeper than 64 levels), not an object,
// or not a file at all logs an error naming the fault and every value is the default; a key
// with a wrong or out-of-range value (dpi above 10000, pixels above 100000, a text longer than
// 256 bytes, a list of more than 1000 entries: only the first 1000 count) logs an error naming
// the key and keeps that key's default; an unknown key logs a warning (usually a typo). The
// file is read once per persistent data folder; Reload reads it again.
//
// Threads: any (copies under a lock).
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/device/device_locale.h"

namespace engine {

// How the install was acquired, as an attribution service would report it. An empty media
// source is an organic install.
struct DeviceAttribution {
  std::string mediaSource{};
  std::string campaign{};
  // Seconds of real time before the answer; absent: the service's usual delay.
  std::optional<double> delaySeconds{};
  friend bool operator==(const DeviceAttribution&, const DeviceAttribution&) = default;
};

struct DeviceSettings {
  static constexpr std::string_view kFileName = "device_settings.json";

  std::optional<DeviceLocale> locale;
  std::vector<std::string> installedPackages;
  bool limitAdTracking = false;
  std::string advertisingId;
  bool advertisingIdSupported = true;
  bool googleServicesAvailable = true;
  std::optional<std::string> isoCountry;
  float xdpi = 440.0f;
  float ydpi = 440.0f;
  // Absent: the window's size when there is a window, else a phone's 1242×2688.
  std::optional<int> widthPixels;
  std::optional<int> heightPixels;
  std::map<std::string, std::string> systemProperties;
  // The privacy popup accepts itself this many frames after it appeared (0: in the frame
  // after), for headless runs with nobody to click it.
  std::optional<int> privacyPopupAutoAcceptFrames;
  DeviceAttribution attribution;

  // The settings of the current persistent data folder, loaded on first use there.
  static DeviceSettings Current();
  static void Reload();
  static std::string FilePath();

  // Reads JSON text as the file would be read (origin names it in log lines). The
  // advertising identifier is left empty when the text has none; Current() fills it in.
  static DeviceSettings Parse(std::string_view json, std::string_view origin);

  // The file's text with an "advertisingId" member put first into its object and every other
  // byte as it was; nothing when the text is not an object, or already has the member.
  static std::optional<std::string> WithAdvertisingId(std::string_view text, std::string_view id);
};

}  // namespace engine
