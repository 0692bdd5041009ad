/*
 * Both Log overloads end in one private append, and the readers return copies made under the same
 * mutex, so a test can inspect the record while other threads log. The record is static and
 * outlives the output instances, so a test that counts entries has to call Clear first. The config
 * passes its public fields straight through the interface's getters.
 */
#pragma once
// Doubles for the logger's tests: an output that records what reaches it (registered as
// "CaptureOutput", every instance writes to one shared record) and a config whose values a
// test sets directly.
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "framework/core/i_logger_output.h"
#include "framework/core/i_logger_output_config.h"

namespace fwtest {

struct CapturedEntry {
  std::string message;
  std::uint32_t priority = 0;
  Velmora::FilteredLogger::Severity severity = Velmora::FilteredLogger::Severity::None;
  // Not owned, and null when the overload without a context was called; it may dangle once the
  // logged object is gone.
  const engine::Object* context = nullptr;
  // Address of the instance that logged, which tells instances apart although they share one
  // record.
  const void* output = nullptr;
};

class CaptureOutput final : public Velmora::FilteredLogger::ILoggerOutput {
 public:
  static constexpr const char* kName = "CaptureOutput";

  void Log(std::string_view message, std::uint32_t priority,
           Velmora::FilteredLogger::Severity severity) override {
    Record({std::string(message), priority, severity, nullptr, this});
  }
  void Log(std::string_view message, std::uint32_t priority,
           Velmora::FilteredLogger::Severity severity, const engine::Object* context) override {
    Record({std::string(message), priority, severity, context, this});
  }

  static std::vector<CapturedEntry> Entries() {
    const std::lock_guard lock(Mutex());
    // The copy is made before the guard is released, so the caller's vector is independent of
    // later logging.
    return Store();
  }
  static std::vector<std::string> Messages() {
    std::vector<std::string> messages;
    // Entries() has already taken and released the lock here. Holding the mutex in this method too
    // would deadlock, as std::mutex is not recursive.
    for (const auto& entry : Entries()) messages.push_back(entry.message);
    return messages;
  }
  static void Clear() {
    const std::lock_guard lock(Mutex());
    Store().clear();
  }

 private:
  static void Record(CapturedEntry entry) {
    const std::lock_guard lock(Mutex());
    Store().push_back(std::move(entry));
  }
  // A function-local static is built on first use, so logging during static initialisation still
  // finds a live mutex.
  static std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
  }
  static std::vector<CapturedEntry>& Store() {
    static std::vector<CapturedEntry> entries;
    return entries;
  }
};

class TestConfig final : public Velmora::FilteredLogger::ILoggerOutputConfig {
 public:
  std::vector<Velmora::FilteredLogger::CategoryConfig> categories{};
  int typeFilter = Velmora::FilteredLogger::kAcceptAllTypeFilter;
  std::string outputProviderType = CaptureOutput::kName;
  bool disableBuiltInOutput = true;

  std::vector<Velmora::FilteredLogger::CategoryConfig> Categories() const override {
    return categories;
  }
  int TypeFilter() const override { return typeFilter; }
  std::string OutputProviderType() const override { return outputProviderType; }
  bool DisableBuiltInOutput() const override { return disableBuiltInOutput; }
};

// Registers CaptureOutput for the duration of a test.
void RegisterCaptureOutput();

}  // namespace fwtest
