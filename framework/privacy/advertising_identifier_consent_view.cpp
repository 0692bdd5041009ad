/*
 * Wraps the given states in an already completed task, so that a caller awaiting Show has nothing
 * to wait for, and registers the class for creation by kTypeName.
 */
#include "framework/privacy/advertising_identifier_consent_view.h"

#include <utility>

#include "engine/core/type_registry.h"

namespace Velmora::Privacy {
namespace {
const engine::TypeRegistration<IConsentView, AdvertisingIdentifierConsentView> kRegistration(
    AdvertisingIdentifierConsentView::kTypeName);
}

engine::Task<ConsentViewResult> AdvertisingIdentifierConsentView::Show(std::vector<ConsentState> states) {
  return engine::Task<ConsentViewResult>::FromResult(ConsentViewResult(std::move(states)));
}

}  // namespace Velmora::Privacy
