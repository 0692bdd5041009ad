/*
 * Turns argv into a set of options, or into a one-line error with an exit code. One table, built
 * by Options(), drives both parsing and help: a row pairs an option's name and wording with a
 * function that checks the value and stores it. ParseCommandLine splits an argument into name and
 * value, finds the row through FindOption and calls its function, returning at the first failure.
 * HelpText walks the same rows, so an option added to the table is accepted and documented
 * together, in table order.
 */
#include "app/command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

namespace app {
namespace {

constexpr std::string_view kProgram = "marudo3d";

// What a value-taking option expects, worded for error messages.
constexpr std::string_view kPositiveInteger = "a positive integer";
constexpr std::string_view kPositiveNumber = "a positive finite number";
constexpr std::string_view kSeedRange = "an integer from 0 to 4294967295";
constexpr std::string_view kNonEmptyPath = "a non-empty path";
constexpr std::string_view kLanguageName = "a language name";
constexpr std::string_view kAddress = "an address";
constexpr std::string_view kHttpAddress = "an http:// or https:// address with a host";
constexpr std::string_view kLogLevel = "one of all, warning, error, none";

// One row of the option table. ParseCommandLine decides from `placeholder` alone whether an option
// takes a value, so a row with a value must fill it in, and `expects` too, because the error
// messages quote it. The views point at string literals, which last for the whole run.
struct OptionSpec {
  std::string_view name;         // with the leading dashes
  std::string_view placeholder;  // empty for flags
  std::string_view expects;      // empty for flags
  std::string_view help;
  // Flags get an empty value. Returns false when the value does not fit `expects`.
  std::function<bool(std::string_view value, CommandLineOptions& options)> apply;
};

// from_chars skips no leading spaces and takes no plus sign, and the end check refuses leftovers:
// 12x stops at the x and fails. A number too large for int is reported as an error, not wrapped.
// `out` is written only on success.
bool ParsePositiveInt(std::string_view text, int& out) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value <= 0) return false;
  out = value;
  return true;
}

bool ParsePositiveFinite(std::string_view text, double& out) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  // from_chars also reads inf and nan, so the finite test is what keeps them out; an infinite
  // --seconds would otherwise be a limit that is never reached.
  if (!std::isfinite(value) || value <= 0.0) return false;
  out = value;
  return true;
}

// Names match exactly, case included, so Error is refused while error is accepted. `out` stays as
// it was when nothing matches.
bool ParseLogLevel(std::string_view text, std::optional<LogLevel>& out) {
  static constexpr std::pair<std::string_view, LogLevel> kLevels[] = {
      {"all", LogLevel::All}, {"warning", LogLevel::Warning}, {"error", LogLevel::Error}, {"none", LogLevel::None}};
  for (const auto& [name, level] : kLevels) {
    if (text == name) {
      out = level;
      return true;
    }
  }
  return false;
}

bool ParseSeed(std::string_view text, std::uint32_t& out) {
  // Read into 64 bits so that a number just past the range is still held exactly: 4294967296
  // parses, then fails the comparison instead of being cut to 0 by the cast. The type is unsigned,
  // so from_chars itself refuses a minus sign.
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  if (value > std::numeric_limits<std::uint32_t>::max()) return false;
  out = static_cast<std::uint32_t>(value);
  return true;
}

// Built on the first call and unchanged afterwards, so the pointers FindOption hands out stay
// valid. Flag rows return the value of their own assignment, which is true, so a flag cannot fail.
const std::vector<OptionSpec>& Options() {
  static const std::vector<OptionSpec> specs = {
      {"--help", "", "", "show this help and exit",
       [](std::string_view, CommandLineOptions& o) { return o.help = true; }},
      {"--headless", "", "", "no window; null renderer",
       [](std::string_view, CommandLineOptions& o) { return o.headless = true; }},
      {"--autoplay", "", "", "the bot plays",
       [](std::string_view, CommandLineOptions& o) { return o.autoplay = true; }},
      {"--frames", "N", kPositiveInteger, "run N frames then exit",
       [](std::string_view v, CommandLineOptions& o) {
         int n = 0;
         if (!ParsePositiveInt(v, n)) return false;
         o.frames = n;
         return true;
       }},
      {"--seconds", "S", kPositiveNumber, "run S simulated seconds then exit",
       [](std::string_view v, CommandLineOptions& o) {
         double s = 0.0;
         if (!ParsePositiveFinite(v, s)) return false;
         o.seconds = s;
         return true;
       }},
      {"--fixed-dt", "S", kPositiveNumber, "every frame advances exactly S seconds; deterministic",
       [](std::string_view v, CommandLineOptions& o) {
         double s = 0.0;
         if (!ParsePositiveFinite(v, s)) return false;
         o.fixedDt = s;
         return true;
       }},
      {"--seed", "N", kSeedRange, "random seed",
       [](std::string_view v, CommandLineOptions& o) {
         std::uint32_t n = 0;
         if (!ParseSeed(v, n)) return false;
         o.seed = n;
         return true;
       }},
      {"--data-dir", "DIR", kNonEmptyPath, "persistent data folder instead of the per-user one",
       [](std::string_view v, CommandLineOptions& o) {
         // An empty path needs no check here: ParseCommandLine refuses an empty value before it
         // calls apply.
         o.dataDir = std::string(v);
         return true;
       }},
      {"--screenshot", "PATH", kNonEmptyPath, "write a PNG of the last frame",
       [](std::string_view v, CommandLineOptions& o) {
         o.screenshotPath = std::string(v);
         return true;
       }},
      {"--audio-dump", "PATH", kNonEmptyPath, "write the game's mixed sound to a WAV file, in game time",
       [](std::string_view v, CommandLineOptions& o) {
         o.audioDumpPath = std::string(v);
         return true;
       }},
      {"--width", "W", kPositiveInteger, "window width in pixels (default 621, shrunk to fit the display)",
       [](std::string_view v, CommandLineOptions& o) { return o.windowSizeGiven = ParsePositiveInt(v, o.width); }},
      {"--height", "H", kPositiveInteger, "window height in pixels (default 1344, shrunk to fit the display)",
       [](std::string_view v, CommandLineOptions& o) { return o.windowSizeGiven = ParsePositiveInt(v, o.height); }},
      {"--gles", "", "", "draw with OpenGL ES 3.0 (the phone's API) instead of desktop OpenGL 3.3",
       [](std::string_view, CommandLineOptions& o) { return o.gles = true; }},
      {"--lang", "NAME", kLanguageName, "play in this language (English, Korean, Arabic, ...); kept for later runs",
       [](std::string_view v, CommandLineOptions& o) {
         // The name is only stored; ApplyLanguage checks it against the configured languages once
         // the framework is running.
         o.language = std::string(v);
         return true;
       }},
      // Checked when fetched: an address other than http or https fails the fetch, logged.
      {"--remote-config-url", "URL", kAddress, "fetch remote configuration from this http address, not remote_config.json",
       [](std::string_view v, CommandLineOptions& o) {
         o.remoteConfigUrl = std::string(v);
         return true;
       }},
      {"--houseads-url", "URL", kHttpAddress, "fetch house ads from this http(s) server (e.g. http://127.0.0.1:8080); shows a house square",
       [](std::string_view v, CommandLineOptions& o) {
         // rfind from position 0 is a prefix test, and a case-sensitive one.
         if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0) return false;
         if (v.find_first_of(" \t\r\n") != std::string_view::npos || v.size() <= v.find("//") + 2) return false;
         o.houseAdsUrl = std::string(v);
         return true;
       }},
      {"--verbose", "", "", "every log line on stderr (as --log-level all)",
       [](std::string_view, CommandLineOptions& o) { return o.verbose = true; }},
      {"--log-level", "LEVEL", kLogLevel,
       "log on stderr: all, warning (default), error, none; all of it goes to marudo3d.log in the data folder",
       [](std::string_view v, CommandLineOptions& o) { return ParseLogLevel(v, o.logLevel); }},
  };
  return specs;
}

// Compares whole names, so a shortened option such as --head is not found and gives null.
const OptionSpec* FindOption(std::string_view name) {
  for (const auto& spec : Options()) {
    if (spec.name == name) return &spec;
  }
  return nullptr;
}

// Leaves `options` empty, which is how RunMarudo recognises a failure; whatever was parsed before
// the bad argument is dropped.
CommandLineResult UsageError(std::string message) {
  CommandLineResult result;
  result.error = std::string(kProgram) + ": " + message;
  result.exitCode = 2;
  return result;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

CommandLineResult ParseCommandLine(int argc, const char* const* argv) {
  CommandLineOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i] != nullptr ? argv[i] : "";
    // Refuses a bare -- as well as single-dash and positional arguments. A null argv entry, read
    // as an empty string above, ends here too.
    if (!arg.starts_with("--") || arg.size() == 2) {
      return UsageError("unexpected argument " + Quoted(arg) + "; options start with --, see --help");
    }

    const auto equals = arg.find('=');
    // Only the first equals sign splits, so --data-dir=a=b gives the value a=b. Without one, find
    // returns npos and substr takes the whole argument.
    const std::string_view name = arg.substr(0, equals);
    const OptionSpec* spec = FindOption(name);
    if (spec == nullptr) return UsageError("unknown option " + Quoted(name) + "; see --help");

    const bool takesValue = !spec->placeholder.empty();
    std::string_view value;
    if (equals != std::string_view::npos) {
      // Decided by the equals sign and not by the value, so --gles= is refused too.
      if (!takesValue) return UsageError("option " + Quoted(name) + " takes no value; see --help");
      value = arg.substr(equals + 1);
    } else if (takesValue) {
      // A following option means the value was forgotten, not that it is the value.
      if (i + 1 >= argc || argv[i + 1] == nullptr || std::string_view(argv[i + 1]).starts_with("--")) {
        return UsageError("option " + Quoted(name) + " needs a value (" + std::string(spec->expects) +
                          "); see --help");
      }
      // Advances past the value so that the loop does not read it as the next option. A single
      // dash gets this far: --frames -3 is refused by apply, in a message that quotes -3. A value
      // that itself starts with -- has to use the equals form.
      value = argv[++i];
    }

    // Catches --data-dir= as well as an empty argument after the option.
    if (takesValue && value.empty()) {
      return UsageError("option " + Quoted(name) + " needs a value (" + std::string(spec->expects) +
                        "); see --help");
    }
    if (!spec->apply(value, options)) {
      return UsageError("option " + Quoted(name) + " expects " + std::string(spec->expects) + ", got " +
                        Quoted(value) + "; see --help");
    }
  }

  CommandLineResult result;
  result.options = std::move(options);
  return result;
}

std::string HelpText() {
  std::string text = "Usage: " + std::string(kProgram) + " [options]\n";
  for (const auto& spec : Options()) {
    std::string left = "  " + std::string(spec.name);
    if (!spec.placeholder.empty()) left += " " + std::string(spec.placeholder);
    constexpr std::size_t kColumn = 22;
    // Help starts at column 22, or two spaces after a longer left part: --gles is padded from 8
    // characters to 22, while --remote-config-url URL takes 25 and grows to 27.
    left.resize(std::max(left.size() + 2, kColumn), ' ');
    text += left + std::string(spec.help) + "\n";
  }
  return text;
}

}  // namespace app
