/*
 * Supplies the simulated device's settings from a JSON file in the persistent data folder. Current
 * loads the file under the cache's lock when the folder differs from the cached one; the text goes
 * through ParseDocument, which hands the larger sections to the Read functions. A value that
 * cannot be used is logged and leaves its default in place, so one mistake does not cost the rest
 * of the file. LoadFile then makes up a missing advertising identifier and tries to add it to the
 * file, so that it stays the same on the next run.
 */
#include "engine/platform/device/device_settings.h"

#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <system_error>

#include "engine/core/debug.h"
#include "engine/platform/application.h"
#include "engine/platform/json_reader.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr std::string_view kModule = "DeviceSettings: ";
// Far beyond any real device; what is past them is a typo or garbage, not a device.
constexpr double kMaxDpi = 10000.0;
constexpr std::size_t kMaxTextBytes = 256;
constexpr std::size_t kMaxEntries = 1000;

// LoadFile decides from these flags what to do about the identifier. With the key absent it makes
// one and writes it if `document` is set; with the key present but unusable it makes one for the
// run and leaves the file alone.
struct ParseOutcome {
  DeviceSettings settings;
  std::optional<Json> document;  // the parsed object, when the text was one
  bool hadAdvertisingId = false;  // the key was there, usable or not
  bool advertisingIdUnusable = false;
};

// Checks single values and words the log messages. Bool, Dpi, Pixels and Text write to `out` only
// when the value passes, so the caller's default survives a bad one; `keeping` tells the user what
// applies instead.
class Reader {
 public:
  explicit Reader(std::string_view origin) : origin_(origin) {}

  void Error(std::string_view key, std::string_view problem, std::string_view keeping) const {
    Debug::LogError(std::string(kModule) + origin_ + ": '" + std::string(key) + "' " + std::string(problem) +
                    "; using " + std::string(keeping) + " until the file is fixed");
  }

  bool Bool(const Json& value, std::string_view key, bool& out) const {
    if (!value.is_boolean()) {
      Error(key, "must be true or false", out ? "true" : "false");
      return false;
    }
    out = value.get<bool>();
    return true;
  }

  // The upper bound itself is accepted and 0 is not. The message shows the kept value cut to a
  // whole number.
  bool Dpi(const Json& value, std::string_view key, float& out) const {
    if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() <= 0.0 ||
        value.get<double>() > kMaxDpi) {
      Error(key, "must be a positive number of pixels per inch, at most " + std::to_string(static_cast<int>(kMaxDpi)),
            std::to_string(static_cast<int>(out)));
      return false;
    }
    out = static_cast<float>(value.get<double>());
    return true;
  }

  bool Pixels(const Json& value, std::string_view key, std::optional<int>& out) const {
    // The range is checked on 64 bits before narrowing to int. An unsigned value too large for
    // int64_t turns negative in the conversion and is refused as well; 1080.0 is refused because
    // it is not stored as an integer.
    if (!value.is_number_integer() || value.get<std::int64_t>() <= 0 || value.get<std::int64_t>() > 100000) {
      Error(key, "must be a positive whole number of pixels", "the window's size");
      return false;
    }
    out = static_cast<int>(value.get<std::int64_t>());
    return true;
  }

  // A text of at most kMaxTextBytes; `what` describes it for the message.
  bool Text(const Json& value, std::string_view key, std::string_view what, std::string_view keeping,
            std::string& out) const {
    if (!value.is_string()) {
      Error(key, "must be " + std::string(what), keeping);
      return false;
    }
    // The limit counts bytes, not characters, so an accented letter in UTF-8 uses up two or more.
    if (value.get_ref<const std::string&>().size() > kMaxTextBytes) {
      Error(key, "is longer than " + std::to_string(kMaxTextBytes) + " bytes", keeping);
      return false;
    }
    out = value.get<std::string>();
    return true;
  }

  void UnknownKey(std::string_view where, const std::string& key) const {
    Debug::LogWarning(std::string(kModule) + origin_ + ": unknown key '" + std::string(where) + key +
                      "' ignored; check its spelling against the keys in engine/platform/device_settings.h");
  }

  const std::string& origin() const { return origin_; }

 private:
  std::string origin_;
};

// True for an empty text, which is how an empty country passes. The unsigned char matters: the
// <cctype> functions are undefined for negative values, which a plain char can hold for non-ASCII
// bytes.
bool AllOf(const std::string& text, int (*test)(int)) {
  for (unsigned char c : text) {
    if (!test(c)) return false;
  }
  return true;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Fills a local copy and assigns it at the very end, so a bad language or country drops the whole
// locale instead of leaving half of one. {"language": "PT", "country": "br"} becomes "pt" and
// "BR"; a missing country stays empty.
void ReadLocale(const Reader& reader, const Json& value, DeviceSettings& settings) {
  constexpr std::string_view keeping = "the environment's locale";
  if (!value.is_object()) {
    reader.Error("locale", "must be an object like {\"language\": \"pt\", \"country\": \"BR\"}", keeping);
    return;
  }
  DeviceLocale locale;
  for (const auto& [key, member] : value.items()) {
    if (key != "language" && key != "country") reader.UnknownKey("locale.", key);
  }
  const auto language = value.find("language");
  if (language == value.end() || !language->is_string() || language->get<std::string>().size() < 2 ||
      language->get<std::string>().size() > 8 || !AllOf(language->get<std::string>(), ::isalpha)) {
    reader.Error("locale.language", "must be an ISO 639 code such as \"pt\"", keeping);
    return;
  }
  locale.language = Lower(language->get<std::string>());
  if (const auto country = value.find("country"); country != value.end()) {
    // Up to three letters or digits are allowed, so a numeric region such as "419" passes too.
    if (!country->is_string() || country->get<std::string>().size() > 3 ||
        !AllOf(country->get<std::string>(), ::isalnum)) {
      reader.Error("locale.country", "must be an ISO 3166 code such as \"BR\" (or empty)", keeping);
      return;
    }
    locale.country = Upper(country->get<std::string>());
  }
  settings.locale = locale;
}

void ReadPackages(const Reader& reader, const Json& value, DeviceSettings& settings) {
  if (!value.is_array()) {
    reader.Error("installedPackages", "must be a list of package names", "no installed packages");
    return;
  }
  if (value.size() > kMaxEntries) {
    reader.Error("installedPackages", "has more than " + std::to_string(kMaxEntries) + " entries",
                 "the first " + std::to_string(kMaxEntries));
  }
  for (const Json& entry : value) {
    // The cap counts accepted names, not list positions: of 1001 entries with one bad among them,
    // the 1000 good ones are all kept.
    if (settings.installedPackages.size() == kMaxEntries) break;
    if (!entry.is_string() || entry.get_ref<const std::string&>().empty() ||
        entry.get_ref<const std::string&>().size() > kMaxTextBytes) {
      // By default dump throws on text that is not valid UTF-8; the replace handler keeps a bad
      // entry from ending the load while its own error message is being built.
      const std::string shown = entry.dump(-1, ' ', false, Json::error_handler_t::replace);
      reader.Error("installedPackages",
                   "holds an entry that is not a package name of at most " + std::to_string(kMaxTextBytes) +
                       " bytes: " + (shown.size() > 64 ? shown.substr(0, 64) + "..." : shown),
                   "the others");
      continue;
    }
    settings.installedPackages.push_back(entry.get<std::string>());
  }
}

// The members are independent: a bad xdpi keeps its default while a good ydpi beside it is still
// taken.
void ReadDisplay(const Reader& reader, const Json& value, DeviceSettings& settings) {
  if (!value.is_object()) {
    reader.Error("display", "must be an object with xdpi, ydpi, widthPixels and heightPixels", "the defaults");
    return;
  }
  for (const auto& [key, member] : value.items()) {
    if (key == "xdpi") {
      reader.Dpi(member, "display.xdpi", settings.xdpi);
    } else if (key == "ydpi") {
      reader.Dpi(member, "display.ydpi", settings.ydpi);
    } else if (key == "widthPixels") {
      reader.Pixels(member, "display.widthPixels", settings.widthPixels);
    } else if (key == "heightPixels") {
      reader.Pixels(member, "display.heightPixels", settings.heightPixels);
    } else {
      reader.UnknownKey("display.", key);
    }
  }
}

void ReadSystemProperties(const Reader& reader, const Json& value, DeviceSettings& settings) {
  if (!value.is_object()) {
    reader.Error("systemProperties", "must be an object of texts by property name", "no system properties");
    return;
  }
  if (value.size() > kMaxEntries) {
    reader.Error("systemProperties", "has more than " + std::to_string(kMaxEntries) + " entries",
                 "the first " + std::to_string(kMaxEntries));
  }
  for (const auto& [key, member] : value.items()) {
    if (settings.systemProperties.size() == kMaxEntries) break;
    if (key.empty() || key.size() > kMaxTextBytes) {
      reader.Error("systemProperties", "holds a property name that is empty or longer than " +
                                           std::to_string(kMaxTextBytes) + " bytes", "the others");
      continue;
    }
    std::string text;
    // A refused value adds no map entry at all, so the property stays unset and does not turn into
    // an empty text.
    if (reader.Text(member, "systemProperties." + key, "a text", "no value for it", text)) {
      settings.systemProperties[key] = std::move(text);
    }
  }
}

// Unlike the locale, a bad member here costs just that member. The attribution is set whenever the
// value is an object, even one without members.
void ReadAttribution(const Reader& reader, const Json& value, DeviceSettings& settings) {
  if (!value.is_object()) {
    reader.Error("attribution", "must be an object with mediaSource, campaign and delaySeconds", "an organic install");
    return;
  }
  DeviceAttribution attribution;
  for (const auto& [key, member] : value.items()) {
    if (key == "mediaSource") {
      reader.Text(member, "attribution.mediaSource", "a text", "an organic install", attribution.mediaSource);
    } else if (key == "campaign") {
      reader.Text(member, "attribution.campaign", "a text", "no campaign", attribution.campaign);
    } else if (key == "delaySeconds") {
      if (member.is_number() && member.get<double>() >= 0.0 && member.get<double>() <= 3600.0) {
        attribution.delaySeconds = member.get<double>();
      } else {
        reader.Error("attribution.delaySeconds", "must be a number of seconds from 0 to 3600", "the usual delay");
      }
    } else {
      reader.UnknownKey("attribution.", key);
    }
  }
  settings.attribution = std::move(attribution);
}

// Turns the text into settings without touching the cache or the disk. When the text is not a JSON
// object it returns the defaults with `document` unset, and that is what later stops LoadFile from
// writing over a file it could not understand.
ParseOutcome ParseDocument(std::string_view text, std::string_view origin) {
  ParseOutcome outcome;
  const Reader reader(origin);
  JsonReadResult<Json> read = JsonReader::ParseOrdered(text, {.allowComments = true});
  if (!read.ok() || !read.document->is_object()) {
    Debug::LogError(std::string(kModule) + reader.origin() +
                    (!read.ok() ? " is not valid JSON (" + read.error + ")" : std::string(" does not hold a JSON object")) +
                    "; acting as the default device until it is fixed (see engine/platform/device_settings.h)");
    return outcome;
  }
  Json document = std::move(*read.document);
  DeviceSettings& settings = outcome.settings;
  for (const auto& [key, value] : document.items()) {
    if (key == "locale") {
      ReadLocale(reader, value, settings);
    } else if (key == "installedPackages") {
      ReadPackages(reader, value, settings);
    } else if (key == "limitAdTracking") {
      reader.Bool(value, key, settings.limitAdTracking);
    } else if (key == "advertisingId") {
      // Set before the value is checked: the key's presence alone keeps LoadFile from adding a
      // second one.
      outcome.hadAdvertisingId = true;
      outcome.advertisingIdUnusable =
          !reader.Text(value, key, "a text", "an identifier made for this run", settings.advertisingId);
    } else if (key == "advertisingIdSupported") {
      reader.Bool(value, key, settings.advertisingIdSupported);
    } else if (key == "googleServicesAvailable") {
      reader.Bool(value, key, settings.googleServicesAvailable);
    } else if (key == "isoCountry") {
      // Exactly three letters, in either case: "bra" is stored as "BRA", while the two-letter "BR"
      // is refused.
      if (value.is_string() && value.get_ref<const std::string&>().size() == 3 &&
          AllOf(value.get<std::string>(), ::isalpha)) {
        settings.isoCountry = Upper(value.get<std::string>());
      } else {
        reader.Error(key, "must be an ISO 3166-1 alpha-3 code such as \"BRA\"", "the locale's country");
      }
    } else if (key == "display") {
      ReadDisplay(reader, value, settings);
    } else if (key == "systemProperties") {
      ReadSystemProperties(reader, value, settings);
    } else if (key == "attribution") {
      ReadAttribution(reader, value, settings);
    } else if (key == "privacyPopupAutoAcceptFrames") {
      if (value.is_number_integer() && value.get<std::int64_t>() >= 0 && value.get<std::int64_t>() <= 1000000) {
        settings.privacyPopupAutoAcceptFrames = static_cast<int>(value.get<std::int64_t>());
      } else {
        reader.Error(key, "must be a whole number of frames from 0 to 1000000", "waiting for the player");
      }
    } else {
      reader.UnknownKey("", key);
    }
  }
  outcome.document = std::move(document);
  return outcome;
}

// Makes a random identifier in the usual 8-4-4-4-12 layout. Four 32-bit words from the random
// device fill the 16 bytes, lowest byte first.
std::string NewUuid() {
  std::random_device device;
  std::uint8_t bytes[16];
  for (int i = 0; i < 16; i += 4) {
    const std::uint32_t word = device();
    for (int j = 0; j < 4; ++j) bytes[i + j] = static_cast<std::uint8_t>(word >> (8 * j));
  }
  // The mask keeps the low four bits and sets the high ones to 4, so 0xFF becomes 0x4F; in the
  // next line the top two bits become binary 10, so 0xFF becomes 0xBF.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4: random
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  // 32 hex digits, 4 hyphens and the terminating zero.
  char text[37];
  std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0],
                bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
  return text;
}

// Through a temporary file and a rename, so a crash never leaves a half-written settings file.
bool WriteAtomically(const fs::path& path, const std::string& text) {
  // The temporary file sits beside the target because a rename cannot cross file systems. The
  // process id keeps two running processes from writing to the same one.
  const fs::path temporary = path.string() + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    // Flushing pushes buffered text out now, so a full disk shows in the stream state before the
    // rename. The enclosing block closes the file before it is renamed.
    out.flush();
    if (!out) {
      std::error_code ignored;
      fs::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code error;
  fs::rename(temporary, path, error);
  if (error) {
    fs::remove(temporary, error);
    return false;
  }
  return true;
}

// Where the document's top-level "{" is, skipping a byte order mark, white space and
// comments; npos when the text does not start with an object.
std::size_t SkipSpaceAndComments(std::string_view text, std::size_t at) {
  // Running out of text returns text.size(), and npos comes from an unclosed block comment, so
  // callers have to test for both. A byte order mark must already have been stepped over by the
  // caller.
  while (at < text.size()) {
    const char c = text[at];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      ++at;
    } else if (text.substr(at, 2) == "//") {
      const std::size_t end = text.find_first_of("\n\r", at);
      at = end == std::string_view::npos ? text.size() : end;
    } else if (text.substr(at, 2) == "/*") {
      const std::size_t end = text.find("*/", at + 2);
      if (end == std::string_view::npos) return std::string_view::npos;
      at = end + 2;
    } else {
      return at;
    }
  }
  return at;
}

}  // namespace

// Inserts the identifier as the first member by editing the text, because dumping the parsed
// document would lose comments and layout. Gives nullopt when the text is not a JSON object,
// already has the key, or the edited result does not read back as expected.
std::optional<std::string> DeviceSettings::WithAdvertisingId(std::string_view text, std::string_view id) {
  const JsonReadResult<Json> read = JsonReader::ParseOrdered(text, {.allowComments = true});
  if (!read.ok() || !read.document->is_object() || read.document->contains("advertisingId")) return std::nullopt;
  std::size_t open = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  open = SkipSpaceAndComments(text, open);
  if (open == std::string_view::npos || open >= text.size() || text[open] != '{') return std::nullopt;
  const std::size_t afterOpen = open + 1;
  const std::size_t next = SkipSpaceAndComments(text, afterOpen);
  if (next == std::string_view::npos || next >= text.size()) return std::nullopt;
  // Looked up past comments, so an object holding nothing but a comment counts as empty and gets
  // no trailing comma.
  const bool empty = text[next] == '}';

  // Laid out like the members that follow: on its own line with their indentation when they
  // start on a new line, else inline.
  std::size_t runEnd = afterOpen;
  while (runEnd < text.size() && (text[runEnd] == ' ' || text[runEnd] == '\t' || text[runEnd] == '\n' ||
                                  text[runEnd] == '\r')) {
    ++runEnd;
  }
  const std::string_view run = text.substr(afterOpen, runEnd - afterOpen);
  const std::size_t lastBreak = run.find_last_of("\n\r");
  std::string lead;
  if (lastBreak != std::string_view::npos) {
    const std::string_view lineBreak = run.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
    // Text after the last break is the members' indentation, so blank lines above them are not
    // repeated. In an empty object it would be the closing brace's indentation, hence the fixed
    // two spaces.
    lead = std::string(lineBreak) + std::string(empty ? std::string_view("  ") : run.substr(lastBreak + 1));
  }
  // Going through Json escapes quotes and backslashes in the identifier. Bytes that are not valid
  // UTF-8 get replaced, and the comparison at the end then rejects the edit.
  const std::string member = "\"advertisingId\": " + Json(std::string(id)).dump(-1, ' ', false, Json::error_handler_t::replace);
  std::string edited;
  edited.reserve(text.size() + member.size() + lead.size() + 2);
  edited.append(text.substr(0, afterOpen));
  edited += lead;
  edited += member;
  // With no white space after the brace, as in {"a":1}, the comma brings its own space; otherwise
  // the run that follows already separates the members.
  if (!empty) edited += run.empty() ? ", " : ",";
  edited.append(text.substr(afterOpen));

  // Only an edit that reads back as the same document plus the identifier is written.
  const JsonReadResult<Json> check = JsonReader::ParseOrdered(edited, {.allowComments = true});
  if (!check.ok() || !check.document->is_object() || check.document->size() != read.document->size() + 1 ||
      check.document->value("advertisingId", std::string()) != id) {
    return std::nullopt;
  }
  return edited;
}

namespace {

// Distinguishes a path that is no regular file, an existing file and a missing one. The first two
// can end with default settings and no document, in which case nothing is written; the returned
// settings still carry an identifier made for the run.
DeviceSettings LoadFile(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  const bool exists = fs::exists(status);
  ParseOutcome outcome;
  std::string original;
  if (exists && !fs::is_regular_file(status)) {
    Debug::LogError(std::string(kModule) + path.string() +
                    (fs::is_directory(status) ? " is a directory, not a file" : " is not a regular file") +
                    "; acting as the default device (remove it, or put a settings file there)");
  } else if (exists) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A stream that failed to open is caught here, since copying from its buffer does not clear
    // its failed state.
    if (!in) {
      Debug::LogError(std::string(kModule) + path.string() +
                      " cannot be read; acting as the default device (check the file's permissions)");
    } else {
      original = text.str();
      outcome = ParseDocument(original, path.string());
    }
  } else {
    // A missing file counts as an understood, empty document, which lets the code below create it
    // with the new identifier as its one member.
    outcome.document = Json::object();
  }

  if (!outcome.hadAdvertisingId) {
    outcome.settings.advertisingId = NewUuid();
    // Only a file we understood (or none) is written; a broken one stays as the tester left it.
    if (outcome.document) {
      // The tester's comments and layout stay: only the identifier's member is added.
      const std::optional<std::string> edited =
          exists ? DeviceSettings::WithAdvertisingId(original, outcome.settings.advertisingId)
                 : std::optional<std::string>("{\n  \"advertisingId\": \"" + outcome.settings.advertisingId + "\"\n}\n");
      // Failing to write is just a warning: the identifier in memory still serves this run.
      if (!edited || !WriteAtomically(path, *edited)) {
        Debug::LogWarning(std::string(kModule) + "cannot write " + path.string() +
                          "; the advertising identifier made for this run will change on the next one "
                          "(make the persistent data folder writable, or add \"advertisingId\" by hand)");
      }
    }
  } else if (outcome.advertisingIdUnusable) {
    outcome.settings.advertisingId = NewUuid();  // for this run only; the tester's value stays
  }
  return outcome.settings;
}

// An unset folder means nothing valid is cached, which is the state at start and after Reload.
struct Cache {
  std::mutex mutex;
  std::optional<std::string> folder;  // the persistent data folder the settings came from
  DeviceSettings settings;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

}  // namespace

std::string DeviceSettings::FilePath() {
  return (fs::path(Application::persistentDataPath()) / std::string(kFileName)).string();
}

// Returns a copy, so callers can keep it without holding the lock, but it does not follow later
// changes.
DeviceSettings DeviceSettings::Current() {
  const std::string folder = Application::persistentDataPath();
  Cache& cache = TheCache();
  // Held while loading too, so two threads cannot each make an identifier and write the file. The
  // mutex is not recursive: nothing that LoadFile runs may call Current or Reload.
  std::lock_guard lock(cache.mutex);
  // An unset optional differs from any string, so the first call and the one after Reload load the
  // file. The folder is stored after the load, so a load that throws is tried again next time.
  if (cache.folder != folder) {
    cache.settings = LoadFile(fs::path(folder) / std::string(kFileName));
    cache.folder = folder;
  }
  return cache.settings;
}

// Just forgets the folder; the file is read again at the next Current, not here.
void DeviceSettings::Reload() {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  cache.folder.reset();
}

// Parsing alone: no file is read or written, the cache is untouched, and no identifier is made up
// when the text lacks one.
DeviceSettings DeviceSettings::Parse(std::string_view json, std::string_view origin) {
  return ParseDocument(json, origin).settings;
}

}  // namespace engine
