#pragma once
// The desktop's crash reporting: each key, message, user id and exception is appended as one
// JSON line to <persistentDataPath>/crash_reports.jsonl, and nothing is written while
// collection is disabled (the player denied analytics).
//
//   {"key":"level","value":"3","kind":"int"}
//   {"log":"stage cleared"}
//   {"user_id":"…"}
//   {"exception":"std::runtime_error","message":"…"}
//
// Collection starts disabled, as the game enables it only once consent is known.
// Threads: any; one mutex guards the file.
#include <memory>
#include <mutex>
#include <string>

#include "plugins/api/crash_reporting.h"

namespace plugins {

class CrashReporter final : public ICrashReporting {
 public:
  static constexpr const char* kFileName = "crash_reports.jsonl";

  static const std::shared_ptr<CrashReporter>& Shared();

  void setCustomKey(const std::string& key, const std::string& value, std::string_view kind) override;
  void log(const std::string& message) override;
  void setUserId(const std::string& id) override;
  void recordException(const std::string& type, const std::string& message) override;
  void setCrashlyticsCollectionEnabled(bool enabled) override;

  bool CollectionEnabled() const;
  void Reset();

 private:
  void Append(const std::string& line);

  mutable std::mutex mutex_;
  bool enabled_ = false;
};

}  // namespace plugins
