/*
 * Works out where the game keeps its files and answers for locale, frame rate and quit requests.
 * Configure turns settings, environment variables and built-in defaults into one Paths value,
 * creates the persistent and cache folders, then publishes the result under a mutex. The path
 * getters and isBatchMode copy from it through Snapshot, which configures with defaults if nobody
 * has yet. Locale queries read the environment again on each call unless an override is set. The
 * frame rate and the quit flag are only stored here.
 */
#include "engine/platform/application.h"

#include "engine/platform/url_opener.h"

#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/debug.h"

#ifndef MARUDO_PACKAGED_DIR
// A relative path, so without a folder from the build this last fallback depends on the working
// directory.
#define MARUDO_PACKAGED_DIR "packaged"
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kCompany = "StudioPennow";
constexpr std::string_view kProductFolder = "Marudo3D";

struct Paths {
  std::string persistent;
  std::string cache;
  std::string packaged;
  bool batchMode = false;
};

// Guarded because worker threads (asset loading, networking) read the paths.
struct PathState {
  std::mutex mutex;
  // False until paths holds a resolved value; Snapshot must not hand paths out before that.
  bool configured = false;
  Paths paths;
};

PathState& State() {
  // A function-local static is built on first use, and by one thread only, so even a very early
  // getter finds a live mutex.
  static PathState state;
  return state;
}

struct LocaleCodes {
  std::string language;
  std::string country;
};

// Main-thread state.
std::optional<LocaleCodes> g_localeOverride;
int g_targetFrameRate = -1;
// Atomic so a signal handler or a worker may ask to quit too.
std::atomic<bool> g_quitRequested{false};

// An unset variable and one set to nothing both come back empty, so callers need only one test.
std::string EnvOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

std::string HomeFolder() {
  std::string home = EnvOrEmpty("HOME");
  if (!home.empty()) return home;
  // Covers a process started without HOME. The entry belongs to the C library and may be
  // overwritten by a later call, so the folder is copied into the returned string.
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return fs::temp_directory_path().string();
}

// The XDG base-directory rules: an unset, empty or relative value means the default.
fs::path XdgFolder(const char* variable, const char* homeRelativeDefault) {
  fs::path value = EnvOrEmpty(variable);
  if (!value.empty() && value.is_absolute()) return value;
  return fs::path(HomeFolder()) / homeRelativeDefault;
}

std::string DefaultPackagedFolder() {
  std::string fromEnv = EnvOrEmpty("MARUDO_PACKAGED_DIR");
  if (!fromEnv.empty()) return fromEnv;
  std::error_code error;
  // The link leads to the executable whatever the working directory is. The error_code overloads
  // keep a missing /proc or folder from throwing, so the search moves on to the fallback.
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    const fs::path beside = exe.parent_path() / "packaged";
    if (fs::is_directory(beside, error)) return beside.string();
  }
  return MARUDO_PACKAGED_DIR;
}

Paths Resolve(const Application::ApplicationSettings& settings) {
  Paths paths;
  paths.batchMode = settings.batchMode;
  if (!settings.persistentDataPath.empty()) {
    paths.persistent = settings.persistentDataPath;
  } else {
    paths.persistent = (XdgFolder("XDG_DATA_HOME", ".local/share") / kCompany / kProductFolder).string();
  }
  if (!settings.temporaryCachePath.empty()) {
    // The order of these cases matters: with only persistentDataPath "/tmp/t" given, the cache
    // becomes "/tmp/t/Cache", and XDG_CACHE_HOME is not consulted.
    paths.cache = settings.temporaryCachePath;
  } else if (!settings.persistentDataPath.empty()) {
    paths.cache = (fs::path(settings.persistentDataPath) / "Cache").string();
  } else {
    paths.cache = (XdgFolder("XDG_CACHE_HOME", ".cache") / kCompany / kProductFolder).string();
  }
  paths.packaged = !settings.packagedFilesPath.empty() ? settings.packagedFilesPath : DefaultPackagedFolder();
  return paths;
}

void CreateFolder(const std::string& folder, std::string_view role) {
  std::error_code error;
  // A folder that exists already is not an error, so configuring twice logs nothing.
  fs::create_directories(folder, error);
  if (error) {
    Debug::LogError("Application: could not create the " + std::string(role) + " folder " + folder + " (" +
                    error.message() + "); files kept there will not be saved. Pass a writable folder in " +
                    "ApplicationSettings or fix the folder's permissions.");
  }
}

Paths Snapshot() {
  {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (state.configured) return state.paths;
  }
  // The block above has to release the lock first: Configure takes the same non-recursive mutex
  // and would deadlock otherwise.
  Application::Configure({});
  auto& state = State();
  std::lock_guard lock(state.mutex);
  return state.paths;
}

// These range tests do not depend on the C locale, and the bytes of non-ASCII characters simply
// fail them, whether char is signed or not.
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiAlnum(char c) { return IsAsciiLetter(c) || (c >= '0' && c <= '9'); }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// "ko_KR.UTF-8" -> {"ko", "KR"}; "sr_RS@latin" -> {"sr", "RS"}. The C and POSIX locales
// (with or without a codeset, as in C.UTF-8) name no language.
std::optional<LocaleCodes> ParseLocale(std::string_view locale) {
  // When neither mark occurs, find_first_of gives npos and substr keeps the whole text.
  locale = locale.substr(0, locale.find_first_of(".@"));
  if (locale.empty() || locale == "C" || locale == "POSIX") return std::nullopt;
  const auto separator = locale.find_first_of("_-");
  const std::string_view language = locale.substr(0, separator);
  const std::string_view country =
      separator == std::string_view::npos ? std::string_view() : locale.substr(separator + 1);
  // A word such as "english" is refused here, and CurrentLocale goes on to its next candidate.
  if (language.size() < 2 || language.size() > 3) return std::nullopt;
  LocaleCodes codes;
  for (char c : language) {
    if (!IsAsciiLetter(c)) return std::nullopt;
    codes.language += Lower(c);
  }
  // Regions are two letters or three digits (es_419); anything else is ignored, not fatal.
  bool countryValid = country.size() == 2 || country.size() == 3;
  for (char c : country) countryValid = countryValid && IsAsciiAlnum(c);
  // "en_Latn" has a region of four letters, so it gives {"en", ""}. Digits pass through Upper
  // unchanged.
  if (countryValid) {
    for (char c : country) codes.country += Upper(c);
  }
  return codes;
}

LocaleCodes CurrentLocale() {
  if (g_localeOverride) return *g_localeOverride;
  std::vector<std::string> candidates;
  const std::string languageList = EnvOrEmpty("LANGUAGE");
  // LANGUAGE may hold a list in order of preference, of which the first entry counts: "sv:de"
  // gives "sv".
  candidates.push_back(languageList.substr(0, languageList.find(':')));
  // LC_ALL comes before LC_MESSAGES and LANG, the usual POSIX precedence. A value that ParseLocale
  // refuses, such as "C" or an empty one, falls through to the next.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) candidates.push_back(EnvOrEmpty(variable));
  for (const auto& candidate : candidates) {
    if (auto codes = ParseLocale(candidate)) return std::move(*codes);
  }
  return {};
}

}  // namespace

void Application::Configure(const ApplicationSettings& settings) {
  // Reading the environment, creating folders and logging all happen before the lock is taken.
  // Readers therefore wait only for the move, and see either the old set of paths or the whole new
  // one.
  Paths paths = Resolve(settings);
  CreateFolder(paths.persistent, "persistent data");
  CreateFolder(paths.cache, "temporary cache");
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.paths = std::move(paths);
  state.configured = true;
}

std::string Application::persistentDataPath() { return Snapshot().persistent; }
std::string Application::temporaryCachePath() { return Snapshot().cache; }
std::string Application::packagedFilesPath() { return Snapshot().packaged; }
std::string Application::dataPath() { return packagedFilesPath(); }
std::string Application::streamingAssetsPath() { return (fs::path(packagedFilesPath()) / "StreamingAssets").string(); }

std::string Application::identifier() { return "com.StudioPennow.Marudo3D"; }
std::string Application::productName() { return "Marudo 3D!"; }
std::string Application::companyName() { return std::string(kCompany); }
std::string Application::version() { return "1.0.0"; }
std::string Application::platformName() { return "Linux"; }
bool Application::isBatchMode() { return Snapshot().batchMode; }
bool Application::isEditor() { return false; }

SystemLanguage Application::systemLanguage() {
  const LocaleCodes codes = CurrentLocale();
  return SystemLanguageFromIsoCode(codes.language, codes.country);
}

std::string Application::systemLocaleLanguage() { return CurrentLocale().language; }
std::string Application::systemLocaleCountry() { return CurrentLocale().country; }

void Application::SetSystemLocaleForTests(const std::string& language, const std::string& country) {
  if (language.empty()) {
    g_localeOverride.reset();
    return;
  }
  LocaleCodes codes;
  // Gives the same casing as ParseLocale, so ("KO", "kr") is stored as {"ko", "KR"}. The codes are
  // not checked otherwise.
  for (char c : language) codes.language += Lower(c);
  for (char c : country) codes.country += Upper(c);
  g_localeOverride = std::move(codes);
}

int Application::targetFrameRate() { return g_targetFrameRate; }
void Application::SetTargetFrameRate(int framesPerSecond) { g_targetFrameRate = framesPerSecond; }

// The request stays up until ClearQuitRequest lowers it; asking twice changes nothing.
void Application::Quit() { g_quitRequested = true; }
bool Application::quitRequested() { return g_quitRequested; }
void Application::ClearQuitRequest() { g_quitRequested = false; }

bool Application::OpenURL(std::string_view url) { return UrlOpener::OpenURL(url); }

}  // namespace engine
