// houseads_server PORT [--log FILE] [--catalogue DIR] [--media DIR] [--pages DIR] [--queue-failures N]
// The local house-ad server (house_ads_server.h) on 127.0.0.1, until SIGINT or SIGTERM.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "tools/houseads_server/house_ads_catalogue.h"
#include "tools/houseads_server/house_ads_server.h"

namespace {

// The stream is a parameter because the text goes to stdout when asked for with --help and to
// stderr after a mistake.
void PrintUsage(std::FILE* to) {
  std::fprintf(to,
               "usage: houseads_server PORT [--log FILE] [--catalogue DIR] [--media DIR] [--pages DIR]\n"
               "                       [--queue-failures N]\n"
               "  Serves house ads to the game on 127.0.0.1:PORT (0: any free port; the address is\n"
               "  printed). Start the game with: marudo3d --houseads-url http://127.0.0.1:PORT\n"
               "  --log FILE          event log, JSON lines, appended (default houseads_events.jsonl)\n"
               "  --catalogue DIR     promoted apps, one *.json each (default: the source tree's)\n"
               "  --media DIR         pictures and videos made by the build (default: the build's)\n"
               "  --pages DIR         host pages (default: the source tree's)\n"
               "  --queue-failures N  answer the first N queue requests with 500\n"
               "  Stop it with Ctrl-C or SIGTERM.\n");
}

// Takes plain decimal digits only, so a sign, a space or a trailing letter is refused. Six digits
// at most keep atoi within int: the largest value it sees is 999999. out is written only on
// success, so a refused text leaves the earlier value in place.
bool ParseInt(const std::string& text, int low, int high, int& out) {
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  const int value = std::atoi(text.c_str());
  if (value < low || value > high) return false;
  out = value;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  houseads::HouseAdsServerSettings settings;
  // These are the defaults that the options below replace. The log's name is relative, so it lands
  // in the working directory.
  settings.eventLogFile = "houseads_events.jsonl";
  settings.mediaFolder = HOUSEADS_MEDIA_DIR;
  settings.pagesFolder = HOUSEADS_PAGES_DIR;
  std::filesystem::path catalogue = HOUSEADS_CATALOGUE_DIR;
  bool portGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      PrintUsage(stdout);
      return 0;
    }
    if (argument.starts_with("--")) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "houseads_server: %s needs a value\n", argument.c_str());
        PrintUsage(stderr);
        return 2;
      }
      // The next argument is taken as the value whatever it looks like: "--log --media" logs to a
      // file named "--media".
      const std::string value = argv[++i];
      if (argument == "--log") {
        settings.eventLogFile = value;
      } else if (argument == "--catalogue") {
        catalogue = value;
      } else if (argument == "--media") {
        settings.mediaFolder = value;
      } else if (argument == "--pages") {
        settings.pagesFolder = value;
      } else if (argument == "--queue-failures") {
        if (!ParseInt(value, 0, 1000, settings.queueFailures)) {
          std::fprintf(stderr, "houseads_server: --queue-failures takes a count from 0 to 1000\n");
          return 2;
        }
      } else {
        std::fprintf(stderr, "houseads_server: unknown option %s\n", argument.c_str());
        PrintUsage(stderr);
        return 2;
      }
      continue;
    }
    // portGiven is tested first, so a second port is refused before it can overwrite the first. A
    // text with a single dash, such as "-5", also comes here and fails on the dash.
    if (portGiven || !ParseInt(argument, 0, 65535, settings.port)) {
      std::fprintf(stderr, "houseads_server: the port must be one number from 0 to 65535\n");
      PrintUsage(stderr);
      return 2;
    }
    portGiven = true;
  }
  if (!portGiven) {
    PrintUsage(stderr);
    return 2;
  }

  // Blocked before the server's threads start, so they inherit the mask and only sigwait
  // below sees the stop signal.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    // Load runs first, so a faulty catalogue ends in the catch, with exit code 1, before a port is
    // bound; command-line mistakes exit with 2. settings is copied, not moved, because the log's
    // path is printed below.
    houseads::HouseAdsServer server(houseads::HouseAdsCatalogue::Load(catalogue), settings);
    // baseUrl holds the port really bound, so with PORT 0 this line is how the caller learns it.
    std::printf("houseads_server: listening on %s\n", server.baseUrl().c_str());
    std::printf("houseads_server: event log %s\n", settings.eventLogFile.string().c_str());
    // Output to a pipe is buffered, and the program now waits; without the flush a script would
    // not see the address until the server stops.
    std::fflush(stdout);
    int received = 0;
    // A stop signal that came during startup is still pending because it was blocked, so sigwait
    // returns at once.
    sigwait(&stopSignals, &received);
    // Stopping here, not in the destructor, makes the message below true when it is printed.
    server.Stop();
    std::printf("houseads_server: stopped\n");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
