/*
 * Passes the plug-in's closing message on as a PopupClosed event without its text; the constructor
 * registers the handler, so a proxy can receive the message as soon as it exists.
 */
#include "framework/privacy/privacy_policy_view_controller.h"

#include "plugins/api/native_privacy_popup.h"

namespace Velmora::Privacy {

PrivacyPolicyViewController::PrivacyPolicyViewController() {
  Register(std::string(plugins::INativePrivacyPopup::kClosedMessage),
           [this](const std::string& text) { NativePopupClosed(text); });
}

void PrivacyPolicyViewController::NativePopupClosed(const std::string&) { PopupClosed.Invoke(); }

}  // namespace Velmora::Privacy
