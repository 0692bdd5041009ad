#pragma once
// The executable's options. Parsing never prints or exits: main() decides what to do with the
// result, so the same parser serves the real program and the tests.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

// What of the log reaches stderr; the log file in the data folder always gets everything.
enum class LogLevel { All, Warning, Error, None };

struct CommandLineOptions {
  bool help = false;
  bool headless = false;
  bool autoplay = false;
  std::optional<int> frames;
  std::optional<double> seconds;  // simulated time, not wall-clock
  std::optional<double> fixedDt;  // seconds per frame
  std::optional<std::uint32_t> seed;
  std::string dataDir;         // empty: the per-user folder
  std::string screenshotPath;  // empty: no screenshot
  int width = 621;             // window size in pixels
  int height = 1344;
  bool windowSizeGiven = false;  // --width or --height: kept as asked, not fitted to the display
  bool gles = false;             // an OpenGL ES 3.0 context, as on a phone
  std::string language;        // empty: the stored choice, else the device's language
  std::string remoteConfigUrl; // empty: remote_config.json in the data folder
  std::string audioDumpPath;   // empty: sound goes to the sound card (or nowhere headless)
  std::string houseAdsUrl;     // empty: the house-ad server of the "CrossPromo.Nimbo" node (none shipped)
  bool verbose = false;
  std::optional<LogLevel> logLevel;  // empty: All with --verbose, else Warning

  LogLevel StderrLevel() const { return logLevel.value_or(verbose ? LogLevel::All : LogLevel::Warning); }
};

struct CommandLineResult {
  std::optional<CommandLineOptions> options;
  std::string error;  // one line, set exactly when options is empty
  int exitCode = 0;   // 2 for bad usage
};

// Accepts `--opt value` and `--opt=value`; a repeated option keeps its last value. Every
// argument is checked even after --help, so a mistyped line is reported rather than hidden.
CommandLineResult ParseCommandLine(int argc, const char* const* argv);

// Usage line plus one line per option, ending in a newline.
std::string HelpText();

}  // namespace app
