/*
 * Builds and tears down the surroundings in which the cross-promotion tests run, and supplies the
 * fakes they script. The constructor redirects configuration, URL opening, the advertising
 * identifier and the waterfall source, all of which are process-wide, and the destructor puts them
 * back or clears them. A test usually writes its configuration nodes, calls StartService, and then
 * runs frames until the expected effect shows, because transfers and posted callbacks advance only
 * with the frames.
 */
#include "tests/framework/crosspromo/cross_promo_fixture.h"

#include <chrono>
#include <thread>

#include "engine/core/main_thread_dispatcher.h"
#include "engine/core/type_registry.h"
#include "engine/platform/device/advertising_id_provider.h"
#include "engine/platform/device/device_settings.h"
#include "engine/platform/url_opener.h"
#include "framework/core/config_store.h"
#include "framework/core/core.h"
#include "framework/core/platform_application.h"
#include "framework/core/thread_utility.h"
#include "tests/support/test_files.h"

namespace crosspromo_test {

using Velmora::CrossPromo::AdUnit;
using Velmora::CrossPromo::WaterfallEntry;

// Completes at once with an empty list and leaves the statuses alone; a test changes those through
// Answer or SetConsentStatus.
engine::Task<Velmora::Privacy::ConsentViewResult> FakeConsentService::AskForConsentAsync(ConsentType) {
  return engine::Task<Velmora::Privacy::ConsentViewResult>::FromResult(
      Velmora::Privacy::ConsentViewResult(std::vector<Velmora::Privacy::ConsentState>{}));
}

engine::Task<Velmora::Privacy::ConsentViewResult> FakeConsentService::OpenConsentManagementAsync() {
  return engine::Task<Velmora::Privacy::ConsentViewResult>::FromResult(
      Velmora::Privacy::ConsentViewResult(std::vector<Velmora::Privacy::ConsentState>{}));
}

bool ScriptedAdvertisingIds::RequestAdvertisingIdentifierAsync(Callback callback) {
  // Counted before the support check, so refused requests are included.
  ++requests;
  // On false the callback is never called.
  if (!supported) return false;
  // Posted instead of called directly, so the caller is not re-entered during its own request. The
  // identifier is copied now, and a later change to id does not affect an answer already on its
  // way.
  engine::MainThreadDispatcher::Current()->Post([callback, answer = id] {
    callback(answer, true, answer.empty() ? "no identifier on this device" : "");
  });
  return true;
}

CrossPromoFixture::CrossPromoFixture() {
  // The HTTP system makes progress only as part of the loop, so this is what lets world.Frame()
  // move transfers along.
  world.loop().AddSystem(&http);
  Velmora::Utility::ThreadUtility::SetMainThreadId();
  configRoot = world.dataDirectory().string() + "-config";
  fs::create_directories(configRoot);
  Velmora::Platform::Application::CacheRuntimeValues();
  Velmora::Config::ConfigStore::SetRoot(configRoot);
  // The node has to exist before the assets service is initialized on the next line.
  Node("CoreAssets", {{"timeout", 10000}, {"serverConfig", {{"url", ""}}}, {"resources", nlohmann::json::array()}});
  assets->Initialize();
  engine::UrlOpener::SetMode(engine::UrlOpener::Mode::Record);
  engine::AdvertisingIdProvider::SetSource(ids);
  engine::TypeRegistry<Velmora::CrossPromo::IWaterfallsSource>::Global().Register(
      ScriptedWaterfallSource::kName, [] { return std::make_unique<ScriptedWaterfallSource>(); });
  // These are static and would otherwise carry values over from the previous test.
  ScriptedWaterfallSource::lastLookup = nullptr;
  ScriptedWaterfallSource::initializations = 0;
  ScriptedWaterfallSource::deinitializations = 0;
}

// The order matters: the service looks up assets through a lambda, so it goes first and the assets
// are released only after the shutdown.
CrossPromoFixture::~CrossPromoFixture() {
  service.reset();
  Velmora::Core::ShutDown();
  assets.reset();
  ScriptedWaterfallSource::lastLookup = nullptr;
  engine::TypeRegistry<Velmora::CrossPromo::IWaterfallsSource>::Global().Unregister(ScriptedWaterfallSource::kName);
  engine::AdvertisingIdProvider::SetSource(nullptr);
  // The store leaves the test folder before that folder is deleted below.
  Velmora::Config::ConfigStore::UseDefaultRoot();
  engine::DeviceSettings::Reload();
  // The error_code overload keeps a failed removal from throwing out of a destructor, which would
  // end the process.
  std::error_code ignored;
  fs::remove_all(configRoot, ignored);
}

void CrossPromoFixture::Node(const std::string& key, const nlohmann::json& values) {
  testsupport::WriteFile(configRoot / (key + ".json"), values.dump(2));
  // Without this a node that was read earlier could still be served with its old values.
  Velmora::Config::ConfigStore::ClearCache();
}

// Takes extra by value so that the source can be added to it; a waterfallsSource already in extra
// is overwritten.
void CrossPromoFixture::CrossPromoNode(const std::string& source, nlohmann::json extra) {
  extra["waterfallsSource"] = source;
  Node("CrossPromo", extra);
}

// The registry takes ownership, so the returned reference is valid only while the registration
// lasts.
FakeConsentService& CrossPromoFixture::UseConsent(std::map<ConsentType, ConsentStatus> statuses) {
  auto consent = std::make_unique<FakeConsentService>();
  consent->statuses = std::move(statuses);
  return Velmora::Core::Registry().RegisterInstance<FakeConsentService, Velmora::Privacy::IConsentService>(
      std::move(consent));
}

// Replaces the whole settings file, so earlier settings in it are lost, and reloads it to take
// effect.
void CrossPromoFixture::InstallPackages(const std::vector<std::string>& packages) {
  testsupport::WriteFile(engine::DeviceSettings::FilePath(), nlohmann::json{{"installedPackages", packages}}.dump());
  engine::DeviceSettings::Reload();
}

void CrossPromoFixture::StartService() {
  service = std::make_unique<Velmora::CrossPromo::CrossPromoService>([this] { return assets.get(); });
  service->Initialize();
}

// Requires StartService to have been called, as the service is null until then.
Velmora::CrossPromo::IAdUnitController& CrossPromoFixture::Controller(AdUnit unit) {
  return *service->GetAdUnitController(unit);
}

// Checks the condition before each frame, so one that already holds costs no frame. The sleep
// gives real transfers time: the default of 20000 frames allows at least 20 seconds.
bool CrossPromoFixture::FramesUntil(const std::function<bool()>& done, int maxFrames) {
  for (int frame = 0; frame < maxFrames && !done(); ++frame) {
    world.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

void CrossPromoFixture::RunSeconds(double seconds) {
  // Counts 60 frames to a second and rounds to the nearest: 0.1 gives 6.5, cut to 6 frames.
  const int frames = static_cast<int>(seconds * 60.0 + 0.5);
  for (int frame = 0; frame < frames; ++frame) {
    world.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

WaterfallEntry CrossPromoFixture::Entry(const std::string& app, bool withHost, const std::string& placement) {
  WaterfallEntry entry;
  entry.internalId = app;
  entry.targetPlacement = placement;
  // An empty host URL stands for an ad that has only its video.
  entry.hostAssetUrl = withHost ? server.url("/files/" + app + "/host.html") : "";
  entry.contentAssetsUrl = {{"video", server.url("/files/" + app + "/video.mp4")}};
  entry.impressionUrl = server.url("/track/impression/" + app);
  entry.clickUrl = server.url("/track/click/" + app);
  entry.displayName = "Game " + app;
  entry.creationId = entry.contentAssetsUrl["video"];
  entry.mediaType = "game";
  return entry;
}

// Only the two files get routes; the tracking URLs of the entry are left to the test.
void CrossPromoFixture::Serve(const WaterfallEntry& entry) {
  server.Route("GET", "/files/" + entry.internalId + "/host.html", {.body = "<html></html>", .contentType = "text/html"});
  server.Route("GET", "/files/" + entry.internalId + "/video.mp4", {.body = "video of " + entry.internalId, .contentType = "video/mp4"});
}

std::vector<testsupport::RecordedRequest> CrossPromoFixture::RequestsTo(const std::string& path) const {
  std::vector<testsupport::RecordedRequest> found;
  for (auto& request : server.requests()) {
    // The path must match exactly, and requests keep the order in which the server lists them.
    if (request.path == path) found.push_back(request);
  }
  return found;
}

}  // namespace crosspromo_test
