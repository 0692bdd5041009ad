// The stand-ins' part of the process reset: nothing recorded or fetched, haptics switched on as at
// launch. Registering them stays with the fixtures that want them.
#include "plugins/attribution/apps_flyer.h"
#include "plugins/crashlytics/crash_reporter.h"
#include "plugins/crosspromotion/web_view_banner.h"
#include "plugins/crosspromotion/web_view_interstitial.h"
#include "plugins/crosspromotion/web_view_rewarded.h"
#include "plugins/facebook/facebook_sdk.h"
#include "plugins/firebase/firebase_analytics.h"
#include "plugins/firebase/native_firebase_remote_config.h"
#include "plugins/haptics/mm_vibration_manager.h"
#include "tests/support/process_state.h"

namespace {

const testsupport::ProcessState::Part kPlugins{[] {
  plugins::FirebaseAnalytics::Shared()->ClearRecorded();
  plugins::NativeFirebaseRemoteConfig::Shared()->Reset();
  plugins::AppsFlyer::Shared()->Reset();
  plugins::FacebookSdk::Shared()->Reset();
  plugins::CrashReporter::Shared()->Reset();
  plugins::MMVibrationManager::SetHapticsActive(true);
  plugins::MMVibrationManager::ClearRecorded();
  plugins::WebViewBanner::Shared()->Reset();
  plugins::WebViewInterstitial::Shared()->Reset();
  plugins::WebViewRewarded::Shared()->Reset();
}};

}  // namespace
