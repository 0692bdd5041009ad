/*
 * Declares the abstract interface to the Java popup, together with the names needed to find its
 * class and to receive its closing message. Showing returns nothing, so a caller learns of the
 * acknowledgement only through that message and needs the receiver in place before the popup
 * closes.
 */
#pragma once
// The publisher's terms-of-service and privacy-policy popup. Closing it (which accepts) sends
// NativePopupClosed with a text to the object "core_default_pp_tos_view".
#include <string>
#include <string_view>

namespace plugins {

class INativePrivacyPopup {
 public:
  static constexpr std::string_view kClassName = "com.tarnwell.privacy.PrivacyPopup";
  static constexpr std::string_view kReceiverObject = "core_default_pp_tos_view";
  static constexpr std::string_view kClosedMessage = "NativePopupClosed";

  virtual ~INativePrivacyPopup() = default;

  virtual void ConfigureTosAndPrivacyPolicyPopup(bool pauseGameWhileShown) = 0;
  // All eight arguments are strings, so swapping two of them still compiles; keep the order when
  // calling or overriding.
  virtual void ShowTosAndPrivacyPolicyPopup(const std::string& title, const std::string& description,
                                            const std::string& termsOfServiceButton,
                                            const std::string& privacyPolicyButton,
                                            const std::string& acknowledgeButton,
                                            const std::string& termsOfServiceUrl,
                                            const std::string& privacyPolicyUrl,
                                            const std::string& cancelMessage) = 0;
};

}  // namespace plugins
