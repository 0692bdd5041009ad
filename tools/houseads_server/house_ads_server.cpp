/*
 * Answers the game's HTTP requests for ads, media, host pages and tracking, and records what was
 * asked. The constructor sets the limits, registers the routes, binds the port and only then
 * starts the serving thread, which Stop ends. Handlers can run at the same time on the library's
 * worker threads: they only read the catalogue and settings, take failures from an atomic count,
 * and guard the received bodies with mutex_. The URLs built by AnswerQueue lead back to the
 * patterns in Route, so the path constants and those patterns must change together.
 */
#include "tools/houseads_server/house_ads_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "tools/houseads_server/display_event.h"
#include "tools/houseads_server/queue_answer.h"
#include "tools/houseads_server/queue_request.h"

namespace houseads {
namespace {

using nlohmann::ordered_json;

constexpr const char* kZeroIdfa = "00000000-0000-0000-0000-000000000000";
constexpr std::string_view kJson = "application/json";

// The replace handler writes U+FFFD for invalid UTF-8, where the default one would throw in the
// middle of answering.
void AnswerJson(httplib::Response& response, int status, const ordered_json& body) {
  response.status = status;
  response.set_content(body.dump(-1, ' ', false, ordered_json::error_handler_t::replace), std::string(kJson));
}

void AnswerError(httplib::Response& response, int status, const std::string& why) {
  AnswerJson(response, status, {{"error", why}});
}

std::string IdfaState(const std::string& idfa) {
  if (idfa.empty()) return "empty";
  return idfa == kZeroIdfa ? "zero" : "set";
}

bool IsWireUnit(const std::string& unit) {
  return std::any_of(std::begin(kWireAdUnits), std::end(kWireAdUnits), [&](const char* name) { return unit == name; });
}

// Null when the file is missing or not a regular file; media files are small enough to hold.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path) {
  std::error_code error;
  // With an error_code, a failed lookup counts as "not a regular file" instead of throwing out of
  // the handler.
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool IsMediaFile(std::string_view name) {
  return name == media::kBannerStandard || name == media::kBannerIpad || name == media::kSquareVideo ||
         name == media::kPortraitVideo;
}

}  // namespace

// Members are initialised in the order of their declaration, so log_ can already read settings_;
// the parameter itself has been moved from. A log file that cannot be opened throws here, before a
// port is taken. A negative failure count becomes 0.
HouseAdsServer::HouseAdsServer(HouseAdsCatalogue catalogue, HouseAdsServerSettings settings)
    : catalogue_(std::move(catalogue)),
      settings_(std::move(settings)),
      log_(settings_.eventLogFile),
      server_(std::make_unique<httplib::Server>()),
      failuresLeft_(std::max(0, settings_.queueFailures)) {
  server_->set_payload_max_length(kMaxBodyBytes);
  // Bounds how long an idle kept-alive game connection can hold up Stop().
  server_->set_keep_alive_timeout(1);
  // Small answers go out at once instead of being held back by Nagle's algorithm.
  server_->set_tcp_nodelay(true);
  // The library's default also sets SO_REUSEPORT, which would let a second server share the
  // port and take some of the game's requests; a taken port must be an error instead.
  server_->set_socket_options([](socket_t socket) {
    // SO_REUSEADDR lets a restarted server bind its port again while connections of the previous
    // run are still in TIME_WAIT.
    int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  Route();
  // Both kinds of failure meet in the one test below: bind_to_any_port returns a negative number,
  // and after a failed bind_to_port port_ still has its initial 0.
  if (settings_.port == 0) {
    port_ = server_->bind_to_any_port("127.0.0.1");
  } else if (server_->bind_to_port("127.0.0.1", settings_.port)) {
    port_ = settings_.port;
  }
  if (port_ <= 0) {
    throw std::runtime_error("houseads: cannot listen on 127.0.0.1:" + std::to_string(settings_.port) +
                             " (in use, or not a port); pick another port, or 0 for any free one");
  }
  // listen_after_bind blocks until stop(), so it needs a thread of its own. The routes and the
  // port must be in place by now.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() does nothing to a server not yet running, so Stop() right after construction
  // would otherwise leave it accepting.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The serving thread uses this object's members, and destroying a joinable std::thread ends the
// program, so it must be joined before the members go.
HouseAdsServer::~HouseAdsServer() { Stop(); }

// A second call finds the thread no longer joinable and has nothing to wait for. A handler must
// not call this: the join would wait for the serving thread, which waits for its workers, the
// caller among them.
void HouseAdsServer::Stop() {
  if (server_) server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string HouseAdsServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

// Returns a copy made under the lock, so the caller can walk it while handlers go on appending.
std::vector<std::string> HouseAdsServer::QueueBodies() const {
  std::lock_guard lock(mutex_);
  return queueBodies_;
}

void HouseAdsServer::Route() {
  server_->Post("/api/queue", [this](const httplib::Request& request, httplib::Response& response) {
    {
      // The body is kept before it is parsed, so a malformed one is recorded too. The lock covers
      // only this append, and requests are parsed and answered side by side.
      std::lock_guard lock(mutex_);
      queueBodies_.push_back(request.body);
    }
    // The line is filled in along the branches and appended once at the end, so a refused request
    // leaves its line as well, without the request's fields when it did not parse.
    ordered_json line = {{"event", "queue"}};
    const QueueRequestParse parsed = ParseQueueRequest(request.body);
    if (parsed.request) {
      line["app_id"] = parsed.request->appId;
      line["ad_units"] = parsed.request->adUnits;
      line["device_region"] = parsed.request->deviceRegion;
      line["device_language"] = parsed.request->deviceLanguage;
      line["idfa"] = IdfaState(parsed.request->idfa);
    }
    // Takes one failure without letting the count fall below zero. A failed exchange reloads left,
    // so the loop tries again with the current value, and left ends as the count before this
    // request. Starting at 2, three requests see 2, 1 and 0: two get a 500 and the third a real
    // answer.
    int left = failuresLeft_.load();
    while (left > 0 && !failuresLeft_.compare_exchange_weak(left, left - 1)) {
    }
    // This comes before the parse result is looked at, so a malformed request also uses up a
    // failure and gets 500, not 400.
    if (left > 0) {
      const std::string why = "failure asked for with --queue-failures";
      line["status"] = 500;
      line["error"] = why;
      AnswerError(response, 500, why);
    } else if (!parsed.request) {
      line["status"] = 400;
      line["error"] = parsed.error;
      AnswerError(response, 400, parsed.error);
    } else if (std::optional<QueueAnswer> answer = AnswerQueue(*parsed.request, catalogue_, baseUrl())) {
      line["status"] = 200;
      line["ads"] = answer->counts;
      AnswerJson(response, 200, answer->body);
    } else {
      line["status"] = 204;
      // The empty object marks a request that was understood but matched no ads; lines with status
      // 400 or 500 have no "ads" at all.
      line["ads"] = ordered_json::object();
      response.status = 204;
    }
    // The library sends the response after the handler returns, so a client that has its answer
    // can already find the line in the log.
    log_.Append(line);
  });

  server_->Post("/api/event", [this](const httplib::Request& request, httplib::Response& response) {
    const DisplayEventParse parsed = ParseDisplayEvent(request.body);
    // Unlike refused queue requests, refused events return before the log is reached, so it holds
    // accepted impressions only.
    if (!parsed.event) {
      AnswerError(response, 400, parsed.error);
      return;
    }
    const DisplayEvent& event = *parsed.event;
    if (catalogue_.Find(event.promotedAppId) == nullptr) {
      AnswerError(response, 400, "\"promoted_app_id\" names no app of this server's catalogue");
      return;
    }
    log_.Append({{"event", "impression"},
                 {"via", "api/event"},
                 {"unit", event.placementName},
                 {"promoted_app_id", event.promotedAppId},
                 {"app_id", event.appId},
                 {"promoted_app_name", event.promotedAppName},
                 {"promoted_app_type", event.promotedAppType},
                 {"url", event.url},
                 {"asset", event.asset},
                 {"idfa", IdfaState(event.trackingIdfa)}});
    AnswerJson(response, 200, ordered_json::object());
  });

  // A tracking URL the server never handed out is not found: only apps of the catalogue that
  // offer the unit have one.
  const auto trackedApp = [this](const httplib::Request& request) -> const PromotedApp* {
    // Both tracking patterns must keep the unit in group 1 and the app id in group 2. The returned
    // pointer leads into catalogue_, which outlives the handlers.
    const std::string unit = request.matches[1];
    const PromotedApp* app = catalogue_.Find(std::string(request.matches[2]));
    return app != nullptr && IsWireUnit(unit) && app->Offers(unit) ? app : nullptr;
  };

  // The app group admits the characters IsPackageName allows, letters, digits, '_' and '.', so the
  // ids need no URL escaping.
  server_->Get(R"(/track/impression/([a-z]+)/([A-Za-z0-9_.]+))",
               [this, trackedApp](const httplib::Request& request, httplib::Response& response) {
                 const PromotedApp* app = trackedApp(request);
                 if (app == nullptr) {
                   response.status = 404;
                   return;
                 }
                 log_.Append({{"event", "impression"},
                              {"via", "impression_url"},
                              {"unit", std::string(request.matches[1])},
                              {"promoted_app_id", app->appId}});
                 response.status = 200;
               });

  server_->Get(R"(/track/click/([a-z]+)/([A-Za-z0-9_.]+))",
               [this, trackedApp](const httplib::Request& request, httplib::Response& response) {
                 const PromotedApp* app = trackedApp(request);
                 if (app == nullptr) {
                   response.status = 404;
                   return;
                 }
                 const std::string location = kStoreWebPage + app->appId;
                 log_.Append({{"event", "click"},
                              {"unit", std::string(request.matches[1])},
                              {"promoted_app_id", app->appId},
                              {"location", location}});
                 // A 302 is not cached by default, as a 301 may be, so repeated clicks keep coming
                 // here to be logged.
                 response.set_redirect(location, 302);
               });

  // Group 3 is the extension nested in group 2; it picks the content type at the end.
  server_->Get(R"(/media/([A-Za-z0-9_.]+)/([a-z_]+\.(png|mp4)))",
               [this](const httplib::Request& request, httplib::Response& response) {
                 const PromotedApp* app = catalogue_.Find(std::string(request.matches[1]));
                 const std::string name = request.matches[2];
                 std::optional<std::string> bytes;
                 // Only the catalogue's app ids and the fixed file names reach the disk, so a
                 // request can name no other file.
                 if (app != nullptr && IsMediaFile(name)) bytes = ReadRegularFile(settings_.mediaFolder / app->appId / name);
                 if (!bytes) {
                   response.status = 404;
                   return;
                 }
                 response.set_content(std::move(*bytes), request.matches[3] == "png" ? "image/png" : "video/mp4");
               });

  // Shared by the two page routes. The pattern of the first admits any lowercase name, so the
  // names are checked here: "other.html" matches the route but gets 404 without touching the disk.
  const auto page = [this](const std::string& name, httplib::Response& response) {
    std::optional<std::string> bytes;
    if (name == "banner.html" || name == "fullscreen.html") {
      bytes = ReadRegularFile(settings_.pagesFolder / name);
    }
    if (!bytes) {
      response.status = 404;
      return;
    }
    response.set_content(std::move(*bytes), "text/html; charset=utf-8");
  };
  server_->Get(R"(/pages/([a-z]+\.html))", [page](const httplib::Request& request, httplib::Response& response) {
    page(request.matches[1], response);
  });
  server_->Get("/test/banner.html",
               [page](const httplib::Request&, httplib::Response& response) { page("banner.html", response); });
}

}  // namespace houseads
