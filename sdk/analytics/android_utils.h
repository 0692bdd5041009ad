#pragma once
// Small Android helpers the analytics bridge and remote configuration share.
#include "engine/platform/native/native_bundle.h"
#include "sdk/analytics/analytics_parameter.h"

namespace Tarnwell::HyperCasual {

class AndroidUtils {
 public:
  enum class Storefront { GooglePlayStore = 0, HuaweiAppGallery = 1 };

  // A device without Google services, where Firebase calls must not be made: the native
  // utilities say so, or the local SDK configuration's "FORCE_HMS" reads "true" in any case.
  // Asked once and then kept for the process. While no native utilities are registered the
  // engine's missing-plug-in error is logged, only "FORCE_HMS" decides, and nothing is kept,
  // so registering them later still decides.
  static bool IsHmsOnly();
  static Storefront GetCurrentStorefront();
  // Forgets the kept answer (tests, or a host that swaps the native utilities).
  static void ResetCachedDeviceFacts();

  // Entries in list order by the value's exact kind: text putString, bool putBoolean, 32-bit
  // int putInt, 64-bit int putLong, float putFloat, double putDouble. Other values are left
  // out. A key given twice keeps its first place and its last value, as Bundle.put does.
  static engine::NativeBundle CreateAndroidBundleFromDictionary(const AnalyticsParameters& parameters);
};

}  // namespace Tarnwell::HyperCasual
