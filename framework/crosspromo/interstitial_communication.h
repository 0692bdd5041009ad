#pragma once
// The object "core_CrossPromo_Interstitials" the interstitial web view sends its messages to;
// each carries the ad id.
#include <string>

#include "engine/platform/native/native_message_receiver.h"

namespace Velmora::CrossPromo {

class InterstitialController;

class InterstitialCommunication final : public engine::NativeMessageReceiver {
 public:
  InterstitialCommunication();

  // Cleared when the controller deinitialises.
  InterstitialController* controller = nullptr;

  void OnAdFailedToShow(const std::string& id);
  void OnAdShown(const std::string& id);
  void OnAdClicked(const std::string& id);
  void OnAdHidden(const std::string& id);

 private:
  void Forward(const std::string& id, const std::string& eventId, const std::string& data);
};

}  // namespace Velmora::CrossPromo
