/*
 * Posts an event to the house-ad server for an impression and picks the advertising identifier to
 * send by the consent in force. Initialize records the app id and requests the identifier if
 * consent is granted or no consent service exists; a later grant requests it through the
 * subscription. ExecuteImpression checks consent again, fills the payload from State and the ad's
 * info, and awaits SendEvent. State is held by shared pointer so that callbacks can tell through a
 * weak one whether the target is gone.
 */
#include "framework/crosspromo/nimbo/nimbo_impression_target.h"

#include <stdexcept>

#include "engine/core/type_registry.h"
#include "engine/platform/application.h"
#include "engine/platform/device/advertising_id_provider.h"
#include "engine/platform/http/http.h"
#include "framework/core/config_store.h"
#include "framework/core/core.h"
#include "framework/core/log.h"
#include "framework/core/utf8_text.h"
#include "framework/crosspromo/ad_unit_name.h"
#include "framework/crosspromo/nimbo/nimbo_config_node.h"
#include "framework/crosspromo/nimbo/nimbo_wire.h"
#include "framework/privacy/i_consent_service.h"

namespace Velmora::CrossPromo::Nimbo {
namespace {

using Privacy::ConsentStatus;
using Privacy::ConsentType;

const engine::TypeRegistration<IImpressionTarget, NimboImpressionTarget> kRegistration("NimboImpressionTarget");

[[noreturn]] void ThrowStatusOutOfRange() {
  throw std::out_of_range("Specified argument was out of the range of valid values. (Parameter 'status')");
}

// Makes a single attempt. An unsuccessful result ends in a log line and is not returned to the
// caller.
engine::Task<void> SendEvent(EventPayload payload) {
  const auto node = Config::ConfigStore::Get<NimboConfigNode>();
  // Without a node, or with one naming no server, there is nobody to tell.
  if (!node || node->serviceUrl.empty()) co_return;
  const std::string url = WithPath(node->serviceUrl, "api/event");
  const engine::HttpResult result =
      co_await engine::Http::SendAsync(engine::HttpRequest::Post(url, payload.ToJson(), "application/json"));
  const int status = result.response.statusCode;
  if (status >= 200 && status < 300) co_return;
  // A non-zero status means the server answered, so a 404 or 500 is logged with its body. Zero
  // means no answer: a transport failure is a warning, other kinds are errors.
  if (status != 0) {
    Log::ErrorFormat("[nimbo] Impression event failed server-side.\nHttp code:{0}\nMessage:\n{1}", status,
                     Utility::Utf8Text::Sanitize(result.response.text()));
  } else if (result.error == engine::HttpErrorKind::Transport) {
    Log::WarningFormat("[nimbo] Failed to send impression event.\nException:{0}\nMessage:\n{1}", "engine::Http",
                       result.errorText);
  } else {
    Log::ErrorFormat("[nimbo] Impression event failed client-side.\nException:{0}\nMessage:\n{1}",
                     std::string(engine::ToString(result.error)), result.errorText);
  }
}

}  // namespace

struct NimboImpressionTarget::State : std::enable_shared_from_this<State> {
  // Holds the default until an identifier arrives, so an impression shown earlier still has a
  // value to send.
  std::string idfa{kDefaultIdfa};
  std::string idfv{};
  std::string appId{};
  engine::Subscription consentSubscription{};

  void RequestIdentifier() {
    // Weak, so a pending request does not keep State alive and an answer after the target's end is
    // dropped.
    std::weak_ptr<State> weak = weak_from_this();
    engine::AdvertisingIdProvider::RequestAdvertisingIdentifierAsync(
        [weak](const std::string& advertisingId, bool, const std::string&) {
          if (auto self = weak.lock()) self->idfa = advertisingId;
        });
  }
};

NimboImpressionTarget::NimboImpressionTarget() : state_(std::make_shared<State>()) {}

NimboImpressionTarget::~NimboImpressionTarget() { Deinitialize(); }

void NimboImpressionTarget::Initialize() {
  state_->appId = engine::Application::identifier();
  state_->idfv.clear();
  auto* consent = Core::GetService<Privacy::IConsentService>();
  if (consent == nullptr) {
    Log::Warning(
        "[nimbo] Consent Service implementation is not available in project. App might be liable for using IDFA w/o consent.");
    state_->RequestIdentifier();
    return;
  }
  // The present status is read as well as subscribed to, since the subscription reports changes
  // and a grant made earlier would go unnoticed.
  switch (consent->GetConsentStatus(ConsentType::AdvertisingIdentifier)) {
    case ConsentStatus::Granted: state_->RequestIdentifier(); break;
    case ConsentStatus::Unknown:
    case ConsentStatus::Denied: break;
    default: ThrowStatusOutOfRange();
  }
  std::weak_ptr<State> weak = state_;
  state_->consentSubscription = consent->ConsentStatusChanged().Add([weak](ConsentType type, ConsentStatus status) {
    auto self = weak.lock();
    if (!self || type != ConsentType::AdvertisingIdentifier) return;
    switch (status) {
      case ConsentStatus::Granted: self->RequestIdentifier(); return;
      case ConsentStatus::Unknown:
      case ConsentStatus::Denied: return;
    }
    // The listed cases all return, so this is reached by a value outside the three.
    ThrowStatusOutOfRange();
  });
}

void NimboImpressionTarget::Deinitialize() {
  // Makes a repeated call harmless, as when the destructor follows an explicit Deinitialize.
  if (!state_->consentSubscription) return;
  if (auto* consent = Core::GetService<Privacy::IConsentService>()) consent->ConsentStatusChanged().Remove(state_->consentSubscription);
  state_->consentSubscription = {};
}

engine::Task<bool> NimboImpressionTarget::ExecuteImpression(AdUnit adUnit, DisplayedAdInfo info) {
  // False leaves the impression to the next target.
  if (!info.impressionTrackingUrl.empty()) co_return false;
  std::string idfa = state_->idfa;
  if (auto* consent = Core::GetService<Privacy::IConsentService>()) {
    // Denied stops the event; Unknown lets it through.
    if (consent->GetConsentStatus(ConsentType::Analytics) == ConsentStatus::Denied) co_return false;
    switch (consent->GetConsentStatus(ConsentType::AdvertisingIdentifier)) {
      case ConsentStatus::Granted: break;
      case ConsentStatus::Unknown:
      // State may still hold an identifier fetched under an earlier grant. Just the local copy is
      // replaced, so the stored one can serve again after a new grant.
      case ConsentStatus::Denied: idfa = std::string(kDefaultIdfa); break;
      default: ThrowStatusOutOfRange();
    }
  }
  EventPayload payload;
  payload.idfa = idfa;
  payload.idfv = state_->idfv;
  payload.appId = state_->appId;
  payload.adUnitType = PlacementNameOf(adUnit);
  payload.promotedAppName = info.promotedAppName;
  payload.promotedAppId = info.promotedAppId;
  payload.promotedAppType = info.promotedMediaType;
  payload.clickTrackingUrl = info.clickTrackingUrl;
  // NimboWaterfallSource fills an entry's creationId with its image or video address, and
  // creationId is what the event reports as the asset.
  payload.assetUrl = info.creationId;
  co_await SendEvent(std::move(payload));
  // True even when the send failed or no server is named, so the service asks no further target.
  co_return true;
}

}  // namespace Velmora::CrossPromo::Nimbo
