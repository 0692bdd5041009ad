#pragma once
// Opens a web or store address in the desktop's browser, as Application.OpenURL does on a
// device. Only http, https and market addresses are opened; anything else (file:, javascript:,
// intent:, a shell command line) is refused with a warning, because such text usually comes
// from a server or a config file and must never run as code.
//
// The address is checked strictly: a scheme of letters, digits, '+', '-' or '.' starting with
// a letter; no control characters, whitespace or non-ASCII bytes anywhere (percent-encode
// them); http and https need "//" and a non-empty host; market needs something after the
// colon. An accepted address is handed to xdg-open as one argument of its own (posix_spawn,
// never a shell), so characters like ';', '$' or '`' inside it stay part of the address.
//
// Headless runs (no DISPLAY or WAYLAND_DISPLAY, or batch mode) record the address in
// OpenedUrls instead of starting anything; tests force that with SetMode(Mode::Record).
//
// Threads: any.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UrlOpener {
 public:
  enum class Mode {
    Automatic,  // record when headless, else launch
    Record,
    Launch,
  };

  // True when the address was accepted (recorded or handed to the opener).
  static bool OpenURL(std::string_view url);

  // Why the address would be refused; empty when it would be accepted.
  static std::string RefusalReason(std::string_view url);

  static void SetMode(Mode mode);
  static Mode mode();
  // Accepted addresses of the recorded runs, oldest first.
  static std::vector<std::string> OpenedUrls();
  static void ClearOpenedUrls();
};

}  // namespace engine
