#pragma once
// The advertising-identifier consent from the engine's advertising-identifier request: Granted
// while the device allows ad tracking, Denied when it limits it or has no identifier at all.
// The answer is kept under the type's preference key and a change is announced 1 ms after it
// was stored. A request starts when the source is made, and again when the status is read
// while nothing is stored. Registered as "PlatformAdvertisingIdentifierStatusData".
//
// The platform's answer and the announcement may come after this object is gone; they are
// then dropped. Main thread only.
#include <memory>
#include <optional>

#include "engine/core/task.h"
#include "framework/privacy/i_advertising_identifier_status_data.h"

namespace Velmora::Privacy {

class PlatformAdvertisingIdentifierStatusData final : public IAdvertisingIdentifierStatusData {
 public:
  static constexpr const char* kTypeName = "PlatformAdvertisingIdentifierStatusData";

  PlatformAdvertisingIdentifierStatusData();
  ~PlatformAdvertisingIdentifierStatusData() override;
  PlatformAdvertisingIdentifierStatusData(const PlatformAdvertisingIdentifierStatusData&) = delete;
  PlatformAdvertisingIdentifierStatusData& operator=(const PlatformAdvertisingIdentifierStatusData&) = delete;

  engine::Task<void> WaitForInitialization() override;
  ConsentStatus GetConsentStatus() override;
  void SetConsentStatus(ConsentStatus consentStatus) override;

 private:
  void RequestAdvertisingIdentifier();
  engine::Task<void> OnAdvertisingIdentifier(bool trackingEnabled, engine::TaskCompletionSource<bool> request);
  // The stored status; Unknown when nothing (or no status) is stored.
  ConsentStatus StoredStatus() const;

  std::optional<engine::TaskCompletionSource<bool>> askingForAdvertisingIdentifier;
  bool receivedCallback = false;
  // Cleared by the destructor; callbacks and the delayed announcement hold it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Velmora::Privacy
