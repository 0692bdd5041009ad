#pragma once
// The desktop's "com.tarnwell.privacy.PrivacyPopup": ShowTosAndPrivacyPolicyPopup opens the
// modal of privacy_popup_modal.h in the active scene (a second show while it is open only
// replaces its texts, so one acceptance answers both), pausing the game while it is up when
// ConfigureTosAndPrivacyPolicyPopup asked for that (the default).
//
// Headless runs have nobody to click: the device settings' privacyPopupAutoAcceptFrames makes
// the popup accept itself after that many frames, and SetAutoAcceptFrames (the app's bot
// run) overrides the file. Neither set: the popup waits for a click, forever if none comes.
//
// Threads: any, as plug-in calls are; a call from another thread opens the modal in the main
// thread's next dispatch.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "plugins/api/native_privacy_popup.h"
#include "plugins/privacy/privacy_popup_modal.h"
#include "plugins/privacy/privacy_popup_texts.h"

namespace plugins {

class PrivacyPopup final : public plugins::INativePrivacyPopup {
 public:
  // The process's stand-in, the one RegisterDesktopPlugins registers.
  static const std::shared_ptr<PrivacyPopup>& Shared();

  void ConfigureTosAndPrivacyPolicyPopup(bool pauseGameWhileShown) override;
  void ShowTosAndPrivacyPolicyPopup(const std::string& title, const std::string& description,
                                    const std::string& termsOfServiceButton, const std::string& privacyPolicyButton,
                                    const std::string& acknowledgeButton, const std::string& termsOfServiceUrl,
                                    const std::string& privacyPolicyUrl, const std::string& cancelMessage) override;

  // None goes back to the device settings.
  void SetAutoAcceptFrames(std::optional<int> frames);

  // The open modal in the active scene, or null.
  PrivacyPopupModal* Modal() const;
  // Every show, oldest first (tests).
  std::vector<PrivacyPopupTexts> Shown() const;
  void ClearShown();

 private:
  void Open(const PrivacyPopupTexts& texts);

  mutable std::mutex mutex_;
  bool pauseGame_ = true;
  std::optional<int> autoAcceptOverride_;
  std::vector<PrivacyPopupTexts> shown_;
};

}  // namespace plugins
