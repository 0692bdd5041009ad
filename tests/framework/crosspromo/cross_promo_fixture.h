#pragma once
// The cross-promotion service against a local HTTP server: a frame loop with the HTTP system,
// a fresh data folder, a configuration folder of its own, the real assets service for the ad
// files, a consent service whose answers the test sets, a scripted advertising identifier,
// and recorded URL opening. Transfers take wall time, so waiting sleeps a little per frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/device/advertising_id_source.h"
#include "engine/platform/http/http_system.h"
#include "framework/assets/assets_service.h"
#include "framework/core/i_service.h"
#include "framework/crosspromo/cross_promo_service.h"
#include "framework/crosspromo/i_waterfalls_source.h"
#include "framework/privacy/i_consent_service.h"
#include "tests/support/local_http_server.h"
#include "tests/support/test_world.h"

namespace crosspromo_test {

namespace fs = std::filesystem;
using Velmora::Privacy::ConsentStatus;
using Velmora::Privacy::ConsentType;

// Statuses by type as the test sets them; a change is announced like the real service does.
class FakeConsentService final : public Velmora::Initialization::IService, public Velmora::Privacy::IConsentService {
 public:
  bool IsInitialized() const override { return true; }
  void Initialize() override {}
  void Deinitialize() override {}

  engine::Event<ConsentType, ConsentStatus>& ConsentStatusChanged() override { return changed_; }
  ConsentStatus GetConsentStatus(ConsentType type) override {
    auto found = statuses.find(type);
    return found == statuses.end() ? ConsentStatus::Unknown : found->second;
  }
  void SetConsentStatus(ConsentType type, ConsentStatus status) override { statuses[type] = status; }
  engine::Task<Velmora::Privacy::ConsentViewResult> AskForConsentAsync(ConsentType) override;
  engine::Task<Velmora::Privacy::ConsentViewResult> OpenConsentManagementAsync() override;

  void Answer(ConsentType type, ConsentStatus status) {
    statuses[type] = status;
    changed_(type, status);
  }

  std::map<ConsentType, ConsentStatus> statuses;

 private:
  engine::Event<ConsentType, ConsentStatus> changed_;
};

// Answers each request in the frame after it, with `id` (empty: the platform read none).
class ScriptedAdvertisingIds final : public engine::IAdvertisingIdSource {
 public:
  bool RequestAdvertisingIdentifierAsync(Callback callback) override;

  bool supported = true;
  std::string id = "38400000-8cf0-11bd-b23e-10b96e40000d";
  int requests = 0;
};

// A waterfall source the test drives: it keeps the controller lookup it was given.
class ScriptedWaterfallSource final : public Velmora::CrossPromo::IWaterfallsSource {
 public:
  static constexpr const char* kName = "ScriptedWaterfallSource";
  static inline GetAdController lastLookup;
  static inline int initializations = 0;
  static inline int deinitializations = 0;

  void Initialize(GetAdController getAdController) override {
    lastLookup = std::move(getAdController);
    ++initializations;
  }
  void Deinitialize() override { ++deinitializations; }
  engine::Task<std::shared_ptr<Velmora::CrossPromo::IAdSignature>> GetSkAdNetworkSignatureAsync(
      const std::string&, Velmora::CrossPromo::AdUnit, unsigned int) override {
    return engine::Task<std::shared_ptr<Velmora::CrossPromo::IAdSignature>>::FromResult(nullptr);
  }
};

class CrossPromoFixture : public ::testing::Test {
 protected:
  CrossPromoFixture();
  ~CrossPromoFixture() override;

  // Writes the node file "<key>.json"; nodes are read again afterwards.
  void Node(const std::string& key, const nlohmann::json& values);
  // The "CrossPromo" node with the scripted source (or the named one) and these extra values.
  void CrossPromoNode(const std::string& source = ScriptedWaterfallSource::kName, nlohmann::json extra = nlohmann::json::object());
  // Registers the fake consent service in the framework's registry.
  FakeConsentService& UseConsent(std::map<ConsentType, ConsentStatus> statuses);
  // Lists the device's installed packages in its settings file.
  void InstallPackages(const std::vector<std::string>& packages);

  void StartService();
  Velmora::CrossPromo::IAdUnitController& Controller(Velmora::CrossPromo::AdUnit unit);
  bool FramesUntil(const std::function<bool()>& done, int maxFrames = 20000);
  // Runs frames for that much simulated time (real waits of the HTTP system included).
  void RunSeconds(double seconds);

  // A waterfall entry whose files the local server serves under /files/<app>/.
  Velmora::CrossPromo::WaterfallEntry Entry(const std::string& app, bool withHost = true,
                                            const std::string& placement = "default");
  // Serves the entry's files.
  void Serve(const Velmora::CrossPromo::WaterfallEntry& entry);

  int Count(engine::LogType type, const std::string& message) { return world.log().Count(type, message); }
  std::vector<testsupport::RecordedRequest> RequestsTo(const std::string& path) const;

  // Declared first so it outlives the client's kept-alive connections.
  testsupport::LocalHttpServer server;
  testsupport::TestWorld world{{.dataDirectory = true}};
  engine::HttpSystem http;
  fs::path configRoot;
  std::unique_ptr<Velmora::Assets::AssetsService> assets = std::make_unique<Velmora::Assets::AssetsService>();
  std::shared_ptr<ScriptedAdvertisingIds> ids = std::make_shared<ScriptedAdvertisingIds>();
  std::unique_ptr<Velmora::CrossPromo::CrossPromoService> service;
};

}  // namespace crosspromo_test
