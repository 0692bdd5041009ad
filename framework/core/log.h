#pragma once
// The framework's logging entry point. Every form takes, in this order: an optional Caller
// (the VLOG_* macros pass the calling function's signature, from which the entry's categories
// come), the message, an optional priority (any integer type, default 0) and an optional
// context object:
//
//   VLOG_INFO("[Consent] loaded");                        // categories from the caller
//   Velmora::Log::Warning([&] { return Describe(); }, 3); // builder, run only if accepted
//   Velmora::Log::Error(42, someComponent);               // value through composite formatting
//
// The *Format forms take an optional Caller, an optional priority, an optional context, then
// the format and its arguments (any number; or one argument array, std::vector<FormatValue>):
//
//   VLOG_WARNING_FORMAT("[Assets] {0} of {1} files missing", missing, total);
//
// The message text, builder or format is evaluated only when some output accepts the entry.
// Without a Caller an entry has no categories, so only severity and type filters apply.
// All calls are safe from any thread.
#include <concepts>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/core/caller.h"
#include "framework/core/composite_format.h"
#include "framework/core/log_gate.h"
#include "framework/core/message_args.h"
#include "framework/core/message_source.h"
#include "framework/core/severity.h"

namespace engine {
class Object;
}

namespace Velmora {

namespace FilteredLogger {
class ILoggerOutputConfig;
}

namespace log_detail {

template <class T>
concept IsCaller = std::is_same_v<std::remove_cvref_t<T>, Caller>;

template <class T>
concept Priority = std::integral<std::remove_cvref_t<T>> && !std::is_same_v<std::remove_cvref_t<T>, bool>;

template <class T>
concept IsParameterArray = std::is_same_v<std::remove_cvref_t<T>, std::vector<FormatValue>> ||
                           std::is_same_v<std::remove_cvref_t<T>, std::span<const FormatValue>>;

}  // namespace log_detail

class Log {
 public:
  using Severity = FilteredLogger::Severity;
  static constexpr std::uint32_t DefaultPriority = FilteredLogger::kDefaultPriority;

  template <class... Args>
  static void Info(Args&&... args) {
    if (!FilteredLogger::LogGate::Passes(Severity::Info)) return;
    Dispatch(Severity::Info, std::forward<Args>(args)...);
  }
  template <class... Args>
  static void Warning(Args&&... args) {
    if (!FilteredLogger::LogGate::Passes(Severity::Warning)) return;
    Dispatch(Severity::Warning, std::forward<Args>(args)...);
  }
  template <class... Args>
  static void Error(Args&&... args) {
    if (!FilteredLogger::LogGate::Passes(Severity::Error)) return;
    Dispatch(Severity::Error, std::forward<Args>(args)...);
  }

  template <class... Args>
  static void InfoFormat(Args&&... args) {
    if (!FilteredLogger::LogGate::Passes(Severity::Info)) return;
    DispatchFormat(Severity::Info, std::forward<Args>(args)...);
  }
  template <class... Args>
  static void WarningFormat(Args&&... args) {
    if (!FilteredLogger::LogGate::Passes(Severity::Warning)) return;
    DispatchFormat(Severity::Warning, std::forward<Args>(args)...);
  }
  template <class... Args>
  static void ErrorFormat(Args&&... args) {
    if (!FilteredLogger::LogGate::Passes(Severity::Error)) return;
    DispatchFormat(Severity::Error, std::forward<Args>(args)...);
  }

  // Filter queries against the default configuration or the one registered for `config`
  // (true when it is not registered). Category rules apply only to the forms with a Caller
  // (VLOG_CAN_DISPLAY_LOG passes the calling function) while AutogenerateCategories is on.
  static bool CanDisplayLog(Severity severity);
  static bool CanDisplayLog(std::uint32_t priority, Severity severity);
  static bool CanDisplayLog(const FilteredLogger::ILoggerOutputConfig& config, Severity severity);
  static bool CanDisplayLog(const FilteredLogger::ILoggerOutputConfig& config,
                            std::uint32_t priority, Severity severity);
  static bool CanDisplayLog(Caller caller, Severity severity);
  static bool CanDisplayLog(Caller caller, std::uint32_t priority, Severity severity);
  static bool CanDisplayLog(Caller caller, const FilteredLogger::ILoggerOutputConfig& config, Severity severity);
  static bool CanDisplayLog(Caller caller, const FilteredLogger::ILoggerOutputConfig& config,
                            std::uint32_t priority, Severity severity);

  // The logger keeps the config alive while it is registered; identity is the object.
  static void AddConfig(std::shared_ptr<FilteredLogger::ILoggerOutputConfig> config);
  static void RemoveConfig(const std::shared_ptr<FilteredLogger::ILoggerOutputConfig>& config);

  static bool AutogenerateCategories();
  static void SetAutogenerateCategories(bool value);

  // False until the logger exists and while its constructor runs (loaders that log during
  // creation see false).
  static bool IsCreated();

  // The non-template path every form ends in.
  static void Write(Severity severity, Caller caller, std::uint32_t priority,
                    const engine::Object* context, const FilteredLogger::MessageSource& message);
  static void WriteFormat(Severity severity, Caller caller, std::uint32_t priority,
                          const engine::Object* context, const FilteredLogger::MessageArgs& args);

 private:
  template <class First, class... Rest>
    requires log_detail::IsCaller<First>
  static void Dispatch(Severity severity, First&& caller, Rest&&... rest) {
    Message(severity, caller, std::forward<Rest>(rest)...);
  }
  template <class First, class... Rest>
    requires(!log_detail::IsCaller<First>)
  static void Dispatch(Severity severity, First&& message, Rest&&... rest) {
    Message(severity, Caller{}, std::forward<First>(message), std::forward<Rest>(rest)...);
  }

  template <class M>
  static void Message(Severity severity, Caller caller, const M& message) {
    Emit(severity, caller, DefaultPriority, nullptr, message);
  }
  template <class M, log_detail::Priority P>
  static void Message(Severity severity, Caller caller, const M& message, P priority) {
    Emit(severity, caller, static_cast<std::uint32_t>(priority), nullptr, message);
  }
  template <class M>
  static void Message(Severity severity, Caller caller, const M& message,
                      const engine::Object* context) {
    Emit(severity, caller, DefaultPriority, context, message);
  }
  template <class M, log_detail::Priority P>
  static void Message(Severity severity, Caller caller, const M& message, P priority,
                      const engine::Object* context) {
    Emit(severity, caller, static_cast<std::uint32_t>(priority), context, message);
  }

  template <class M>
  static void Emit(Severity severity, Caller caller, std::uint32_t priority,
                   const engine::Object* context, const M& message) {
    if (caller.site != nullptr && caller.site->Refused(severity, priority)) return;
    if constexpr (std::is_invocable_v<const M&>) {
      Write(severity, caller, priority, context,
            FilteredLogger::MessageSource::FromBuilder(message));
    } else if constexpr (std::is_convertible_v<const M&, std::string_view>) {
      std::string_view text;
      if constexpr (std::is_pointer_v<M>) {
        if (message != nullptr) text = message;
      } else {
        text = message;
      }
      Write(severity, caller, priority, context, FilteredLogger::MessageSource::FromText(text));
    } else {
      static_assert(Formattable<M>, "a log message is text, a builder or a formattable value");
      const auto build = [&message] {
        std::string text;
        AppendFormatted(text, message, {});
        return text;
      };
      Write(severity, caller, priority, context, FilteredLogger::MessageSource::FromBuilder(build));
    }
  }

  template <class First, class... Rest>
    requires log_detail::IsCaller<First>
  static void DispatchFormat(Severity severity, First&& caller, Rest&&... rest) {
    Formatted(severity, caller, std::forward<Rest>(rest)...);
  }
  template <class First, class... Rest>
    requires(!log_detail::IsCaller<First>)
  static void DispatchFormat(Severity severity, First&& first, Rest&&... rest) {
    Formatted(severity, Caller{}, std::forward<First>(first), std::forward<Rest>(rest)...);
  }

  template <class... Args>
  static void Formatted(Severity severity, Caller caller, std::string_view format,
                        const Args&... args) {
    EmitFormat(severity, caller, DefaultPriority, nullptr, format, args...);
  }
  template <log_detail::Priority P, class... Args>
  static void Formatted(Severity severity, Caller caller, P priority, std::string_view format,
                        const Args&... args) {
    EmitFormat(severity, caller, static_cast<std::uint32_t>(priority), nullptr, format, args...);
  }
  template <class... Args>
  static void Formatted(Severity severity, Caller caller, const engine::Object* context,
                        std::string_view format, const Args&... args) {
    EmitFormat(severity, caller, DefaultPriority, context, format, args...);
  }
  template <log_detail::Priority P, class... Args>
  static void Formatted(Severity severity, Caller caller, P priority,
                        const engine::Object* context, std::string_view format,
                        const Args&... args) {
    EmitFormat(severity, caller, static_cast<std::uint32_t>(priority), context, format, args...);
  }

  template <class... Args>
  static void EmitFormat(Severity severity, Caller caller, std::uint32_t priority,
                         const engine::Object* context, std::string_view format,
                         const Args&... args) {
    if (caller.site != nullptr && caller.site->Refused(severity, priority)) return;
    if constexpr (sizeof...(Args) > 3) {
      // Beyond the record's three slots the arguments are formatted straight from the call.
      const auto build = [&] { return Velmora::Format(format, args...); };
      Write(severity, caller, priority, context, FilteredLogger::MessageSource::FromBuilder(build));
    } else {
      FilteredLogger::MessageArgs messageArgs;
      messageArgs.format = format;
      if constexpr (sizeof...(Args) == 1 && (log_detail::IsParameterArray<Args> && ...)) {
        messageArgs.argsCount = FilteredLogger::MessageArgs::kParametersArgsCount;
        messageArgs.parameters = std::span<const FormatValue>(args...);
      } else {
        messageArgs.argsCount = static_cast<std::uint16_t>(sizeof...(Args));
        std::optional<FormatArgument>* slots[] = {&messageArgs.arg1, &messageArgs.arg2,
                                                  &messageArgs.arg3};
        std::size_t index = 0;
        ((slots[index++]->emplace(args)), ...);
        (void)slots;
        (void)index;
      }
      WriteFormat(severity, caller, priority, context, messageArgs);
    }
  }
};

}  // namespace Velmora

// Facade forms that derive the entry's (or the query's) categories from the calling function.
// Each expansion is its own lambda, so its static cache belongs to that one call site.
#define VLOG_DETAIL_SITE_CALL(form, ...)                                                    \
  [&](const char* velmoraSignature) {                                                       \
    static ::Velmora::FilteredLogger::CallSiteCache velmoraSite;                            \
    ::Velmora::Log::form(::Velmora::Caller{velmoraSignature, &velmoraSite}, __VA_ARGS__); \
  }(__PRETTY_FUNCTION__)
#define VLOG_INFO(...) VLOG_DETAIL_SITE_CALL(Info, __VA_ARGS__)
#define VLOG_WARNING(...) VLOG_DETAIL_SITE_CALL(Warning, __VA_ARGS__)
#define VLOG_ERROR(...) VLOG_DETAIL_SITE_CALL(Error, __VA_ARGS__)
#define VLOG_INFO_FORMAT(...) VLOG_DETAIL_SITE_CALL(InfoFormat, __VA_ARGS__)
#define VLOG_WARNING_FORMAT(...) VLOG_DETAIL_SITE_CALL(WarningFormat, __VA_ARGS__)
#define VLOG_ERROR_FORMAT(...) VLOG_DETAIL_SITE_CALL(ErrorFormat, __VA_ARGS__)
#define VLOG_CAN_DISPLAY_LOG(...) \
  ::Velmora::Log::CanDisplayLog(::Velmora::Caller{__PRETTY_FUNCTION__}, __VA_ARGS__)
