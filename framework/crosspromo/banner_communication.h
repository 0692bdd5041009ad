#pragma once
// The object "core_CrossPromo_banners" the banner web view sends its messages to; each carries
// the banner id.
#include <string>

#include "engine/platform/native/native_message_receiver.h"

namespace Velmora::CrossPromo {

class BannerController;

class BannerCommunication final : public engine::NativeMessageReceiver {
 public:
  BannerCommunication();

  // Cleared when the controller deinitialises.
  BannerController* controller = nullptr;

  void OnBannerFailedToShow(const std::string& id);
  void OnBannerShown(const std::string& id);
  void OnBannerClicked(const std::string& id);
  void OnBannerOverriden(const std::string& id);
  void OnBannerUnloaded(const std::string& id);

 private:
  void Forward(const std::string& id, const std::string& eventId, const std::string& data);
};

}  // namespace Velmora::CrossPromo
