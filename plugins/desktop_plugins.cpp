#include "plugins/desktop_plugins.h"

#include "engine/platform/native/native_plugins.h"
#include "plugins/api/native_firebase_analytics.h"
#include "plugins/api/native_privacy_popup.h"
#include "plugins/api/native_utilities.h"
#include "plugins/firebase/firebase_analytics.h"
#include "plugins/privacy/privacy_popup.h"
#include "plugins/utilities/native_utilities.h"

namespace plugins {

void RegisterDesktopPlugins() {
  engine::NativePlugins::Register<INativeFirebaseAnalytics>(FirebaseAnalytics::Shared());
  engine::NativePlugins::Register<INativeUtilities>(NativeUtilities::Shared());
  engine::NativePlugins::Register<INativePrivacyPopup>(PrivacyPopup::Shared());
}

}  // namespace plugins
