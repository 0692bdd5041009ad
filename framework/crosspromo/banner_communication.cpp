/*
 * Receives the banner web view's messages by name and translates each into an event id and data
 * for the banner controller. Every handler logs and then goes through Forward, the one place that
 * checks whether a controller is set.
 */
#include "framework/crosspromo/banner_communication.h"

#include "framework/core/log.h"
#include "framework/crosspromo/banner_controller.h"

namespace Velmora::CrossPromo {

// The registered strings are the names the native side has to send, so their spelling, "Overriden"
// included, must not change on one side alone.
BannerCommunication::BannerCommunication() {
  Register("OnBannerFailedToShow", *this, &BannerCommunication::OnBannerFailedToShow);
  Register("OnBannerShown", *this, &BannerCommunication::OnBannerShown);
  Register("OnBannerClicked", *this, &BannerCommunication::OnBannerClicked);
  Register("OnBannerOverriden", *this, &BannerCommunication::OnBannerOverriden);
  Register("OnBannerUnloaded", *this, &BannerCommunication::OnBannerUnloaded);
}

void BannerCommunication::OnBannerFailedToShow(const std::string& id) {
  Log::InfoFormat("[CP] Managed - OnBannerFailedToShow `{0}`", id);
  // The outcome travels as text: HandleAdEvent parses "False" or "True" and passes the result to
  // the banner's Executed.
  Forward(id, "shown", "False");
}

void BannerCommunication::OnBannerShown(const std::string& id) {
  Log::InfoFormat("[CP] Managed - OnBannerShown `{0}`", id);
  Forward(id, "shown", "True");
}

void BannerCommunication::OnBannerClicked(const std::string& id) {
  Log::InfoFormat("[CP] Managed - OnBannerClicked `{0}`", id);
  Forward(id, "click", "");
}

void BannerCommunication::OnBannerOverriden(const std::string& id) {
  Log::InfoFormat("[CP] Managed - OnBannerOverriden `{0}`", id);
  Forward(id, "override", "");
}

void BannerCommunication::OnBannerUnloaded(const std::string& id) {
  Log::InfoFormat("[CP] Managed - OnBannerUnloaded `{0}`", id);
  Forward(id, "unloaded", "");
}

void BannerCommunication::Forward(const std::string& id, const std::string& eventId, const std::string& data) {
  // Messages can still arrive while no controller is attached; they are logged and dropped.
  if (controller == nullptr) {
    Log::Error("[CP] Banner event received, but the controller is not set!");
    return;
  }
  controller->HandleAdEvent(id, eventId, data);
}

}  // namespace Velmora::CrossPromo
