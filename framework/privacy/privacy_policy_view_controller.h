#pragma once
// The native popup's answer lands here: the proxy object "core_default_pp_tos_view" carries
// this component, and the plug-in's NativePopupClosed raises PopupClosed.
#include <string>

#include "engine/core/event.h"
#include "engine/platform/native/native_message_receiver.h"

namespace Velmora::Privacy {

class PrivacyPolicyViewController final : public engine::NativeMessageReceiver {
 public:
  PrivacyPolicyViewController();

  // The text the plug-in sends carries nothing.
  void NativePopupClosed(const std::string& text);

  engine::Event<> PopupClosed;
};

}  // namespace Velmora::Privacy
