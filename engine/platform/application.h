#pragma once
// Where the game keeps its files and what it knows about the machine it runs on.
//
// Threads: Configure runs on the main thread before anything else starts. After it, the path
// getters may be read from any thread (they copy under a lock). Everything else here (locale,
// frame rate, quit request) belongs to the main thread.
#include <string>
#include <string_view>

#include "engine/platform/system_language.h"

namespace engine {

class Application {
 public:
  // Empty fields mean "use the default". A host that passes only persistentDataPath (tests,
  // bots) gets its cache inside that folder too, so nothing is written anywhere else.
  struct ApplicationSettings {
    std::string persistentDataPath{};
    std::string temporaryCachePath{};
    std::string packagedFilesPath{};
    bool batchMode = false;
  };

  // Resolves and stores the paths and creates the persistent and cache folders. A folder that
  // cannot be created is logged, not thrown: the game can still run, saving nothing.
  // Without a Configure call the first path getter configures with defaults.
  // Stores already opened from the old paths (PlayerPrefs) stay where they are until closed.
  static void Configure(const ApplicationSettings& settings);

  // Defaults: $XDG_DATA_HOME/StudioPennow/Marudo3D, else ~/.local/share/StudioPennow/Marudo3D.
  static std::string persistentDataPath();
  // Defaults: $XDG_CACHE_HOME/StudioPennow/Marudo3D, else ~/.cache/StudioPennow/Marudo3D.
  static std::string temporaryCachePath();
  // Read-only designer data. Defaults: $MARUDO_PACKAGED_DIR, else "packaged" beside the
  // executable, else the folder the build copied the data to.
  static std::string packagedFilesPath();
  static std::string dataPath();
  static std::string streamingAssetsPath();

  static std::string identifier();
  static std::string productName();
  static std::string companyName();
  static std::string version();
  static std::string platformName();
  static bool isBatchMode();
  static bool isEditor();

  // From the environment's locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG: the first one set
  // and not C/POSIX), or the test override. Read on each call, so a changed environment shows.
  static SystemLanguage systemLanguage();
  // Lower-case ISO 639 code ("ko"); empty when no usable locale is set.
  static std::string systemLocaleLanguage();
  // Upper-case ISO 3166 code ("KR"); empty when the locale names none.
  static std::string systemLocaleCountry();
  // Pretends the locale is language_country. An empty language restores the environment.
  static void SetSystemLocaleForTests(const std::string& language, const std::string& country);

  // Frames per second the frame loop aims for; -1 means the platform default (vsync or as
  // fast as possible).
  static int targetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);

  // Asks the frame loop to stop after the current frame; nothing is torn down here.
  // http, https and market addresses only, opened without a shell (see UrlOpener); false
  // when refused.
  static bool OpenURL(std::string_view url);

  static void Quit();
  static bool quitRequested();
  static void ClearQuitRequest();
};

}  // namespace engine
