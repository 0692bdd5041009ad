#include "framework/core/log.h"

#include <atomic>
#include <mutex>
#include <thread>

#include "engine/core/debug.h"
#include "framework/core/logger.h"

namespace Velmora {
namespace {

using FilteredLogger::Logger;

std::atomic<Logger*> gLogger{nullptr};
std::atomic<std::thread::id> gConstructingThread{};
std::mutex gCreateMutex;

// The process's logger, made on first use. Null only for calls made on the creating thread
// while the logger's own constructor runs (a loader that logs); those go to the engine log.
Logger* Instance() {
  if (Logger* logger = gLogger.load(std::memory_order_acquire)) return logger;
  if (gConstructingThread.load() == std::this_thread::get_id()) return nullptr;
  const std::lock_guard lock(gCreateMutex);
  if (Logger* logger = gLogger.load(std::memory_order_acquire)) return logger;
  gConstructingThread.store(std::this_thread::get_id());
  // Never destroyed: code that logs from other statics' destructors at exit still finds it.
  static Logger* const instance = new Logger();
  gConstructingThread.store(std::thread::id{});
  gLogger.store(instance, std::memory_order_release);
  return instance;
}

void WriteToEngineLog(FilteredLogger::Severity severity, const std::string& text,
                      const engine::Object* context) {
  switch (severity) {
    case FilteredLogger::Severity::Error:
      engine::Debug::LogError(text, context);
      break;
    case FilteredLogger::Severity::Warning:
      engine::Debug::LogWarning(text, context);
      break;
    case FilteredLogger::Severity::Info:
      engine::Debug::Log(text, context);
      break;
    default:
      break;
  }
}

}  // namespace

void Log::Write(Severity severity, Caller caller, std::uint32_t priority,
                const engine::Object* context, const FilteredLogger::MessageSource& message) {
  if (Logger* logger = Instance()) {
    logger->Log(message, priority, severity, context, caller);
  } else {
    WriteToEngineLog(severity, message.Build(), context);
  }
}

void Log::WriteFormat(Severity severity, Caller caller, std::uint32_t priority,
                      const engine::Object* context, const FilteredLogger::MessageArgs& args) {
  if (Logger* logger = Instance()) {
    logger->LogFormat(args, priority, severity, context, caller);
  } else {
    WriteToEngineLog(severity, args.GetMessage(), context);
  }
}

bool Log::CanDisplayLog(Severity severity) { return CanDisplayLog(DefaultPriority, severity); }

bool Log::CanDisplayLog(std::uint32_t priority, Severity severity) {
  Logger* logger = Instance();
  return logger == nullptr || logger->CanDisplayLog(priority, severity);
}

bool Log::CanDisplayLog(const FilteredLogger::ILoggerOutputConfig& config, Severity severity) {
  return CanDisplayLog(config, DefaultPriority, severity);
}

bool Log::CanDisplayLog(const FilteredLogger::ILoggerOutputConfig& config, std::uint32_t priority,
                        Severity severity) {
  Logger* logger = Instance();
  return logger == nullptr || logger->CanDisplayLog(config, priority, severity);
}

void Log::AddConfig(std::shared_ptr<FilteredLogger::ILoggerOutputConfig> config) {
  if (Logger* logger = Instance()) logger->AddConfig(config);
}

void Log::RemoveConfig(const std::shared_ptr<FilteredLogger::ILoggerOutputConfig>& config) {
  if (Logger* logger = Instance()) logger->RemoveConfig(config);
}

bool Log::AutogenerateCategories() {
  Logger* logger = Instance();
  return logger != nullptr && logger->AutogenerateCategories();
}

void Log::SetAutogenerateCategories(bool value) {
  if (Logger* logger = Instance()) logger->SetAutogenerateCategories(value);
}

bool Log::IsCreated() { return gLogger.load(std::memory_order_acquire) != nullptr; }

}  // namespace Velmora
