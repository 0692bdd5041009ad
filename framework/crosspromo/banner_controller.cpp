/*
 * Connects the native banner receiver to the controller and applies each incoming event to the
 * banner with that id. Initialize publishes the controller and attaches it to the receiver;
 * Deinitialize undoes both. The current instance and the supported size are static state shared by
 * all controllers.
 */
#include "framework/crosspromo/banner_controller.h"

#include "engine/platform/native/native_proxy_utility.h"
#include "framework/core/log.h"
#include "framework/crosspromo/banner_communication.h"
#include "framework/crosspromo/cross_promo_service.h"
#include "framework/crosspromo/native_event_data.h"

namespace Velmora::CrossPromo {
namespace {

BannerController* gInstance = nullptr;
engine::Vector2 gSupportedBannerSize{};

}  // namespace

BannerController::~BannerController() {
  // A later controller may have taken the place over by its own Initialize; only the current
  // holder clears it.
  if (gInstance == this) gInstance = nullptr;
}

void BannerController::Initialize() {
  gInstance = this;
  SupportedBannerSize();
  try {
    engine::NativeProxyUtility::GetOrAddNativeProxy<BannerCommunication>(kReceiverName).controller = this;
  } catch (const std::exception& error) {
    // A failed registration is only logged: the controller stays initialised and can be reached
    // through Instance.
    Log::ErrorFormat("[CP] Could not register the banner receiver {0}: {1}", kReceiverName, error.what());
  }
}

void BannerController::Deinitialize() {
  if (gInstance == this) gInstance = nullptr;
  if (engine::GameObject* proxy = engine::NativeProxyUtility::FindNativeProxy(kReceiverName)) {
    // Detached before the proxy is removed, so a message arriving in between meets a null
    // controller and not a stale pointer.
    if (auto* communication = proxy->GetComponent<BannerCommunication>()) communication->controller = nullptr;
    engine::NativeProxyUtility::RemoveNativeProxy(kReceiverName);
  }
}

BannerController* BannerController::Instance() { return gInstance; }

engine::Vector2 BannerController::SupportedBannerSize() {
  // Zero by zero means "not set". Setting that size therefore brings back 320 by 50 at the next
  // read.
  if (gSupportedBannerSize.x == 0.0f && gSupportedBannerSize.y == 0.0f) gSupportedBannerSize = engine::Vector2(320.0f, 50.0f);
  return gSupportedBannerSize;
}

void BannerController::SetSupportedBannerSize(engine::Vector2 size) { gSupportedBannerSize = size; }

void BannerController::HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data) {
  const bool known = eventId == "click" || eventId == "hidden" || eventId == "override" || eventId == "unloaded" ||
                     eventId == "shown";
  if (!known) {
    Log::Error("[CP] Unrecognized ad event " + eventId + " for banner with id " + adId + " and data: " + data);
    return;
  }
  // Needs no banner, so it is answered before the lookup and works for unknown ids too.
  if (eventId == "hidden") {
    Log::Info("[CP] Banner hidden.");
    return;
  }
  // The shared pointer keeps the banner alive to the end of the call, even when Forget drops the
  // controller's hold on it.
  std::shared_ptr<Banner> banner = FindBanner(adId);
  if (!banner) return;
  if (eventId == "click") {
    banner->Click();
  } else if (eventId == "override") {
    Log::Warning("[CP] You've shown another banner w/o properly destroying previous banner.");
    banner->Overridden();
  } else if (eventId == "unloaded") {
    Forget(adId);
  } else {
    // Only "shown" gets here. Data that cannot be parsed as a bool counts as not shown.
    banner->Executed(ParseNativeBool(data).value_or(false));
  }
}

}  // namespace Velmora::CrossPromo
