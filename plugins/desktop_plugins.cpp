#include "plugins/desktop_plugins.h"

#include "engine/platform/native_firebase_analytics.h"
#include "engine/platform/native_plugins.h"
#include "engine/platform/native_privacy_popup.h"
#include "engine/platform/native_utilities.h"
#include "plugins/firebase/firebase_analytics.h"
#include "plugins/privacy/privacy_popup.h"
#include "plugins/utilities/native_utilities.h"

namespace plugins {

void RegisterDesktopPlugins() {
  engine::NativePlugins::Register<engine::INativeFirebaseAnalytics>(FirebaseAnalytics::Shared());
  engine::NativePlugins::Register<engine::INativeUtilities>(NativeUtilities::Shared());
  engine::NativePlugins::Register<engine::INativePrivacyPopup>(PrivacyPopup::Shared());
}

}  // namespace plugins
