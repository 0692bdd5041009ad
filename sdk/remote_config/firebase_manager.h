#pragma once
// Receives what the native analytics plug-in answers later by message to the object
// "FirebaseManager": the Firebase app instance id and the installation auth token.
//
// Main thread only.
#include <string>

#include "engine/core/event.h"
#include "engine/platform/native/native_message_receiver.h"

namespace Tarnwell::HyperCasual {

class FirebaseManager final : public engine::NativeMessageReceiver {
 public:
  static constexpr const char* kObjectName = "FirebaseManager";

  FirebaseManager();

  void AppInstanceIdReceived(const std::string& value);
  void FirebaseInstallationAuthTokenReceived(const std::string& value);

  // Asks the analytics plug-in for the token; it arrives through the callback above.
  static void RequestFirebaseAuthToken();

  // Empty until the plug-in has answered.
  static inline std::string AppInstanceId;
  static inline std::string FirebaseInstallationAuthToken;
  static inline engine::Event<std::string> FirebaseAuthTokenReceived;
};

}  // namespace Tarnwell::HyperCasual
