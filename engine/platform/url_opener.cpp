/*
 * Checks an address and then either records it or starts the desktop's opener in a child process.
 * OpenURL first asks RefusalReason, which does no logging or launching, then picks between
 * recording and launching from the mode and, in Automatic, the environment. The mode and the
 * recorded list share one mutex, which is released before logging or launching.
 */
#include "engine/platform/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/core/debug.h"
#include "engine/platform/application.h"

// POSIX leaves this declaration to the program. Passing it on gives the child our environment,
// including the display variables.
extern char** environ;

namespace engine {
namespace {

// A bare name, which posix_spawnp looks up through PATH.
constexpr const char* kOpener = "xdg-open";

// The mutex guards both other fields; take it before touching either.
struct State {
  std::mutex mutex;
  UrlOpener::Mode mode = UrlOpener::Mode::Automatic;
  std::vector<std::string> opened;
};

// Built on first use, with initialisation the language makes thread-safe, so calls from other
// static constructors work too.
State& TheState() {
  static State state;
  return state;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The host of an http(s) address's authority ("user@host:port"); empty when there is none.
std::string_view HostOf(std::string_view authority, std::string& problem) {
  // Only what follows the last '@' is host and port: "user@host:80" leaves "host:80".
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view host = authority;
  std::string_view port;
  // An IPv6 host holds colons itself, so the brackets mark its end. For "[::1]:80" the host is
  // "::1", the rest is ":80" and the port is "80".
  if (!authority.empty() && authority.front() == '[') {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) {
      problem = "its IPv6 host has no closing ']'";
      return {};
    }
    host = authority.substr(1, close - 1);
    const std::string_view rest = authority.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') {
        problem = "text follows its IPv6 host";
        return {};
      }
      port = rest.substr(1);
    }
  } else if (const auto colon = authority.find(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  // An absent or empty port passes, so "host:" is accepted; "host:80a" is not.
  for (char c : port) {
    if (!IsAsciiDigit(c)) {
      problem = "its port is not a number";
      return {};
    }
  }
  return host;
}

// A display variable that is set but empty counts as unset. Either variable with a value is enough
// to launch.
bool Headless() {
  if (Application::isBatchMode()) return true;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0');
}

void Launch(const std::string& url) {
  // posix_spawnp wants mutable strings; the child gets exactly these two arguments.
  std::string program = kOpener;
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // Returns the error number instead of setting errno, so strerror must be given this result.
  const int error = ::posix_spawnp(&pid, kOpener, nullptr, nullptr, argv, environ);
  if (error != 0) {
    Debug::LogError(std::string("UrlOpener: cannot start ") + kOpener + " to open '" + url + "': " +
                    std::strerror(error) + "; install xdg-utils or open the address by hand");
    return;
  }
  Debug::Log("UrlOpener: opening '" + url + "'");
  // Reaped on a thread of its own: the opener may wait for the browser, and the frame must not.
  std::thread([pid] {
    // Without waitpid the finished child would stay a zombie while the game runs. A signal can
    // interrupt the wait, hence the retry on EINTR. The pid is captured by value because Launch
    // returns before this thread ends.
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

}  // namespace

// The checks build on each other, so their order matters: later steps assume a non-empty ASCII
// address with a non-empty scheme. The first failure decides the message.
std::string UrlOpener::RefusalReason(std::string_view url) {
  if (url.empty()) return "it is empty";
  for (char c : url) {
    // Where char is signed, a byte such as 0xC3 would be negative and be reported as a control
    // character.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F) return "it holds whitespace or a control character";
    if (byte >= 0x80) return "it holds non-ASCII bytes (percent-encode them)";
  }
  const auto colon = url.find(':');
  // Refusing a colon at position 0 also makes rawScheme.front() valid below.
  if (colon == std::string_view::npos || colon == 0) return "it has no scheme";
  const std::string_view rawScheme = url.substr(0, colon);
  if (!IsAsciiLetter(rawScheme.front())) return "its scheme does not start with a letter";
  for (char c : rawScheme) {
    if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '+' && c != '-' && c != '.') return "its scheme is malformed";
  }
  // Schemes ignore case, so "HTTPS" must compare equal to "https".
  const std::string scheme = Lower(rawScheme);
  const std::string_view rest = url.substr(colon + 1);
  if (scheme == "market") {
    if (rest.empty()) return "the market address names nothing";
    return {};
  }
  if (scheme != "http" && scheme != "https") return "the scheme '" + scheme + "' is not http, https or market";
  if (rest.substr(0, 2) != "//") return "it lacks '//' after the scheme";
  const std::string_view afterSlashes = rest.substr(2);
  // The authority ends at the first '/', '?' or '#', or at the end of the text: "host:80/a?b"
  // gives "host:80".
  const std::string_view authority = afterSlashes.substr(0, afterSlashes.find_first_of("/?#"));
  std::string problem;
  const std::string_view host = HostOf(authority, problem);
  // Tested before the empty host, since HostOf also returns an empty host on a malformed authority
  // and its message is more exact.
  if (!problem.empty()) return problem;
  if (host.empty()) return "it has no host";
  return {};
}

bool UrlOpener::OpenURL(std::string_view url) {
  const std::string reason = RefusalReason(url);
  if (!reason.empty()) {
    Debug::LogWarning("UrlOpener: refused to open '" + std::string(url) + "': " + reason +
                      "; only http, https and market addresses are opened");
    return false;
  }
  State& state = TheState();
  bool record = false;
  {
    // Choosing and recording under one lock keeps a SetMode from another thread from falling
    // between them.
    std::lock_guard lock(state.mutex);
    record = state.mode == Mode::Record || (state.mode == Mode::Automatic && Headless());
    if (record) state.opened.emplace_back(url);
  }
  if (record) {
    Debug::Log("UrlOpener: recorded '" + std::string(url) + "' (headless: nothing was opened)");
  } else {
    // The result says only that the address was accepted; a failed start is logged and still
    // answers true.
    Launch(std::string(url));
  }
  return true;
}

void UrlOpener::SetMode(Mode mode) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  state.mode = mode;
}

UrlOpener::Mode UrlOpener::mode() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  return state.mode;
}

// Returns a copy made under the lock, so later calls cannot change the caller's list.
std::vector<std::string> UrlOpener::OpenedUrls() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  return state.opened;
}

void UrlOpener::ClearOpenedUrls() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  state.opened.clear();
}

}  // namespace engine
