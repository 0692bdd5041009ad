#pragma once
// The filtered logger behind Velmora::Log. An entry goes to every configuration whose filter
// accepts it (severity against the type filter, then the most specific matching category
// rule), in list order.
//
// Threads: any thread may log or change configurations. Changes are serialised by a mutex and
// publish a new immutable list; logging takes a reference to the current list (a short lock
// around copying one pointer) and calls message builders and outputs with no lock held, so a
// builder or an output may log, or change configurations, itself.
// An entry racing with a change goes either to the old list or the new one, whole.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/core/caller.h"
#include "framework/core/log_gate.h"
#include "framework/core/default_output_config.h"
#include "framework/core/i_logger_output_config_loader.h"
#include "framework/core/message_args.h"
#include "framework/core/message_source.h"
#include "framework/core/output_configuration.h"
#include "framework/core/severity.h"

namespace engine {
class Object;
}

namespace Velmora::FilteredLogger {

class LoggerOutputInitializer;

class Logger {
 public:
  using ConfigPtr = std::shared_ptr<ILoggerOutputConfig>;
  using ConfigurationPtr = std::shared_ptr<const OutputConfiguration>;

  // Loads from every registered loader.
  Logger();
  // Loads from exactly these loaders (none: only the built-in configuration).
  explicit Logger(std::vector<std::unique_ptr<ILoggerOutputConfigLoader>> loaders);
  ~Logger();
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  void AddConfig(const ConfigPtr& config);
  void RemoveConfig(const ConfigPtr& config);

  // Filter against the default configuration, or against the one registered for `config`
  // (true when none is). Categories are the ones given, else (while AutogenerateCategories is
  // on) the caller's.
  bool CanDisplayLog(std::uint32_t priority, Severity severity, std::span<const std::string> categories = {},
                     Caller caller = {}) const;
  bool CanDisplayLog(const ILoggerOutputConfig& config, std::uint32_t priority, Severity severity,
                     std::span<const std::string> categories = {}, Caller caller = {}) const;

  // Whether some output wrote the entry.
  bool Log(const MessageSource& message, std::uint32_t priority, Severity severity,
           const engine::Object* context = nullptr, Caller caller = {}) const;
  bool Log(std::string_view message, std::uint32_t priority, Severity severity,
           const engine::Object* context = nullptr, Caller caller = {}) const {
    return Log(MessageSource::FromText(message), priority, severity, context, caller);
  }
  // A builder (a callable returning text) runs once per accepting output, never when none accepts.
  template <class Builder>
    requires std::is_invocable_v<const Builder&>
  bool Log(const Builder& builder, std::uint32_t priority, Severity severity,
           const engine::Object* context = nullptr, Caller caller = {}) const {
    return Log(MessageSource::FromBuilder(builder), priority, severity, context, caller);
  }
  bool LogFormat(const MessageArgs& args, std::uint32_t priority, Severity severity,
                 const engine::Object* context = nullptr, Caller caller = {}) const;

  ConfigurationPtr DefaultOutputConfiguration() const;
  // The current list, in order; the records stay valid while held.
  std::vector<ConfigurationPtr> OutputConfigurations() const;
  const ConfigPtr& builtInConfig() const { return builtInConfig_; }

  bool AutogenerateCategories() const { return autogenerateCategories_.load(std::memory_order_relaxed); }
  void SetAutogenerateCategories(bool value) {
    autogenerateCategories_.store(value, std::memory_order_relaxed);
    if (mirrorsGate_.load(std::memory_order_relaxed)) LogGate::generation.fetch_add(1, std::memory_order_relaxed);
  }

  // Makes this the logger the facade's inline check speaks for (LogGate): the process's
  // logger, once made.
  void MirrorToGate();

  // True while the constructor runs (loaders are loading).
  bool IsConstructing() const { return constructing_.load(std::memory_order_acquire); }

 private:
  struct State {
    std::vector<ConfigurationPtr> configurations;
    ConfigurationPtr defaultConfiguration;
  };
  class EntryCategories;

  void Construct(std::vector<std::unique_ptr<ILoggerOutputConfigLoader>> loaders);
  ConfigurationPtr ProcessConfig(const ConfigPtr& config,
                                 const std::vector<ConfigurationPtr>& list) const;
  void Publish(std::vector<ConfigurationPtr> list);
  std::shared_ptr<const State> Current() const {
    const std::lock_guard lock(stateMutex_);
    return state_;
  }
  static bool Accepts(const OutputConfiguration* configuration, std::uint32_t priority,
                      Severity severity, EntryCategories& categories, bool autogenerate);

  // Guards only the swap and copy of the pointer; nobody holds it while logging.
  mutable std::mutex stateMutex_;
  std::shared_ptr<const State> state_;
  std::recursive_mutex changeMutex_;
  ConfigPtr builtInConfig_;
  ConfigurationPtr builtInConfiguration_;
  // Severities some configuration with an output lets through: an entry of any other
  // severity is dropped before the list is even looked at.
  std::atomic<int> passingSeverities_{0};
  std::atomic<bool> autogenerateCategories_{false};
  std::atomic<bool> constructing_{true};
  std::atomic<bool> mirrorsGate_{false};
  std::unique_ptr<LoggerOutputInitializer> initializer_;
};

}  // namespace Velmora::FilteredLogger
