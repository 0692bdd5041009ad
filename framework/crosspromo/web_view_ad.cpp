/*
 * Holds the part of the web view ads that does not depend on their interface: the host page's
 * JSON, impression and click reporting, and identifiers. Reports go through the shared link, whose
 * service pointer may be null by then: an impression is then dropped, a click logged as an error.
 */
#include "framework/crosspromo/web_view_ad.h"

#include <cstdio>
#include <exception>
#include <functional>
#include <mutex>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/task.h"
#include "framework/core/log.h"
#include "framework/crosspromo/ad_errors.h"
#include "framework/crosspromo/cross_promo_service.h"

namespace Velmora::CrossPromo {
namespace {

// Parameters are taken by value because the coroutine can outlive the call that started it;
// references could dangle after the first suspension.
engine::Task<void> ClickThenNotify(ServiceLink link, AdUnit unit, DisplayedAdInfo info, std::function<void()> clicked) {
  try {
    if (link->service == nullptr) throw InvalidOperationError("CrossPromo: the service that made this ad is gone");
    co_await link->service->ExecuteClickAsync(unit, std::move(info));
    // Runs only if the dispatch did not throw. An exception from the callback itself ends in the
    // same log.
    clicked();
  } catch (const std::exception& error) {
    Log::ErrorFormat("[CP] Exception during click.\n{0}", error.what());
  }
}

}  // namespace

std::string WebViewAdState::DisplayContent() const {
  return nlohmann::json{{"$asset_path_0$", content_.localContentAssetUrl}}.dump(-1, ' ', false,
                                                                                nlohmann::json::error_handler_t::replace);
}

void WebViewAdState::ReportImpression() {
  if (impressionTracked_) return;
  // Set before the call, so a nested report cannot count twice. It stays set even when the service
  // is gone.
  impressionTracked_ = true;
  if (link_->service != nullptr) link_->service->ExecuteImpression(unit_, content_.currentlyDisplayedAdInfo);
}

void WebViewAdState::DispatchClick(std::function<void()> clicked) {
  (void)ClickThenNotify(link_, unit_, content_.currentlyDisplayedAdInfo, std::move(clicked));
}

void WebViewAdState::ThrowIfDestroyed() const {
  if (isDestroyed_) throw InvalidOperationError(kDisposedAdMessage);
}

std::string NewGuid() {
  static std::mutex mutex;
  static std::mt19937_64 generator{std::random_device{}()};
  std::uint64_t high = 0;
  std::uint64_t low = 0;
  {
    // The generator is shared by all threads, and both halves are drawn under one lock.
    std::lock_guard lock(mutex);
    high = generator();
    low = generator();
  }
  // Version 4, variant 1, as a platform's GUID would be.
  high = (high & 0xFFFFFFFFFFFF0FFFULL) | 0x0000000000004000ULL;
  // Forces the top two bits to 10, so the fourth group starts with 8, 9, a or b: a leading f
  // (1111) becomes b (1011).
  low = (low & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL;
  // 32 hex digits, 4 hyphens and the terminating zero make 37.
  char text[37];
  std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(high >> 32),
                static_cast<unsigned>((high >> 16) & 0xFFFF), static_cast<unsigned>(high & 0xFFFF),
                static_cast<unsigned>(low >> 48), static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFULL));
  return text;
}

}  // namespace Velmora::CrossPromo
