#pragma once
// The Facebook SDK's calls the SDK makes. Init completes later, on the main thread, through
// the callback it was given (never inside the call).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plugins {

class IFacebookSdk {
 public:
  static constexpr std::string_view kClassName = "com.facebook.unity.FB";

  virtual ~IFacebookSdk() = default;

  virtual bool IsInitialized() = 0;
  virtual void Init(const std::string& appId, const std::string& locale, std::function<void()> onInitComplete) = 0;
  virtual void SetDataProcessingOptions(const std::vector<std::string>& options) = 0;
  virtual void SetAdvertiserTrackingEnabled(bool enabled) = 0;
};

}  // namespace plugins
