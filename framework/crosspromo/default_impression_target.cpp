/*
 * Sends the impression as an HTTP GET, trying again at once after a failure, up to kAttempts
 * times. The target registers itself by name during static initialisation, and its result tells
 * the caller whether the impression was delivered.
 */
#include "framework/crosspromo/default_impression_target.h"

#include "engine/core/type_registry.h"
#include "engine/platform/http/http.h"
#include "framework/core/log.h"

namespace Velmora::CrossPromo {
namespace {
const engine::TypeRegistration<IImpressionTarget, DefaultImpressionTarget> kRegistration("DefaultImpressionTarget");
}

engine::Task<bool> DefaultImpressionTarget::ExecuteImpression(AdUnit /*adUnit*/, DisplayedAdInfo info) {
  if (info.impressionTrackingUrl.empty()) co_return false;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    const engine::HttpResult result = co_await engine::Http::SendAsync(engine::HttpRequest::Get(info.impressionTrackingUrl));
    // Delivery needs a status from 200 to 299: a 204 ends the loop with true, while a 404 uses up
    // an attempt, and a third such answer ends in false.
    if (result.ok() && result.response.statusCode >= 200 && result.response.statusCode < 300) co_return true;
    // A connection that failed is expected now and then; anything else says what went wrong.
    if (result.error != engine::HttpErrorKind::Transport && result.error != engine::HttpErrorKind::Http &&
        result.error != engine::HttpErrorKind::None) {
      Log::WarningFormat("[cp] Unexpected exception when sending impression.\n{0}", result.errorText);
    }
    Log::WarningFormat("[cp] Can't execute impression request on attempt {0} of 3.", attempt);
  }
  co_return false;
}

}  // namespace Velmora::CrossPromo
