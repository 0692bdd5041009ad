#pragma once
#include <string>

namespace plugins {

// What the app hands the privacy popup, in the plug-in's argument order.
struct PrivacyPopupTexts {
  std::string title;
  std::string description;
  std::string termsOfServiceButton;
  std::string privacyPolicyButton;
  std::string acknowledgeButton;
  std::string termsOfServiceUrl;
  std::string privacyPolicyUrl;
  std::string cancelMessage;

  friend bool operator==(const PrivacyPopupTexts&, const PrivacyPopupTexts&) = default;
};

}  // namespace plugins
