#pragma once
// The privacy policy and terms of service notice, shown by the native popup
// "com.tarnwell.privacy.PrivacyPopup". The popup has no way to decline: the view completes
// when the plug-in reports NativePopupClosed on the proxy "core_default_pp_tos_view", and
// then every type it was asked about is Granted. A view shows one popup at a time.
// Registered as "PrivacyPolicyView". Main thread only.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/task.h"
#include "framework/privacy/i_consent_view.h"
#include "framework/privacy/privacy_policy_view_controller.h"

namespace Velmora::Privacy {

class PrivacyPolicyView final : public IConsentView {
 public:
  static constexpr const char* kTypeName = "PrivacyPolicyView";
  static constexpr std::string_view ProxyObjectName = "core_default_pp_tos_view";

  PrivacyPolicyView() = default;
  ~PrivacyPolicyView() override;
  PrivacyPolicyView(const PrivacyPolicyView&) = delete;
  PrivacyPolicyView& operator=(const PrivacyPolicyView&) = delete;

  // Everything but the advertising identifier.
  ConsentType SupportedConsentTypes() const override {
    return ConsentType::PrivacyPolicy | ConsentType::Analytics | ConsentType::Profiling |
           ConsentType::Over16YearsOld;
  }
  engine::Task<ConsentViewResult> Show(std::vector<ConsentState> states) override;

 private:
  void OnPopupClosed();
  void Unsubscribe();

  // The popup currently open, if any.
  std::optional<engine::TaskCompletionSource<bool>> taskCompletionSource;
  engine::Ref<PrivacyPolicyViewController> proxy_;
  engine::Subscription subscription_;
};

}  // namespace Velmora::Privacy
