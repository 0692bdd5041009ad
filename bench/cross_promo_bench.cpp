// What the house-ad service costs per call: reading a queue answer from the server, and
// handing out the next ready ad and advancing the queue (an impression's bookkeeping), with
// the filter that admits everything and with the one that asks the device for installed apps.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "framework/crosspromo/ad_unit_controller_base.h"
#include "framework/crosspromo/cross_promo_service.h"
#include "framework/crosspromo/embedded_square.h"
#include "framework/crosspromo/local_ad_filter.h"
#include "framework/crosspromo/nimbo/nimbo_wire.h"

namespace {

using Velmora::CrossPromo::AdUnit;
using Velmora::CrossPromo::AdUnitControllerBase;
using Velmora::CrossPromo::CrossPromoService;
using Velmora::CrossPromo::EmbeddedSquare;
using Velmora::CrossPromo::WaterfallEntry;

// The same element list is pasted under all four ad units, so the body holds four times perUnit
// ads: 1000 per unit makes 4000 elements to parse. With perUnit 0 the four arrays are empty and
// the JSON is still well formed.
std::string QueueAnswer(int perUnit) {
  std::string elements;
  for (int i = 0; i < perUnit; ++i) {
    // The comma goes before every element but the first, because JSON allows no trailing comma.
    if (i > 0) elements += ",";
    const std::string app = "com.tarnwell.game" + std::to_string(i);
    elements += R"({"app_id":")" + app + R"(","app_name":"Game )" + std::to_string(i) +
                R"(","click_url":"http://127.0.0.1:8787/click/)" + app +
                R"(","impression_url":"","app_type":"game","assets":{"standard":"http://127.0.0.1:8787/media/)" + app +
                R"(/banner.png","ipad":"http://127.0.0.1:8787/media/)" + app + R"(/wide.png","video":"http://127.0.0.1:8787/media/)" +
                app + R"(/square.mp4","html":"http://127.0.0.1:8787/pages/fullscreen.html"}})";
  }
  return R"({"app":"com.StudioPennow.Marudo3D","ad_units":{"banner":[)" + elements + R"(],"video":[)" + elements +
         R"(],"interstitial":[)" + elements + R"(],"rewarded":[)" + elements + "]}}";
}

void BM_ParseQueueAnswer(benchmark::State& state) {
  // Built once before the timed loop, so the cost of assembling the string stays out of the
  // result.
  const std::string body = QueueAnswer(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(Velmora::CrossPromo::Nimbo::ParseQueueResponse(body));
  // Turns the run into bytes per second, so the three body sizes can be compared by throughput as
  // well as by time per call.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_ParseQueueAnswer)->Arg(4)->Arg(100)->Arg(1000);

// A square queue of `ads` ads whose files are all cached (paths written in directly).
std::unique_ptr<CrossPromoService> ReadyService(int ads, bool localFilter) {
  auto service = std::make_unique<CrossPromoService>([] { return nullptr; });
  // Only the admit-all case swaps the filter; otherwise the service keeps the one it was
  // constructed with.
  if (!localFilter) service->SetAdFilter(std::make_unique<Velmora::CrossPromo::EditorAdFilter>());
  std::vector<WaterfallEntry> entries(static_cast<std::size_t>(ads));
  for (int i = 0; i < ads; ++i) {
    WaterfallEntry& entry = entries[static_cast<std::size_t>(i)];
    entry.internalId = "com.tarnwell.game" + std::to_string(i);
    // Must match the placement name used in FindQueue, GetAd and AdvanceQueue below.
    entry.targetPlacement = "default";
    entry.contentAssetsUrl = {{"video", "http://127.0.0.1:8787/media/" + entry.internalId + ".mp4"}};
  }
  auto& controller = static_cast<AdUnitControllerBase&>(*service->GetAdUnitController(AdUnit::EmbeddedSquare));
  controller.SetWaterfallsData(entries);
  // Only the path string is set, and no file is created at it. This has to follow
  // SetWaterfallsData, which supplies the ads that the queue is looked up for.
  for (const auto& ad : controller.FindQueue("default")->queue) ad->localContentAssetUrl = "/tmp/" + ad->internalIdentifier;
  return service;
}

void NextAdAndAdvance(benchmark::State& state, bool localFilter) {
  // Keeps the stderr echo of log entries out of the timing. The last line of the function switches
  // it on again.
  engine::Debug::SetStderrEnabled(false);
  // One service serves the whole run, so the queue's state carries over from each iteration to the
  // next.
  auto service = ReadyService(static_cast<int>(state.range(0)), localFilter);
  auto* controller = service->GetAdUnitController(AdUnit::EmbeddedSquare);
  for (auto _ : state) {
    benchmark::DoNotOptimize(service->GetAd<EmbeddedSquare>("default"));
    // Timed together with GetAd: one iteration is one ad handed out plus one advance.
    controller->AdvanceQueue("default");
  }
  engine::Debug::SetStderrEnabled(true);
}

void BM_NextAdAndAdvance_AdmitAll(benchmark::State& state) { NextAdAndAdvance(state, false); }
void BM_NextAdAndAdvance_InstalledAppFilter(benchmark::State& state) { NextAdAndAdvance(state, true); }
BENCHMARK(BM_NextAdAndAdvance_AdmitAll)->Arg(4)->Arg(100)->Arg(1000);
// The 1000-ad size runs only with the admit-all filter, so the two filters can be compared at 4
// and 100 ads.
BENCHMARK(BM_NextAdAndAdvance_InstalledAppFilter)->Arg(4)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
