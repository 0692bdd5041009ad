#pragma once
// The desktop's Facebook SDK: Init completes after a short real-time delay, then IsInitialized
// answers true; data-processing options and the advertiser-tracking flag are kept. Every
// call is logged ("Facebook: …") and recorded for tests.
//
// Main thread only (completion is posted to the engine's dispatcher).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/bounded_record.h"
#include "plugins/api/facebook_sdk.h"

namespace plugins {

class FacebookSdk final : public IFacebookSdk, public std::enable_shared_from_this<FacebookSdk> {
 public:
  static constexpr double kInitSeconds = 0.3;

  static const std::shared_ptr<FacebookSdk>& Shared();

  bool IsInitialized() override { return initialized_; }
  void Init(const std::string& appId, const std::string& locale, std::function<void()> onInitComplete) override;
  void SetDataProcessingOptions(const std::vector<std::string>& options) override;
  void SetAdvertiserTrackingEnabled(bool enabled) override;

  std::vector<std::string> RecordedCalls() const { return calls_.Entries(); }
  std::optional<bool> AdvertiserTracking() const { return advertiserTracking_; }
  void Reset();

 private:
  void Note(std::string call);

  bool initialized_ = false;
  std::optional<bool> advertiserTracking_;
  engine::BoundedRecord<std::string> calls_;
};

}  // namespace plugins
