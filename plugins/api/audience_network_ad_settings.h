#pragma once
// The audience network's static settings class, reached through the Java bridge. Only the
// data-processing options are used: an empty list with country and state 0 means "no limited
// data use".
#include <string>
#include <string_view>
#include <vector>

namespace plugins {

class IAudienceNetworkAdSettings {
 public:
  static constexpr std::string_view kClassName = "com.facebook.ads.AdSettings";

  virtual ~IAudienceNetworkAdSettings() = default;

  virtual void setDataProcessingOptions(const std::vector<std::string>& options, int country, int state) = 0;
};

}  // namespace plugins
