/*
 * Opens the native popup, suspends until it is closed and answers with the given states set to
 * Granted. Show subscribes to the proxy object first, then configures and shows the popup, so a
 * close reported during the native calls still finds its handler. That handler, OnPopupClosed,
 * completes the source Show is waiting on. A filled taskCompletionSource marks a popup as open.
 */
#include "framework/privacy/privacy_policy_view.h"

#include <string>
#include <utility>

#include "engine/core/type_registry.h"
#include "engine/platform/native/native_plugins.h"
#include "plugins/api/native_privacy_popup.h"
#include "engine/platform/native/native_proxy_utility.h"
#include "framework/core/config_store.h"
#include "framework/core/core.h"
#include "framework/core/log.h"
#include "framework/privacy/i_application_metadata_service.h"
#include "framework/privacy/privacy_policy_view_config_node.h"
#include "framework/privacy/privacy_text_localization.h"

namespace Velmora::Privacy {
namespace {

const engine::TypeRegistration<IConsentView, PrivacyPolicyView> kRegistration(PrivacyPolicyView::kTypeName);

struct Addresses {
  std::string privacyPolicy;
  std::string termsOfService;
};

Addresses AddressesFromMetadata() {
  const auto* metadata = Core::GetService<Metadata::IApplicationMetadataService>();
  if (metadata == nullptr) {
    VLOG_ERROR(
        "PrivacyPolicyView: no IApplicationMetadataService is registered, so the popup shows no privacy policy or "
        "terms of service address; register ApplicationMetadataService with Velmora::Core");
    return {};
  }
  return {metadata->GetPrivacyPolicyUrl(), metadata->GetTermsOfServiceUrl()};
}

// Does not return null: without the node, a default-constructed one supplies the texts and the
// pause setting.
std::shared_ptr<PrivacyPolicyViewConfigNode> ConfigNode() {
  std::shared_ptr<PrivacyPolicyViewConfigNode> node = Config::ConfigStore::Get<PrivacyPolicyViewConfigNode>();
  if (node) return node;
  VLOG_WARNING_FORMAT(
      "PrivacyPolicyView: the configuration node '{0}' is missing; the popup uses its built-in texts (add "
      "'{0}.json' to the configuration)",
      PrivacyPolicyViewConfigNode::Key);
  return std::make_shared<PrivacyPolicyViewConfigNode>();
}

}  // namespace

PrivacyPolicyView::~PrivacyPolicyView() { Unsubscribe(); }

// The null check lets this run for a view that has shown nothing, and again from the destructor
// after OnPopupClosed has already called it. The handler captures this, so it must be removed
// before the view goes.
void PrivacyPolicyView::Unsubscribe() {
  if (PrivacyPolicyViewController* proxy = proxy_.get()) proxy->PopupClosed.Remove(subscription_);
  subscription_ = {};
  proxy_.reset();
}

engine::Task<ConsentViewResult> PrivacyPolicyView::Show(std::vector<ConsentState> states) {
  // The second caller gets an error result at once, while the popup already open and its waiting
  // caller are left alone.
  if (taskCompletionSource) co_return ConsentViewResult(std::string("Can't show multiple consent screens at once"));
  taskCompletionSource.emplace();
  const engine::Task<bool> closed = taskCompletionSource->task();
  auto& proxy = engine::NativeProxyUtility::GetOrAddNativeProxy<PrivacyPolicyViewController>(
      std::string(ProxyObjectName));
  proxy_ = engine::Ref<PrivacyPolicyViewController>(proxy);
  subscription_ = proxy.PopupClosed.Add([this] { OnPopupClosed(); });

  const Addresses addresses = AddressesFromMetadata();
  const std::shared_ptr<PrivacyPolicyViewConfigNode> node = ConfigNode();
  // Sent as a call of its own before the popup is shown, so the pause setting is in place when it
  // opens.
  engine::NativePlugins::Call<plugins::INativePrivacyPopup>(
      "ConfigureTosAndPrivacyPolicyPopup", [&](plugins::INativePrivacyPopup& popup) {
        popup.ConfigureTosAndPrivacyPolicyPopup(node->pauseGameWhenDisplayingPopup);
      });
  const std::string title = PrivacyTextLocalization::Translate(node->popupTitle);
  const std::string content = PrivacyTextLocalization::Translate(node->popupContent);
  const std::string termsLabel = PrivacyTextLocalization::Translate(node->termsOfServiceButtonLabel);
  const std::string privacyLabel = PrivacyTextLocalization::Translate(node->privacyPolicyButtonLabel);
  const std::string acknowledgeLabel = PrivacyTextLocalization::Translate(node->acknowledgeButtonLabel);
  const std::string cancelMessage = PrivacyTextLocalization::Translate(node->cancelMessage);
  engine::NativePlugins::Call<plugins::INativePrivacyPopup>(
      "ShowTosAndPrivacyPolicyPopup", [&](plugins::INativePrivacyPopup& popup) {
        // Eight texts passed by position. The terms of service come before the privacy policy, for
        // the labels and again for the addresses, which is the reverse of the order in Addresses;
        // a swapped pair would go unnoticed by the compiler.
        popup.ShowTosAndPrivacyPolicyPopup(title, content, termsLabel, privacyLabel, acknowledgeLabel,
                                           addresses.termsOfService, addresses.privacyPolicy, cancelMessage);
      });

  co_await closed;
  // Emptying the source frees the view, so a later Show passes the check at the top.
  taskCompletionSource.reset();
  // Earlier statuses do not matter: PrivacyPolicy at Unknown and Analytics at Denied both come
  // back Granted.
  for (ConsentState& state : states) state.consentStatus = ConsentStatus::Granted;
  co_return ConsentViewResult(std::move(states));
}

void PrivacyPolicyView::OnPopupClosed() {
  // A close message with no popup open is ignored.
  if (!taskCompletionSource) return;
  // A copy: completing resumes the question, which may destroy this view before the call returns.
  engine::TaskCompletionSource<bool> source = *taskCompletionSource;
  // Unsubscribing reaches through the proxy, so it comes before the proxy is removed, and both
  // come before the completion, after which no member may be touched.
  Unsubscribe();
  engine::NativeProxyUtility::RemoveNativeProxy(std::string(ProxyObjectName));
  source.TrySetResult(true);
}

}  // namespace Velmora::Privacy
