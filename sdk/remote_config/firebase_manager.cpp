/*
 * Takes two answers from the native side and keeps the latest of each in a static field. The
 * constructor binds the message names to their handlers, so answers can arrive only once an object
 * exists.
 */
#include "sdk/remote_config/firebase_manager.h"

#include "sdk/analytics/firebase_binding.h"

namespace Tarnwell::HyperCasual {

FirebaseManager::FirebaseManager() {
  Register("AppInstanceIdReceived", *this, &FirebaseManager::AppInstanceIdReceived);
  Register("FirebaseInstallationAuthTokenReceived", *this, &FirebaseManager::FirebaseInstallationAuthTokenReceived);
}

void FirebaseManager::AppInstanceIdReceived(const std::string& value) { AppInstanceId = value; }

// Stores the token before raising the event, so subscribers reading the field see the new value.
void FirebaseManager::FirebaseInstallationAuthTokenReceived(const std::string& value) {
  FirebaseInstallationAuthToken = value;
  FirebaseAuthTokenReceived.Invoke(value);
}

void FirebaseManager::RequestFirebaseAuthToken() { FirebaseBinding::RequestFirebaseInstallationAuthToken(); }

}  // namespace Tarnwell::HyperCasual
