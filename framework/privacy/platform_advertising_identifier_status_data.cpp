/*
 * Turns the platform's ad-tracking answer into a stored status and an event. The constructor
 * starts a request; its callback hands the answer to OnAdvertisingIdentifier, which writes and
 * announces a changed status and then completes the request that WaitForInitialization awaits. A
 * request that cannot start is settled at once as Denied. The status itself lives only in the
 * preference store, so reads go there, and a missing key sets off another request.
 */
#include "framework/privacy/platform_advertising_identifier_status_data.h"

#include <string>
#include <utility>

#include "engine/core/type_registry.h"
#include "engine/platform/device/advertising_id_provider.h"
#include "engine/platform/player_prefs.h"
#include "framework/core/log.h"
#include "framework/privacy/consent_status_data_utility.h"

namespace Velmora::Privacy {
namespace {

const engine::TypeRegistration<IAdvertisingIdentifierStatusData, PlatformAdvertisingIdentifierStatusData>
    kRegistration(PlatformAdvertisingIdentifierStatusData::kTypeName);

std::string Key() { return ConsentStatusDataUtility::GetConsentStatusPrefKey(ConsentType::AdvertisingIdentifier); }

bool IsRunning(const std::optional<engine::TaskCompletionSource<bool>>& request) {
  return request.has_value() && !request->task().IsCompleted();
}

}  // namespace

PlatformAdvertisingIdentifierStatusData::PlatformAdvertisingIdentifierStatusData() { RequestAdvertisingIdentifier(); }

PlatformAdvertisingIdentifierStatusData::~PlatformAdvertisingIdentifierStatusData() { *alive_ = false; }

engine::Task<void> PlatformAdvertisingIdentifierStatusData::WaitForInitialization() {
  if (!askingForAdvertisingIdentifier) co_return;
  // The local task ties the wait to the request current at this call, even if a later one replaces
  // the member.
  const engine::Task<bool> request = askingForAdvertisingIdentifier->task();
  co_await request;
}

ConsentStatus PlatformAdvertisingIdentifierStatusData::GetConsentStatus() {
  const std::string key = Key();
  if (engine::PlayerPrefs::HasKey(key)) return StoredStatus();
  // Even if the request fails to start and stores Denied inside this call, this read answers
  // Unknown; the next one finds the stored value.
  RequestAdvertisingIdentifier();
  return ConsentStatus::Unknown;
}

void PlatformAdvertisingIdentifierStatusData::SetConsentStatus(ConsentStatus) {
  VLOG_WARNING("You can't set advertising identifier consent status. This action will have no effect!");
}

ConsentStatus PlatformAdvertisingIdentifierStatusData::StoredStatus() const {
  const std::string key = Key();
  if (!engine::PlayerPrefs::HasKey(key)) return ConsentStatus::Unknown;
  return ConsentStatusDataUtility::StatusFromStored(engine::PlayerPrefs::GetInt(key, 0), kTypeName, key);
}

void PlatformAdvertisingIdentifierStatusData::RequestAdvertisingIdentifier() {
  // One request at a time: a second would replace the source that waiters look up and reset
  // receivedCallback under the first.
  if (IsRunning(askingForAdvertisingIdentifier)) return;
  engine::TaskCompletionSource<bool> request;
  // The copies share one state, so completing the captured request also completes the task taken
  // from the member.
  askingForAdvertisingIdentifier = request;
  receivedCallback = false;

  std::weak_ptr<bool> alive = alive_;
  const bool started = engine::AdvertisingIdProvider::RequestAdvertisingIdentifierAsync(
      [this, alive, request](const std::string&, bool trackingEnabled, const std::string&) {
        const std::shared_ptr<bool> living = alive.lock();
        // Both checks are needed: a handler still waiting out its delay holds the flag too, so the
        // lock can succeed after the destructor has cleared it.
        if (!living || !*living) return;
        // A platform that calls back twice answers this request only once.
        if (receivedCallback) return;
        receivedCallback = true;
        // Runs on by itself (it may wait out the announcement delay); nothing awaits it.
        const engine::Task<void> handling = OnAdvertisingIdentifier(trackingEnabled, request);
      });
  if (started) return;

  if (StoredStatus() != ConsentStatus::Denied) {
    engine::PlayerPrefs::SetInt(Key(), static_cast<int>(ConsentStatus::Denied));
    ConsentStatusChanged.Invoke(ConsentStatus::Denied);
  }
  request.TrySetResult(false);
}

engine::Task<void> PlatformAdvertisingIdentifierStatusData::OnAdvertisingIdentifier(
    bool trackingEnabled, engine::TaskCompletionSource<bool> request) {
  // A copy of its own, because the members may be gone when the delay ends.
  const std::shared_ptr<bool> alive = alive_;
  const ConsentStatus status = trackingEnabled ? ConsentStatus::Granted : ConsentStatus::Denied;
  // With Denied stored, an answer of true writes Granted and announces it; a further true skips
  // the write, the delay and the event. With nothing stored the comparison is against Unknown, so
  // a first answer is announced whichever way it goes.
  if (StoredStatus() != status) {
    engine::PlayerPrefs::SetInt(Key(), static_cast<int>(status));
    co_await engine::Delay(1);
    if (!*alive) co_return;
    ConsentStatusChanged.Invoke(status);
  }
  request.TrySetResult(true);
}

}  // namespace Velmora::Privacy
