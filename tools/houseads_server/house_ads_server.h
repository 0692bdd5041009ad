#pragma once
// The local house-ad server: the game's cross-promotion connector talks to it as to the
// publisher's, on 127.0.0.1 only.
//
//   POST /api/queue     queue request → 200 with the queues (queue_answer.h), 204 when the
//                       catalogue has nothing for the units asked, 400 with {"error": why}
//   POST /api/event     "display" event (display_event.h) → 200 {}, or 400 {"error": why}
//   GET  /media/APP/FILE        the pictures and videos made at build time (queue_answer.h)
//   GET  /pages/PAGE.html       host pages: banner, fullscreen (interstitial and rewarded); also
//   GET  /test/banner.html      the banner container under its usual path
//   GET  /track/impression/UNIT/APP   → 200
//   GET  /track/click/UNIT/APP        → 302 to the app's page on the Play store's web host,
//                                       which the game's click handling turns into market:
//
// Bodies over 64 KiB are refused (413). Every queue request (also refused ones), every
// impression (by URL or by event) and every click is appended to the event log:
//
//   {"time":…, "event":"queue", "status":200, "app_id":…, "ad_units":[…], "device_region":…,
//    "device_language":…, "idfa":"zero"|"set"|"empty", "ads":{"banner":3,…}}   ("error" on 4xx/5xx)
//   {"time":…, "event":"impression", "via":"impression_url"|"api/event", "unit":…,
//    "promoted_app_id":…}  (api/event adds "app_id", "promoted_app_name", "promoted_app_type",
//                           "url", "asset")
//   {"time":…, "event":"click", "unit":…, "promoted_app_id":…, "location":…}
//
// The advertising identifier goes into the log only as "zero", "set" or "empty": the log is a
// tester's file, and whether the game sent one is what a tester checks.
//
// Serving runs on background threads from construction until Stop() or destruction.
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/houseads_server/event_log.h"
#include "tools/houseads_server/house_ads_catalogue.h"

namespace httplib {
class Server;
}  // namespace httplib

namespace houseads {

struct HouseAdsServerSettings {
  std::filesystem::path mediaFolder;  // one sub-folder per app id
  std::filesystem::path pagesFolder;  // banner.html, fullscreen.html
  std::filesystem::path eventLogFile;  // empty: memory only
  int port = 0;  // 0: any free port
  // The first this many queue requests are answered 500, to try the game's retries.
  int queueFailures = 0;
};

class HouseAdsServer {
 public:
  static constexpr std::size_t kMaxBodyBytes = 64 * 1024;
  static constexpr const char* kStoreWebPage = "https://play.google.com/store/apps/details?id=";

  // Binds 127.0.0.1 and starts serving; std::runtime_error when the port cannot be had.
  HouseAdsServer(HouseAdsCatalogue catalogue, HouseAdsServerSettings settings);
  ~HouseAdsServer();
  HouseAdsServer(const HouseAdsServer&) = delete;
  HouseAdsServer& operator=(const HouseAdsServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:PORT", the base of every URL the server hands out.
  std::string baseUrl() const;
  const EventLog& eventLog() const { return log_; }
  // The queue request bodies as received, oldest first.
  std::vector<std::string> QueueBodies() const;

  // Stops accepting and waits for the serving thread; idempotent.
  void Stop();

 private:
  void Route();

  HouseAdsCatalogue catalogue_;
  HouseAdsServerSettings settings_;
  EventLog log_;
  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<int> failuresLeft_{0};
  mutable std::mutex mutex_;
  std::vector<std::string> queueBodies_;
};

}  // namespace houseads
