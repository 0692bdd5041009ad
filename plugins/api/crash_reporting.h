#pragma once
// Crash reporting (Crashlytics): custom keys, log messages, the user id and caught exceptions,
// and the collection switch.
#include <string>
#include <string_view>

namespace plugins {

class ICrashReporting {
 public:
  static constexpr std::string_view kClassName = "com.google.firebase.crashlytics.FirebaseCrashlytics";

  virtual ~ICrashReporting() = default;

  // The value's text form; kind names it ("string", "int", "float", "bool").
  virtual void setCustomKey(const std::string& key, const std::string& value, std::string_view kind) = 0;
  virtual void log(const std::string& message) = 0;
  virtual void setUserId(const std::string& id) = 0;
  virtual void recordException(const std::string& type, const std::string& message) = 0;
  virtual void setCrashlyticsCollectionEnabled(bool enabled) = 0;
};

}  // namespace plugins
