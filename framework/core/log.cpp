/*
 * Connects the static Log calls to one logger for the whole process. Write and WriteFormat receive
 * entries once the header's templates have sorted their arguments, the CanDisplayLog forms answer
 * filter queries, and the others read or change settings. Apart from IsCreated they reach the
 * logger through Instance and must cope with null: entries then go to the engine log, filter
 * queries answer true and settings changes are dropped.
 */
#include "framework/core/log.h"

#include <memory>

#include "engine/core/debug.h"
#include "framework/core/logger.h"
#include "framework/core/logger_holder.h"

namespace Velmora {
namespace {

using FilteredLogger::Logger;

FilteredLogger::LoggerHolder& Holder() {
  // Never destroyed: code that logs from other statics' destructors at exit still finds it.
  static FilteredLogger::LoggerHolder* const holder =
      new FilteredLogger::LoggerHolder([] {
        auto logger = std::make_unique<Logger>();
        logger->MirrorToGate();
        return logger;
      });
  return *holder;
}

// The process's logger, made on first use. Null for calls made on the creating thread while
// the logger's own constructor runs (a loader that logs), and while it cannot be made; those
// go to the engine log.
Logger* Instance() { return Holder().Get(); }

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
    // Read before the logger decides, so a refusal is stored with the generation from before the
    // decision even if that changes meanwhile. Emit in the header asks the call site's Refused
    // before it calls Write, so a remembered refusal saves going through the logger again.
    const std::uint32_t generation = FilteredLogger::LogGate::generation.load(std::memory_order_relaxed);
    if (!logger->Log(message, priority, severity, context, caller) && caller.site != nullptr) {
      caller.site->RememberRefusal(generation, severity, priority);
    }
  } else {
    // Without a logger nothing filters the entry, so its text is built in any case.
    WriteToEngineLog(severity, message.Build(), context);
  }
}

// Serves calls with up to three arguments or one argument array; the header sends longer argument
// lists through Write with a builder. This function formats the arguments itself only when there
// is no logger.
void Log::WriteFormat(Severity severity, Caller caller, std::uint32_t priority,
                      const engine::Object* context, const FilteredLogger::MessageArgs& args) {
  if (Logger* logger = Instance()) {
    const std::uint32_t generation = FilteredLogger::LogGate::generation.load(std::memory_order_relaxed);
    if (!logger->LogFormat(args, priority, severity, context, caller) && caller.site != nullptr) {
      caller.site->RememberRefusal(generation, severity, priority);
    }
  } else {
    WriteToEngineLog(severity, args.GetMessage(), context);
  }
}

// The shorter overloads only fill in an empty Caller or DefaultPriority; the two forms that take
// both a Caller and a priority ask the logger.
bool Log::CanDisplayLog(Severity severity) { return CanDisplayLog(Caller{}, DefaultPriority, severity); }

bool Log::CanDisplayLog(std::uint32_t priority, Severity severity) {
  return CanDisplayLog(Caller{}, priority, severity);
}

bool Log::CanDisplayLog(const FilteredLogger::ILoggerOutputConfig& config, Severity severity) {
  return CanDisplayLog(Caller{}, config, DefaultPriority, severity);
}

bool Log::CanDisplayLog(const FilteredLogger::ILoggerOutputConfig& config, std::uint32_t priority,
                        Severity severity) {
  return CanDisplayLog(Caller{}, config, priority, severity);
}

bool Log::CanDisplayLog(Caller caller, Severity severity) { return CanDisplayLog(caller, DefaultPriority, severity); }

bool Log::CanDisplayLog(Caller caller, std::uint32_t priority, Severity severity) {
  Logger* logger = Instance();
  // True without a logger, in line with Write, which then passes the entry on unfiltered.
  return logger == nullptr || logger->CanDisplayLog(priority, severity, {}, caller);
}

bool Log::CanDisplayLog(Caller caller, const FilteredLogger::ILoggerOutputConfig& config, Severity severity) {
  return CanDisplayLog(caller, config, DefaultPriority, severity);
}

bool Log::CanDisplayLog(Caller caller, const FilteredLogger::ILoggerOutputConfig& config, std::uint32_t priority,
                        Severity severity) {
  Logger* logger = Instance();
  return logger == nullptr || logger->CanDisplayLog(config, priority, severity, {}, caller);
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

// Asks the holder directly, because Instance makes the logger on first use and the question would
// then create what it asks about.
bool Log::IsCreated() { return Holder().IsCreated(); }

}  // namespace Velmora
