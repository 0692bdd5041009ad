/*
 * Turns each report into one JSON object and appends it to the report file. The public methods
 * only build the object; Dump makes it text, and Append, the one place that writes, tests the
 * collection flag and does the file work under the mutex. A report made while collection is off is
 * dropped, not queued, so enabling it later does not bring it back.
 */
#include "plugins/crashlytics/crash_reporter.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/debug.h"
#include "engine/platform/application.h"

namespace plugins {
namespace {

using Json = nlohmann::ordered_json;

// Indent -1 keeps the object on one line. The replace handler puts U+FFFD in place of invalid
// UTF-8, where the default one would throw out of the reporting call.
std::string Dump(const Json& line) { return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

}  // namespace

const std::shared_ptr<CrashReporter>& CrashReporter::Shared() {
  static const std::shared_ptr<CrashReporter> shared = std::make_shared<CrashReporter>();
  return shared;
}

void CrashReporter::setCustomKey(const std::string& key, const std::string& value, std::string_view kind) {
  Append(Dump(Json{{"key", key}, {"value", value}, {"kind", std::string(kind)}}));
}

void CrashReporter::log(const std::string& message) { Append(Dump(Json{{"log", message}})); }

void CrashReporter::setUserId(const std::string& id) { Append(Dump(Json{{"user_id", id}})); }

void CrashReporter::recordException(const std::string& type, const std::string& message) {
  Append(Dump(Json{{"exception", type}, {"message", message}}));
}

void CrashReporter::setCrashlyticsCollectionEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  enabled_ = enabled;
}

bool CrashReporter::CollectionEnabled() const {
  std::lock_guard lock(mutex_);
  return enabled_;
}

void CrashReporter::Reset() {
  std::lock_guard lock(mutex_);
  enabled_ = false;
}

void CrashReporter::Append(const std::string& line) {
  std::lock_guard lock(mutex_);
  if (!enabled_) return;
  const std::filesystem::path path = std::filesystem::path(engine::Application::persistentDataPath()) / kFileName;
  std::ofstream file(path, std::ios::app);
  file << line << '\n';
  if (!file) engine::Debug::LogWarning("CrashReporter: cannot append to " + path.string() + "; the report is lost");
}

}  // namespace plugins
