#include "plugins/desktop_plugins.h"

#include "engine/platform/native/native_plugins.h"
#include "plugins/api/apps_flyer_sdk.h"
#include "plugins/api/crash_reporting.h"
#include "plugins/api/facebook_sdk.h"
#include "plugins/api/native_firebase_analytics.h"
#include "plugins/api/native_firebase_remote_config.h"
#include "plugins/api/native_privacy_popup.h"
#include "plugins/api/native_utilities.h"
#include "plugins/attribution/apps_flyer.h"
#include "plugins/api/native_web_view_banner.h"
#include "plugins/api/native_web_view_interstitial.h"
#include "plugins/api/native_web_view_rewarded.h"
#include "plugins/crashlytics/crash_reporter.h"
#include "plugins/crosspromotion/web_view_banner.h"
#include "plugins/crosspromotion/web_view_interstitial.h"
#include "plugins/crosspromotion/web_view_rewarded.h"
#include "plugins/facebook/facebook_sdk.h"
#include "plugins/firebase/firebase_analytics.h"
#include "plugins/firebase/native_firebase_remote_config.h"
#include "plugins/privacy/privacy_popup.h"
#include "plugins/utilities/native_utilities.h"

namespace plugins {

void RegisterDesktopPlugins() {
  // The interface is named explicitly because the argument's own type is a pointer to the concrete
  // class. Remote config records its fetches through FirebaseAnalytics::Shared() directly, not
  // through the registry, so it does not depend on analytics being registered first.
  engine::NativePlugins::Register<INativeFirebaseAnalytics>(FirebaseAnalytics::Shared());
  engine::NativePlugins::Register<INativeFirebaseRemoteConfig>(NativeFirebaseRemoteConfig::Shared());
  engine::NativePlugins::Register<IAppsFlyerSdk>(AppsFlyer::Shared());
  engine::NativePlugins::Register<IFacebookSdk>(FacebookSdk::Shared());
  engine::NativePlugins::Register<ICrashReporting>(CrashReporter::Shared());
  engine::NativePlugins::Register<INativeUtilities>(NativeUtilities::Shared());
  engine::NativePlugins::Register<INativePrivacyPopup>(PrivacyPopup::Shared());
  engine::NativePlugins::Register<INativeWebViewBanner>(WebViewBanner::Shared());
  engine::NativePlugins::Register<INativeWebViewInterstitial>(WebViewInterstitial::Shared());
  engine::NativePlugins::Register<INativeWebViewRewarded>(WebViewRewarded::Shared());
}

}  // namespace plugins
