/*
 * Fetches the house-ad queues with one request and hands the lists to the unit controllers.
 * Initialize goes by the advertising-identifier consent: Unknown waits for a change, Granted asks
 * for the identifier first, Denied queries at once. These paths meet in QueryServiceForAds, which
 * starts QueryForAdUnitsQueue; a good reply passes through ProcessQueueResponse and Deliver to
 * SetWaterfallsData. The request shares ownership of State, so it can finish after the source is
 * gone.
 */
#include "framework/crosspromo/nimbo/nimbo_waterfall_source.h"

#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/type_registry.h"
#include "engine/platform/application.h"
#include "engine/platform/device/advertising_id_provider.h"
#include "engine/platform/http/http.h"
#include "framework/core/config_store.h"
#include "framework/core/core.h"
#include "framework/core/log.h"
#include "framework/core/utf8_text.h"
#include "framework/crosspromo/banner_controller.h"
#include "framework/crosspromo/nimbo/nimbo_config_node.h"
#include "framework/crosspromo/nimbo/nimbo_wire.h"
#include "framework/crosspromo/nimbo/sign_response.h"
#include "framework/privacy/i_consent_service.h"
#include "framework/privacy/system_locale_provider.h"

namespace Velmora::CrossPromo::Nimbo {
namespace {

using Privacy::ConsentStatus;
using Privacy::ConsentType;

// The class is registered under a short and a namespace-qualified name, so either can be used to
// create it.
const engine::TypeRegistration<IWaterfallsSource, NimboWaterfallSource> kRegistration("NimboWaterfallSource");
const engine::TypeRegistration<IWaterfallsSource, NimboWaterfallSource> kQualifiedRegistration(
    "Velmora.CrossPromo.Nimbo.NimboWaterfallSource");

std::shared_ptr<NimboConfigNode> NodeWithoutServer() {
  auto node = std::make_shared<NimboConfigNode>();
  // A new node starts with the development server's address, so it has to be cleared to mean "no
  // server".
  node->serviceUrl.clear();
  return node;
}

std::string DeviceLanguage() {
  const std::string language = Metadata::SystemLocaleProvider::CultureInfo().locale().getLanguage();
  // The invariant culture's two-letter name, as the platform spells it.
  return language.empty() ? "iv" : language;
}

}  // namespace

// What outlives the source while a request or a consent notification is under way.
struct NimboWaterfallSource::State : std::enable_shared_from_this<State> {
  // Empty before Initialize and after Deinitialize; Deliver checks for that.
  GetAdController getAdController;
  std::shared_ptr<NimboConfigNode> configNode;
  std::string idfa{kDefaultIdfa};
  std::string idfv{};
  // Taken from the running application in Initialize, sent with the request and compared with the
  // reply's app id.
  std::string appId{};
  // Set while a consent answer is awaited, and also the guard against subscribing twice.
  engine::Subscription consentSubscription{};

  // Runs for the status found at Initialize and again for the one a notification brings, so an
  // Unknown in a notification starts another wait.
  void ProcessStatus(ConsentStatus status) {
    switch (status) {
      case ConsentStatus::Unknown: WaitForConsent(); return;
      case ConsentStatus::Granted: RequestIdentifier(); return;
      case ConsentStatus::Denied: QueryServiceForAds(); return;
    }
    throw std::out_of_range("Specified argument was out of the range of valid values. (Parameter 'status')");
  }

  void WaitForConsent() {
    auto* consent = Core::GetService<Privacy::IConsentService>();
    // A second subscription would process one change twice and so send two queries.
    if (consent == nullptr || consentSubscription) return;
    std::weak_ptr<State> weak = weak_from_this();
    consentSubscription = consent->ConsentStatusChanged().Add([weak](ConsentType type, ConsentStatus status) {
      auto self = weak.lock();
      if (!self || type != ConsentType::AdvertisingIdentifier) return;
      if (auto* service = Core::GetService<Privacy::IConsentService>()) service->ConsentStatusChanged().Remove(self->consentSubscription);
      // Emptied before ProcessStatus runs: an Unknown status leads back to WaitForConsent, which
      // returns early while a subscription is held, and nothing would be waiting any more.
      self->consentSubscription = {};
      self->ProcessStatus(status);
    });
  }

  void RequestIdentifier() {
    std::weak_ptr<State> weak = weak_from_this();
    const bool started = engine::AdvertisingIdProvider::RequestAdvertisingIdentifierAsync(
        [weak](const std::string& advertisingId, bool trackingEnabled, const std::string& errorText) {
          auto self = weak.lock();
          if (!self) return;
          // The identifier itself stays out of the log: it is personal data.
          Log::InfoFormat("[nimbo] Advertising identifier received: {0}, tracking enabled: {1}, error: {2}",
                          advertisingId.empty() ? "none" : "present", trackingEnabled, errorText);
          // An empty answer falls back to the default, which also replaces an identifier received
          // earlier.
          self->idfa = advertisingId.empty() ? std::string(kDefaultIdfa) : advertisingId;
          self->QueryServiceForAds();
        });
    // A false return is taken to mean that the callback will not come, so the query is sent from
    // here with the identifier at hand.
    if (!started) QueryServiceForAds();
  }

  void QueryServiceForAds() {
    if (appId.empty()) {
      Log::Warning("[nimbo] App Id is not set in Nimbo Config Node. Won't query service for ads.");
      return;
    }
    // A missing node names no server: the same as one whose serviceUrl is empty.
    const std::shared_ptr<NimboConfigNode> node = configNode ? configNode : NodeWithoutServer();
    if (!node->queryForBanners && !node->queryForEmbeddedSquare && !node->queryForInterstitials && !node->queryForRewarded) {
      Log::Warning(
          "[nimbo] There's no ad unit for which 'Use' is marked as 'true' in the Nimbo Config Node. Won't query service for ads.");
      return;
    }
    // The shipped desktop node names no server on purpose: a note, not a warning for players.
    if (node->serviceUrl.empty()) {
      Log::Info("[nimbo] The Nimbo Config Node names no serviceUrl, so no house ads are fetched. Set serviceUrl in "
                   "CrossPromo.Nimbo (or start the game with --houseads-url).");
      return;
    }
    QueuePayload payload;
    payload.idfa = idfa;
    payload.idfv = idfv;
    payload.appId = appId;
    payload.regionCode = Metadata::SystemLocaleProvider::RegionInfo().name;
    payload.deviceLanguage = DeviceLanguage();
    // The same flags choose what is asked for here and what is delivered later. With banners and
    // rewarded on and the rest off, adUnits is "banner", "rewarded".
    if (node->queryForBanners) payload.adUnits.emplace_back("banner");
    // Embedded squares are requested as "video", though the reply's list for them is
    // embeddedSquares.
    if (node->queryForEmbeddedSquare) payload.adUnits.emplace_back("video");
    if (node->queryForInterstitials) payload.adUnits.emplace_back("interstitial");
    if (node->queryForRewarded) payload.adUnits.emplace_back("rewarded");
    (void)QueryForAdUnitsQueue(shared_from_this(), node, WithPath(node->serviceUrl, "api/queue"), payload.ToJson());
  }

  // Static, with its arguments by value: the coroutine keeps State, node, address and body alive
  // across the awaits, even if the source is destroyed or Deinitialize resets configNode
  // meanwhile.
  static engine::Task<void> QueryForAdUnitsQueue(std::shared_ptr<State> self, std::shared_ptr<NimboConfigNode> node,
                                                 std::string url, std::string body) {
    // The caller discards the task, so an exception leaving here would reach nobody; it is logged
    // instead.
    try {
      for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        Log::InfoFormat("Querying {0} on attempt {1} of {2}", url, attempt, kAttempts);
        const engine::HttpResult result =
            co_await engine::Http::SendAsync(engine::HttpRequest::Post(url, body, "application/json"));
        // These errors end the query at once through the catch below. A transport error goes on to
        // the status checks and can be retried.
        if (result.error == engine::HttpErrorKind::InvalidRequest || result.error == engine::HttpErrorKind::Timeout ||
            result.error == engine::HttpErrorKind::Canceled) {
          throw std::runtime_error(result.errorText);
        }
        const int status = result.response.statusCode;
        // The same body would be sent again, so a retry could not mend a bad request.
        if (status == 400) {
          Log::Error("[nimbo] Bad Request. No retry attempts will be made.\nRequest sent:" + body +
                     "\nResponse received:" + Utility::Utf8Text::Sanitize(result.response.text()));
          co_return;
        }
        // Must come before the general success test: 204 also lies in 200 to 299, and its missing
        // body would go to the parser.
        if (status == 204) {
          Log::Info("[nimbo] queue request was successful, but no content is available for this app.");
          co_return;
        }
        if (status >= 200 && status < 300) {
          self->ProcessQueueResponse(*node, result.response.text());
          co_return;
        }
        Log::WarningFormat(
            "[nimbo] Could not fetch data from server on attempt {0} of {1}. Http return code: {2}. Waiting {3} seconds to retry.",
            attempt, kAttempts, status, static_cast<double>(kRetryDelaySeconds));
        // Leaves before the delay, so no wait follows the last attempt. With three attempts there
        // would be two waits.
        if (attempt == kAttempts) {
          Log::ErrorFormat("[nimbo] Could not fetch queue data after {0} failed attempts.", kAttempts);
          co_return;
        }
        // The delay is given in milliseconds: 5 seconds would become 5000.
        co_await engine::Delay(kRetryDelaySeconds * 1000);
      }
    } catch (const std::exception& error) {
      Log::ErrorFormat("[nimbo] Exception during communication with server.\n{0}", error.what());
    }
  }

  void ProcessQueueResponse(const NimboConfigNode& node, const std::string& text) {
    const std::optional<QueueResponse> response = ParseQueueResponse(text);
    if (!response) {
      Log::Warning("[nimbo] Queue response was successful, but the response body is null!");
      return;
    }
    // A mismatch is logged and no more; the lists are still delivered.
    if (response->appId != appId) {
      Log::WarningFormat("[nimbo] Queue response has a different app id than queried!. Queried: `{0}` Got: `{1}`", appId,
                         response->appId);
    }
    const QueueAdUnits& units = response->queueAdUnits;
    Deliver(node.queryForBanners, units.banners, AdUnit::Banner, "banners", node);
    Deliver(node.queryForEmbeddedSquare, units.embeddedSquares, AdUnit::EmbeddedSquare, "embedded squares", node);
    Deliver(node.queryForInterstitials, units.interstitials, AdUnit::Interstitial, "interstitials", node);
    Deliver(node.queryForRewarded, units.rewarded, AdUnit::Rewarded, "rewarded", node);
  }

  void Deliver(bool queried, const std::optional<std::vector<QueueResponseElement>>& elements, AdUnit unit,
               const char* unitText, const NimboConfigNode& node) {
    if (!queried) return;
    // Returning here means SetWaterfallsData is not called, so an empty reply does not clear the
    // controller's entries.
    if (!elements || elements->empty()) {
      Log::WarningFormat("[nimbo] Response for {0} was successful, but the queue is empty!", unitText);
      return;
    }
    // Null covers both a lookup dropped by Deinitialize and a unit without a controller.
    IAdUnitController* controller = getAdController ? getAdController(unit) : nullptr;
    if (controller == nullptr) {
      Log::Error("[nimbo] Could not communicate with Ad Controller to set waterfalls data");
      return;
    }
    // The comparison is strict: a width of 700 takes the standard image, 728 the ipad one.
    const bool wideBanner = BannerController::SupportedBannerSize().x > 700.0f;
    std::vector<WaterfallEntry> entries;
    entries.reserve(elements->size());
    for (const QueueResponseElement& element : *elements) {
      WaterfallEntry entry;
      entry.internalId = element.appId;
      entry.targetPlacement = "default";
      entry.impressionUrl = element.impressionUrl;
      entry.clickUrl = element.clickUrl;
      entry.displayName = element.appName;
      entry.mediaType = element.mediaType;
      if (unit == AdUnit::Banner) {
        const std::string image = wideBanner ? element.assets.ipad : element.assets.standard;
        // Banners share one host page, taken from the node, and their image goes under the same
        // "video" key that the other units use for a video.
        entry.hostAssetUrl = node.bannerHtmlContainer;
        entry.contentAssetsUrl = {{"video", image}};
        entry.creationId = image;
      } else {
        // An embedded square gets no host page; interstitial and rewarded ads bring their own
        // html.
        entry.hostAssetUrl = unit == AdUnit::EmbeddedSquare ? std::string() : element.assets.html;
        entry.contentAssetsUrl = {{"video", element.assets.video}};
        entry.creationId = element.assets.video;
      }
      entries.push_back(std::move(entry));
    }
    controller->SetWaterfallsData(entries);
  }
};

NimboWaterfallSource::NimboWaterfallSource() : state_(std::make_shared<State>()) {}

// State's weak pointer already makes a late notification do nothing; removing the handler also
// keeps it from staying behind in the consent service.
NimboWaterfallSource::~NimboWaterfallSource() {
  // A notification still pending would find nothing to query for.
  if (state_->consentSubscription) {
    if (auto* consent = Core::GetService<Privacy::IConsentService>()) consent->ConsentStatusChanged().Remove(state_->consentSubscription);
  }
}

// The lookup, node and app id must be in place before ProcessStatus, because a Denied status sends
// the query within that call and an empty app id would end it.
void NimboWaterfallSource::Initialize(GetAdController getAdController) {
  state_->getAdController = std::move(getAdController);
  state_->configNode = Config::ConfigStore::Get<NimboConfigNode>();
  state_->appId = engine::Application::identifier();
  state_->idfv.clear();
  Log::Info("Initializing nimbo waterfall source");
  if (auto* consent = Core::GetService<Privacy::IConsentService>()) {
    state_->ProcessStatus(consent->GetConsentStatus(ConsentType::AdvertisingIdentifier));
  } else {
    Log::Warning(
        "[nimbo] Consent Service implementation is not available in project. App might be liable for using IDFA w/o consent.");
    state_->RequestIdentifier();
  }
}

// A request under way holds its own pointer to the node and runs on, but Deliver then finds no
// lookup and hands nothing over.
void NimboWaterfallSource::Deinitialize() {
  state_->getAdController = nullptr;
  state_->configNode.reset();
}

engine::Task<std::shared_ptr<IAdSignature>> NimboWaterfallSource::GetSkAdNetworkSignatureAsync(
    const std::string& /*promotedAppId*/, AdUnit /*adUnit*/, unsigned int /*fidelityType*/) {
  return engine::Task<std::shared_ptr<IAdSignature>>::FromResult(std::make_shared<SignResponse>());
}

}  // namespace Velmora::CrossPromo::Nimbo
