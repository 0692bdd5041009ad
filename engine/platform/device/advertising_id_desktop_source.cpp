/*
 * Answers advertising identifier requests from the current device settings. The request either is
 * refused on the spot or fixes its answer immediately and hands it to the main-thread dispatcher,
 * where it is posted again until the frame count has moved on.
 */
#include "engine/platform/device/advertising_id_desktop_source.h"

#include <memory>
#include <utility>

#include "engine/core/debug.h"
#include "engine/core/main_thread_dispatcher.h"
#include "engine/core/time.h"
#include "engine/platform/device/device_settings.h"

namespace engine {
namespace {

constexpr const char* kNoPlayServices = "Google Play services are not available on this device";

// Posting once would answer in the current frame's dispatch when the request came from
// Update; waiting until the frame count moved makes the answer come in a later frame.
void RunInLaterFrame(int requestFrame, std::function<void()> work) {
  MainThreadDispatcher* dispatcher = MainThreadDispatcher::Current();
  if (dispatcher == nullptr) return;
  dispatcher->Post([requestFrame, work = std::move(work)]() mutable {
    // A request made in frame 7 is posted again for as long as the count is 7, and runs at the
    // first dispatch that sees another number.
    if (Time::frameCount() == requestFrame) {
      RunInLaterFrame(requestFrame, std::move(work));
    } else {
      work();
    }
  });
}

}  // namespace

// A false result means the callback will not run. Without a dispatcher the answer could not be
// delivered, so that case is refused too instead of leaving the caller waiting.
bool AdvertisingIdDesktopSource::RequestAdvertisingIdentifierAsync(Callback callback) {
  const DeviceSettings settings = DeviceSettings::Current();
  if (!settings.advertisingIdSupported) return false;
  if (MainThreadDispatcher::Current() == nullptr) {
    Debug::LogError("AdvertisingIdProvider: no engine loop is running to deliver the advertising identifier; "
                    "request it from game code inside the frame loop");
    return false;
  }
  if (!callback) return true;

  // The answer is captured by value now, so settings that change before delivery do not alter it.
  std::string id;
  bool trackingEnabled = false;
  std::string error;
  if (!settings.googleServicesAvailable) {
    error = kNoPlayServices;
  } else {
    id = settings.advertisingId;
    trackingEnabled = !settings.limitAdTracking;
  }
  RunInLaterFrame(Time::frameCount(), [callback = std::move(callback), id = std::move(id), trackingEnabled,
                                       error = std::move(error)] { callback(id, trackingEnabled, error); });
  return true;
}

}  // namespace engine
