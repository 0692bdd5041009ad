/*
 * Turns the web view's messages into the event ids and flags that
 * InterstitialController::HandleAdEvent takes. The constructor binds the message names to methods,
 * which log and then go through Forward, where an event without a controller is logged and
 * dropped.
 */
#include "framework/crosspromo/interstitial_communication.h"

#include "framework/core/log.h"
#include "framework/crosspromo/interstitial_controller.h"

namespace Velmora::CrossPromo {

InterstitialCommunication::InterstitialCommunication() {
  Register("OnAdFailedToShow", *this, &InterstitialCommunication::OnAdFailedToShow);
  Register("OnAdShown", *this, &InterstitialCommunication::OnAdShown);
  Register("OnAdClicked", *this, &InterstitialCommunication::OnAdClicked);
  Register("OnAdHidden", *this, &InterstitialCommunication::OnAdHidden);
}

void InterstitialCommunication::OnAdFailedToShow(const std::string& id) {
  Log::InfoFormat("[CP] Managed - OnAdFailedToShow `{0}`", id);
  // A failed show travels as the same "shown" event: "False" is parsed to false and ends in
  // Executed(false) on the ad.
  Forward(id, "shown", "False");
}

void InterstitialCommunication::OnAdShown(const std::string& id) {
  Log::InfoFormat("[CP] Managed - OnAdShown `{0}`", id);
  Forward(id, "shown", "True");
}

void InterstitialCommunication::OnAdClicked(const std::string& id) {
  Log::InfoFormat("[CP] Managed - OnAdClicked `{0}`", id);
  Forward(id, "click", "");
}

void InterstitialCommunication::OnAdHidden(const std::string& id) {
  Log::InfoFormat("[CP] Managed - OnAdHidden `{0}`", id);
  Forward(id, "hidden", "");
}

void InterstitialCommunication::Forward(const std::string& id, const std::string& eventId, const std::string& data) {
  // Deinitialize of the controller clears this pointer, so a late message can find it null.
  if (controller == nullptr) {
    Log::Error("[CP] Interstitial event received, but the controller is not set!");
    return;
  }
  controller->HandleAdEvent(id, eventId, data);
}

}  // namespace Velmora::CrossPromo
