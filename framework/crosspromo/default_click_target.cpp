/*
 * Opens the ad's click URL through the platform and returns an already completed task, so the
 * caller gets its answer without waiting.
 */
#include "framework/crosspromo/default_click_target.h"

#include "engine/core/type_registry.h"
#include "engine/platform/url_opener.h"

namespace Velmora::CrossPromo {
namespace {
const engine::TypeRegistration<IClickTarget, DefaultClickTarget> kRegistration("DefaultClickTarget");
}

engine::Task<bool> DefaultClickTarget::ExecuteClick(AdUnit /*adUnit*/, DisplayedAdInfo info) {
  // False reports the click as not handled.
  if (info.clickTrackingUrl.empty()) return engine::Task<bool>::FromResult(false);
  engine::UrlOpener::OpenURL(info.clickTrackingUrl);
  return engine::Task<bool>::FromResult(true);
}

}  // namespace Velmora::CrossPromo
