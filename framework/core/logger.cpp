/*
 * Turns each output config into an immutable record of filters, sorted category rules and an
 * output, and sends log entries through the list of those records. AddConfig and RemoveConfig copy
 * the current list, edit the copy and hand it to Publish, which swaps it in and updates a combined
 * severity mask. Log tests that mask first, then holds one list and asks Accepts about each record
 * before any text is built. ProcessConfig may itself log through the list published so far.
 */
#include "framework/core/logger.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/debug.h"
#include "engine/core/type_registry.h"
#include "framework/core/caller_categories.h"
#include "framework/core/logger_output_initializer.h"
#include "framework/core/type_name.h"

namespace Velmora::FilteredLogger {
namespace {

// Depth of a dotted name, used to rank rules by specificity: "Game.UI.Menu" has two dots and gives
// 3, while a name without dots, even an empty one, gives 1.
std::size_t SegmentCount(const std::string& category) {
  return static_cast<std::size_t>(std::count(category.begin(), category.end(), '.')) + 1;
}

}  // namespace

// The entry's categories, derived from the caller at most once and only if a filter needs them.
class Logger::EntryCategories {
 public:
  EntryCategories(Caller caller, std::span<const std::string> given)
      : caller_(caller), given_(given) {}

  // Empty when there are none (or auto-generation is off and none were given).
  std::span<const std::string> Get(bool autogenerate) {
    if (!given_.empty()) return given_;
    if (!autogenerate || caller_.signature == nullptr) return {};
    if (derived_ == nullptr) derived_ = &CategoriesOf(caller_.signature);
    return *derived_;
  }

 private:
  // Signatures are string literals, so their address identifies them; each thread keeps
  // the categories of the call sites it logged from (a few hundred at most).
  static const std::vector<std::string>& CategoriesOf(const char* signature) {
    // Thread-local, so lookups need no lock. The map's references survive rehashing, which keeps
    // derived_ valid even if a message builder logs from a new call site and grows the cache
    // halfway through an entry.
    thread_local std::unordered_map<const char*, std::vector<std::string>> cache;
    auto found = cache.find(signature);
    if (found == cache.end()) {
      found = cache.emplace(signature, CategoriesFromSignature(signature)).first;
    }
    return found->second;
  }

  Caller caller_;
  std::span<const std::string> given_;
  const std::vector<std::string>* derived_ = nullptr;
};

Logger::Logger() { Construct(LoggerOutputInitializer::CreateRegisteredLoaders()); }

Logger::Logger(std::vector<std::unique_ptr<ILoggerOutputConfigLoader>> loaders) {
  Construct(std::move(loaders));
}

Logger::~Logger() = default;

void Logger::Construct(std::vector<std::unique_ptr<ILoggerOutputConfigLoader>> loaders) {
  {
    const std::lock_guard lock(stateMutex_);
    // An empty state goes in first, so Current() has something to hand out if a warning is logged
    // while the built-in config is processed.
    state_ = std::make_shared<const State>();
  }
  builtInConfig_ = std::make_shared<DefaultOutputConfig>();
  builtInConfiguration_ = ProcessConfig(builtInConfig_, {});
  Publish({builtInConfiguration_});
  // The initializer receives this logger, so the built-in list is published beforehand and loading
  // starts from a working logger.
  initializer_ = std::make_unique<LoggerOutputInitializer>(*this, std::move(loaders));
  initializer_->LoadOutputsConfigs();
  constructing_.store(false, std::memory_order_release);
}

Logger::ConfigurationPtr Logger::ProcessConfig(const ConfigPtr& config,
                                               const std::vector<ConfigurationPtr>& list) const {
  for (const auto& existing : list) {
    // Identity is the config object's address, so two equal but separate objects both get in. Null
    // tells AddConfig to leave the list as it is.
    if (existing->config == config) {
      Log("You are trying to load already loaded config.", kDefaultPriority, Severity::Warning);
      return nullptr;
    }
  }

  auto configuration = std::make_shared<OutputConfiguration>();
  configuration->config = config;
  // Settings are read once into the record; a config object that changes later has to be removed
  // and added again to take effect.
  configuration->typeFilter = config->TypeFilter();
  configuration->outputProviderType = config->OutputProviderType();
  configuration->disablesBuiltInOutput = config->DisableBuiltInOutput();

  for (const auto& existing : list) {
    if (existing->outputProviderType == configuration->outputProviderType && existing->output) {
      configuration->output = existing->output;
      break;
    }
  }
  auto& outputs = engine::TypeRegistry<ILoggerOutput>::Global();
  if (!configuration->output) configuration->output = outputs.Create(configuration->outputProviderType);
  if (!configuration->output && builtInConfig_ && config != builtInConfig_) {
    // A misspelt output would silence everything this configuration lets through, the
    // warning about it included: it writes to the built-in configuration's output instead.
    const std::string requested = configuration->outputProviderType;
    const std::string fallback = builtInConfig_->OutputProviderType();
    for (const auto& existing : list) {
      if (existing->outputProviderType == fallback && existing->output) {
        configuration->output = existing->output;
        break;
      }
    }
    if (!configuration->output) configuration->output = outputs.Create(fallback);
    if (configuration->output) {
      configuration->outputProviderType = fallback;
      // Straight to the engine log: the filters being set up are the ones that would hide it.
      engine::Debug::LogWarning("[Logger] Output class '" + requested +
                                "' is not a registered ILoggerOutput, so its configuration writes to '" + fallback +
                                "' instead. Correct the output's name (outputType in the \"logger\" node) or "
                                "register the class with engine::TypeRegistration<ILoggerOutput, ...>.");
    }
  }
  // Reached by the built-in config itself, or when the fallback could not be created either. The
  // record is still returned, but Publish leaves its severities out and Log skips it.
  if (!configuration->output) {
    engine::Debug::LogWarning("[Logger] Output class '" + configuration->outputProviderType +
                              "' is not a registered ILoggerOutput, so its configuration writes nowhere. "
                              "Register it with engine::TypeRegistration<ILoggerOutput, ...>.");
  }

  // Deepest names come first because Accepts stops at the first match; the stable sort keeps
  // config order among equals, so the earliest duplicate survives. For example A (minimum 1), A.B,
  // A (minimum 5) sorts to A.B, A (1), A (5), and the last is dropped.
  std::vector<CategoryConfig> sorted = config->Categories();
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
    return SegmentCount(a.category) > SegmentCount(b.category);
  });
  std::vector<CategoryConfig> unique;
  std::vector<std::string> duplicated;
  unique.reserve(sorted.size());
  for (auto& category : sorted) {
    const bool seen = std::any_of(unique.begin(), unique.end(), [&](const CategoryConfig& kept) {
      return kept.category == category.category;
    });
    if (!seen) {
      unique.push_back(std::move(category));
    } else if (std::find(duplicated.begin(), duplicated.end(), category.category) ==
               duplicated.end()) {
      duplicated.push_back(category.category);
    }
  }
  if (!duplicated.empty()) {
    Log(
        [&] {
          const ILoggerOutputConfig& configObject = *config;
          std::string text = "Output config '" + TypeName(typeid(configObject)) +
                             "' contains duplicate categories:\n";
          for (const auto& category : duplicated) text += category + "\n";
          text +=
              "First found category will be used and duplicates will be removed. Remove "
              "duplicates from config to get rid of this warning.";
          return text;
        },
        kDefaultPriority, Severity::Warning);
  }
  configuration->sortedCategories = std::move(unique);
  return configuration;
}

void Logger::Publish(std::vector<ConfigurationPtr> list) {
  auto state = std::make_shared<State>();
  // The earliest configuration that disables the built-in output is what CanDisplayLog judges by
  // when no config is passed; without one, the built-in record is.
  for (const auto& configuration : list) {
    if (configuration->disablesBuiltInOutput) {
      state->defaultConfiguration = configuration;
      break;
    }
  }
  if (!state->defaultConfiguration) state->defaultConfiguration = builtInConfiguration_;
  // Union of the filters that can reach an output: masks 1 and 4 give 5, so Log drops severity 2
  // without looking at the list.
  int passing = 0;
  for (const auto& configuration : list) {
    if (configuration->output) passing |= configuration->typeFilter;
  }
  state->configurations = std::move(list);
  std::shared_ptr<const State> published = std::move(state);
  // `published` is declared before the lock and so is destroyed after it: the previous state, and
  // any output it alone kept alive, is released with the mutex already free.
  const std::lock_guard lock(stateMutex_);
  state_.swap(published);
  passingSeverities_.store(passing, std::memory_order_relaxed);
  if (mirrorsGate_.load(std::memory_order_relaxed)) {
    LogGate::passingSeverities.store(passing, std::memory_order_relaxed);
    // Moving the generation makes the refusals remembered in CallSiteCache stale, as they may no
    // longer hold under the new rules.
    LogGate::generation.fetch_add(1, std::memory_order_relaxed);
  }
}

void Logger::MirrorToGate() {
  // Holding changeMutex_ keeps AddConfig and RemoveConfig from publishing between raising the flag
  // and copying the mask, which could leave the gate with an outdated one.
  const std::lock_guard lock(changeMutex_);
  mirrorsGate_.store(true, std::memory_order_relaxed);
  LogGate::passingSeverities.store(passingSeverities_.load(std::memory_order_relaxed), std::memory_order_relaxed);
  LogGate::generation.fetch_add(1, std::memory_order_relaxed);
}

void Logger::AddConfig(const ConfigPtr& config) {
  if (!config) return;
  // Held from copying the list to publishing it, so that changes from two threads cannot overwrite
  // each other.
  const std::lock_guard lock(changeMutex_);
  std::vector<ConfigurationPtr> list = Current()->configurations;
  ConfigurationPtr configuration = ProcessConfig(config, list);
  if (!configuration) return;
  if (configuration->disablesBuiltInOutput) {
    std::erase(list, builtInConfiguration_);
  }
  list.push_back(std::move(configuration));
  Publish(std::move(list));
}

void Logger::RemoveConfig(const ConfigPtr& config) {
  if (!config) return;
  const std::lock_guard lock(changeMutex_);
  std::vector<ConfigurationPtr> list = Current()->configurations;
  const auto found = std::find_if(list.begin(), list.end(),
                                  [&](const ConfigurationPtr& c) { return c->config == config; });
  if (found == list.end()) return;
  const ConfigurationPtr removed = *found;
  list.erase(found);
  if (removed->disablesBuiltInOutput) {
    const bool otherDisables = std::any_of(list.begin(), list.end(), [](const ConfigurationPtr& c) {
      return c->disablesBuiltInOutput;
    });
    // The built-in record returns at the end of the list: with X disabling it and Y not, [X, Y]
    // becomes [Y, built-in] once X is removed.
    if (!otherDisables) list.push_back(builtInConfiguration_);
  }
  Publish(std::move(list));
}

// Category rules can only narrow the type filter, never widen it, since the severity is tested
// against typeFilter first. A null configuration accepts everything.
bool Logger::Accepts(const OutputConfiguration* configuration, std::uint32_t priority,
                     Severity severity, EntryCategories& categories, bool autogenerate) {
  if (configuration == nullptr) return true;
  if (!Passes(configuration->typeFilter, severity)) return false;
  if (configuration->sortedCategories.empty()) return true;
  const std::span<const std::string> entryCategories = categories.Get(autogenerate);
  if (entryCategories.empty()) return true;
  for (const CategoryConfig& rule : configuration->sortedCategories) {
    if (std::find(entryCategories.begin(), entryCategories.end(), rule.category) !=
        entryCategories.end()) {
      // The first matching rule decides alone. With rules A.B (minimum 5) and A (minimum 1), an
      // entry in both at priority 3 is refused, because the broader rule is not consulted.
      return Passes(rule.logTypeFilter, severity) && priority >= rule.minimumPriority;
    }
  }
  return true;
}

bool Logger::CanDisplayLog(std::uint32_t priority, Severity severity, std::span<const std::string> categories,
                           Caller caller) const {
  const auto state = Current();
  EntryCategories entry(caller, categories);
  return Accepts(state->defaultConfiguration.get(), priority, severity, entry,
                 AutogenerateCategories());
}

bool Logger::CanDisplayLog(const ILoggerOutputConfig& config, std::uint32_t priority, Severity severity,
                           std::span<const std::string> categories, Caller caller) const {
  const auto state = Current();
  for (const auto& configuration : state->configurations) {
    if (configuration->config.get() == &config) {
      EntryCategories entry(caller, categories);
      return Accepts(configuration.get(), priority, severity, entry, AutogenerateCategories());
    }
  }
  return true;
}

bool Logger::Log(const MessageSource& message, std::uint32_t priority, Severity severity,
                 const engine::Object* context, Caller caller) const {
  if (!Passes(passingSeverities_.load(std::memory_order_relaxed), severity)) return false;
  bool written = false;
  // One state and one autogenerate value serve the whole entry, so a change made by a builder or
  // an output during the loop applies from the next entry on.
  const auto state = Current();
  EntryCategories categories(caller, {});
  const bool autogenerate = AutogenerateCategories();
  for (const auto& configuration : state->configurations) {
    if (!Accepts(configuration.get(), priority, severity, categories, autogenerate)) continue;
    if (!configuration->output) continue;
    // Built after both checks and again for each accepting output, so a builder with side effects
    // repeats them.
    const std::string text = message.Build();
    if (context != nullptr) {
      configuration->output->Log(text, priority, severity, context);
    } else {
      configuration->output->Log(text, priority, severity);
    }
    written = true;
  }
  return written;
}

bool Logger::LogFormat(const MessageArgs& args, std::uint32_t priority, Severity severity,
                       const engine::Object* context, Caller caller) const {
  // Formatting waits until a configuration accepts. Capturing args by reference is enough, as Log
  // finishes with the builder before it returns.
  return Log([&args] { return args.GetMessage(); }, priority, severity, context, caller);
}

Logger::ConfigurationPtr Logger::DefaultOutputConfiguration() const {
  return Current()->defaultConfiguration;
}

std::vector<Logger::ConfigurationPtr> Logger::OutputConfigurations() const {
  return Current()->configurations;
}

}  // namespace Velmora::FilteredLogger
