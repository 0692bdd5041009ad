#pragma once
// The desktop's privacy popup: a modal drawn with the engine's UI on a canvas above every
// other one, whose full-screen shade takes every touch so nothing behind it can be pressed
// and the game's "touch not on UI" start waits. It shows the title, the description, the
// terms of service and privacy policy links (opened with Application::OpenURL, and only when
// they are http or https addresses) and the accept button. The back key (Escape) shows the
// cancel message instead of closing: there is no way to decline.
//
// Accepting (the button, or the automatic acceptance after a number of frames) sends
// NativePopupClosed to "core_default_pp_tos_view" through NativeReceivers, gives the game
// its time scale back when the popup paused it, and destroys the modal.
//
// Without an event system in the scene the modal brings its own for as long as it lives.
// Main thread only.
#include <optional>
#include <string>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "plugins/privacy/privacy_popup_texts.h"

namespace plugins {

class PrivacyPopupModal final : public engine::MonoBehaviour {
 public:
  static constexpr const char* kObjectName = "PrivacyPopup";
  // Above any canvas the game makes.
  static constexpr int kSortingOrder = 32767;

  struct Settings {
    bool pauseGame = true;
    // Accepts by itself once it has been up this many frames; none waits for the player.
    std::optional<int> autoAcceptFrames;
  };

  static PrivacyPopupModal& Open(engine::Scene& scene, const PrivacyPopupTexts& texts, const Settings& settings);

  // A second show while open: the newest texts replace the old ones.
  void SetTexts(const PrivacyPopupTexts& texts);
  const PrivacyPopupTexts& texts() const { return texts_; }

  // What the buttons do; the e2e tests press them through the input instead.
  void Accept();
  void OpenTermsOfService() { OpenLink(texts_.termsOfServiceUrl, "terms of service"); }
  void OpenPrivacyPolicy() { OpenLink(texts_.privacyPolicyUrl, "privacy policy"); }
  void ShowCancelMessage();

  engine::Button* acceptButton() const { return acceptButton_.get(); }
  engine::Button* termsOfServiceButton() const { return termsButton_.get(); }
  engine::Button* privacyPolicyButton() const { return privacyButton_.get(); }
  engine::Text* cancelMessageText() const { return cancelText_.get(); }
  bool accepted() const { return accepted_; }

  // Only http and https addresses are opened from the popup.
  static bool IsWebAddress(const std::string& url);

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void Build(const Settings& settings);
  void OpenLink(const std::string& url, const char* what);
  void ResumeGame();

  PrivacyPopupTexts texts_;
  std::optional<int> autoAcceptFrames_;
  int framesShown_ = 0;
  bool accepted_ = false;
  bool paused_ = false;
  float timeScaleBefore_ = 1.0f;
  engine::Ref<engine::Text> title_;
  engine::Ref<engine::Text> description_;
  engine::Ref<engine::Text> termsLabel_;
  engine::Ref<engine::Text> privacyLabel_;
  engine::Ref<engine::Text> acceptLabel_;
  engine::Ref<engine::Text> cancelText_;
  engine::Ref<engine::Button> termsButton_;
  engine::Ref<engine::Button> privacyButton_;
  engine::Ref<engine::Button> acceptButton_;
};

}  // namespace plugins
