/*
 * Receives popup requests from any thread, remembers them and brings each to a PrivacyPopupModal
 * in the active scene. A show is recorded first, then moved to the main thread if needed, where
 * Open either refreshes the modal already up or creates one. The mutex covers the pause flag, the
 * automatic acceptance override and the list of shows, and is not held while the modal is touched.
 */
#include "plugins/privacy/privacy_popup.h"

#include <utility>

#include "engine/core/debug.h"
#include "engine/core/main_thread_dispatcher.h"
#include "engine/core/scene.h"
#include "engine/platform/device/device_settings.h"

namespace plugins {

const std::shared_ptr<PrivacyPopup>& PrivacyPopup::Shared() {
  // A function-local static is built once, on first use, even when several threads arrive
  // together.
  static const std::shared_ptr<PrivacyPopup> popup = std::make_shared<PrivacyPopup>();
  return popup;
}

void PrivacyPopup::ConfigureTosAndPrivacyPolicyPopup(bool pauseGameWhileShown) {
  std::lock_guard lock(mutex_);
  pauseGame_ = pauseGameWhileShown;
}

void PrivacyPopup::ShowTosAndPrivacyPolicyPopup(const std::string& title, const std::string& description,
                                                const std::string& termsOfServiceButton,
                                                const std::string& privacyPolicyButton,
                                                const std::string& acknowledgeButton,
                                                const std::string& termsOfServiceUrl,
                                                const std::string& privacyPolicyUrl,
                                                const std::string& cancelMessage) {
  PrivacyPopupTexts texts{title,           description,       termsOfServiceButton, privacyPolicyButton,
                          acknowledgeButton, termsOfServiceUrl, privacyPolicyUrl,     cancelMessage};
  {
    // The lock ends with this block because Open takes the same non-recursive mutex; holding it
    // across the call would deadlock.
    std::lock_guard lock(mutex_);
    shown_.push_back(texts);
  }
  engine::MainThreadDispatcher* dispatcher = engine::MainThreadDispatcher::Current();
  if (dispatcher != nullptr && !dispatcher->IsMainThread()) {
    // The task owns its texts, since the caller's strings may be gone by the time it runs. The
    // list above got its own copy before this move.
    dispatcher->Post([self = Shared(), texts = std::move(texts)] { self->Open(texts); });
    return;
  }
  Open(texts);
}

void PrivacyPopup::Open(const PrivacyPopupTexts& texts) {
  // Only the texts change here; an open modal keeps the pause and automatic acceptance it was
  // built with.
  if (PrivacyPopupModal* open = Modal()) {
    open->SetTexts(texts);
    return;
  }
  engine::Scene* scene = engine::Scene::Active();
  if (scene == nullptr) {
    engine::Debug::LogError(
        "PrivacyPopup: there is no active scene to show the popup in, so it will never be accepted; call "
        "ShowTosAndPrivacyPolicyPopup from code running inside the frame loop");
    return;
  }
  PrivacyPopupModal::Settings settings;
  {
    std::lock_guard lock(mutex_);
    settings.pauseGame = pauseGame_;
    settings.autoAcceptFrames = autoAcceptOverride_;
  }
  // An override of 0 still counts as set and wins over the device settings; only an empty one
  // falls through to them.
  if (!settings.autoAcceptFrames) settings.autoAcceptFrames = engine::DeviceSettings::Current().privacyPopupAutoAcceptFrames;
  PrivacyPopupModal::Open(*scene, texts, settings);
}

void PrivacyPopup::SetAutoAcceptFrames(std::optional<int> frames) {
  std::lock_guard lock(mutex_);
  autoAcceptOverride_ = frames;
}

PrivacyPopupModal* PrivacyPopup::Modal() const {
  engine::Scene* scene = engine::Scene::Active();
  if (scene == nullptr) return nullptr;
  for (PrivacyPopupModal* modal : scene->FindObjectsOfType<PrivacyPopupModal>()) {
    // A modal that was accepted but can still be found is passed over, so a new show opens a fresh
    // one.
    if (!modal->accepted()) return modal;
  }
  return nullptr;
}

std::vector<PrivacyPopupTexts> PrivacyPopup::Shown() const {
  std::lock_guard lock(mutex_);
  return shown_;
}

void PrivacyPopup::ClearShown() {
  std::lock_guard lock(mutex_);
  shown_.clear();
}

}  // namespace plugins
