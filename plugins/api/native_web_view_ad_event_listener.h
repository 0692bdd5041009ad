#pragma once
// The listener the game hands to the rewarded web view; the plug-in reports every event of
// that ad through it rather than through a named object. The Java interface's name is spelt
// as the plug-in declares it.
#include <string>
#include <string_view>

namespace plugins {

class INativeWebViewAdEventListener {
 public:
  static constexpr std::string_view kClassName = "com.tarnwell.crosspromotion.WebViewAdEventListner";

  virtual ~INativeWebViewAdEventListener() = default;

  // eventId is one of "shown", "click", "hidden"; data is the event's text ("True" …).
  virtual void OnAdEventReceived(const std::string& adId, const std::string& eventId, const std::string& data) = 0;
};

}  // namespace plugins
