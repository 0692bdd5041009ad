/*
 * Chooses the active language, looks up texts in it, checks whether fonts can show them and tells
 * observers about a change. InitializeAsync loads the configuration into controller_, settles on a
 * language name and activates it through SetActiveLanguage, which stores the name and then
 * notifies. The string getters all end in Find, which supplies a text even on a miss. Font checks
 * scan a language's whole table once per font and remember the answer in fontValidation_.
 * Observers are held as raw pointers under observersLock_, and Deinitialize unregisters them
 * before it clears the state.
 */
#include "framework/localization/localization_service.h"

#include <algorithm>
#include <stdexcept>

#include "engine/platform/application.h"
#include "engine/platform/resources.h"
#include "framework/core/composite_format.h"
#include "framework/core/config_store.h"
#include "framework/core/core.h"
#include "framework/core/font_utility.h"
#include "framework/core/log.h"
#include "framework/core/text_utility.h"
#include "framework/core/utf8_text.h"
#include "framework/localization/language_name.h"

namespace Velmora::Localization {
namespace {

constexpr const char* kNullLanguageMessage =
    "Language to set is null, or the used language identifier is incorrect and the language is not defined in Config";
// Long enough for every label text the game shows; longer texts grow the buffers once.
constexpr std::size_t kPreallocatedCodePoints = 1024;

bool ContainsName(const std::vector<std::string>& names, std::string_view name) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& entry) { return LanguageNamesEqual(entry, name); });
}

std::vector<FormatArgument> Arguments(const std::vector<std::string>& parameters) {
  std::vector<FormatArgument> arguments;
  arguments.reserve(parameters.size());
  for (const std::string& parameter : parameters) arguments.emplace_back(parameter);
  return arguments;
}

// The first code point alone decides; the empty check keeps Next from reading past the end.
bool StartsWithRightToLeft(std::string_view text) {
  if (text.empty()) return false;
  std::size_t position = 0;
  return Utility::TextUtility::IsRightToLeftCodePoint(Utility::Utf8Text::Next(text, position));
}

}  // namespace

LocalizationService::~LocalizationService() = default;

// Runs to its end on the calling thread and calls `done` before it returns, so `done` must hold a
// callable. Missing configuration, bidi data or language is logged, and `done` still receives
// true.
void LocalizationService::InitializeAsync(std::function<void(bool success)> done) {
  LoadBidiData();
  bidi_.Preallocate(kPreallocatedCodePoints);

  std::shared_ptr<LocalizationConfigNode> node = Config::ConfigStore::Get<LocalizationConfigNode>();
  if (!node) {
    VLOG_ERROR("[Localization] There is no \"localization\" configuration node, so only the built-in English "
               "language exists and nothing is translated. Add config/localization.json to the packaged files.");
  }
  // Must come before the language choice below, which searches the lists this call fills. It also
  // puts a default node in place when `node` is null.
  controller_.Load(std::move(node));
  initialized_ = true;

  const LocalizationConfigNode& config = controller_.Node();
  if (!config.languages.empty()) {
    const bool editor = engine::Application::isEditor();
    // In the editor with system detection off, the start is defaultLanguage. Outside the editor it
    // is the system language's name unless forceDefaultLanguage is set.
    const bool useDefault = config.forceDefaultLanguage || (editor && !config.useSystemLanguageDetectionInEditor);
    const std::string initial =
        useDefault ? config.defaultLanguage : std::string(engine::ToString(engine::Application::systemLanguage()));
    VLOG_INFO_FORMAT("Resolved initial language identifier: '{0}'.", initial);

    Data::IDataService* data = Core::GetService<Data::IDataService>();
    const std::shared_ptr<Data::DataContainer> container = data != nullptr ? data->DefaultLocalContainer() : nullptr;
    if (container) {
      dataContainerKey_ = container->Key();
      activeLanguageProperty_ = container->GetProperty<std::string>(kActiveLanguageProperty, initial);
    } else {
      // Without a container the choice lives in memory and is lost at Deinitialize.
      inMemoryActiveLanguage_ = initial;
    }
    VLOG_INFO_FORMAT("Language identifier after save: '{0}'.", ActiveLanguageIdentifier());

    // Replaces a name that is no longer configured or supported. If "Thai" was kept but has been
    // dropped from the configuration and the default "English" is supported, "English" is stored
    // in its place.
    if (!IsConfiguredAndSupported(ActiveLanguageIdentifier())) StoreActiveLanguageIdentifier(ResolveFallback());
    VLOG_INFO_FORMAT("Language identifier after fallback: '{0}'.", ActiveLanguageIdentifier());

    // The forced editor language affects just this start; SetActiveLanguage does not store it, so
    // the kept identifier survives.
    const std::string start =
        editor && config.forceEditorLanguage ? config.activeEditorLanguage : ActiveLanguageIdentifier();
    VLOG_INFO_FORMAT("Starting localization with language identifier '{0}'.", start);
    // The check matters because SetActiveLanguage throws on null, while an unresolved name at
    // start-up should only be logged.
    if (const LanguagePtr language = GetLanguage(start)) {
      SetActiveLanguage(language);
    } else {
      VLOG_ERROR(kNullLanguageMessage);
    }
  }
  done(true);
}

// Works from a copy of the list, since each unregister call erases from observers_ and takes the
// lock itself. The observers must still be alive, as each one gets its
// OnUnregisteredFromLanguageChanges call.
void LocalizationService::Deinitialize() {
  std::vector<ILanguageChangeObserver*> observers;
  {
    const std::lock_guard lock(observersLock_);
    observers = observers_;
  }
  for (ILanguageChangeObserver* observer : observers) UnregisterILanguageChangeObserver(observer);
  initialized_ = false;
  activeLanguage_.reset();
  activeLanguageProperty_.reset();
  inMemoryActiveLanguage_.clear();
  dataContainerKey_.clear();
  fontValidation_.clear();
}

void LocalizationService::LoadBidiData() {
  // Resolved first so that a missing file and an unreadable one get different messages, the second
  // with the path. No failure here leaves the function as a std::exception from LoadData;
  // initialisation goes on.
  const std::optional<std::filesystem::path> file = engine::Resources::ResolvePath(kBidiDataResource);
  if (!file) {
    VLOG_ERROR("Could not find nbidi asset under Localization/nbidi!");
    return;
  }
  const std::optional<std::string> text = engine::Resources::LoadText(kBidiDataResource);
  if (!text) {
    VLOG_ERROR("Could not read nbidi data.\n" + file->string() + " cannot be read");
    return;
  }
  try {
    bidi_.LoadData(*text);
  } catch (const std::exception& error) {
    VLOG_ERROR(std::string("Could not read nbidi data.\n") + error.what());
  }
}

bool LocalizationService::IsConfiguredAndSupported(std::string_view name) const {
  const auto& cache = controller_.languagesCache();
  return std::any_of(cache.begin(), cache.end(), [&](const auto& language) { return LanguageNamesEqual(language->name, name); });
}

// Tries the default language, then the first supported one whose name contains "english" in
// whatever letter case, then the first supported one. The result is empty when no language is
// supported.
std::string LocalizationService::ResolveFallback() const {
  const LocalizationConfigNode& config = controller_.Node();
  if (IsConfiguredAndSupported(config.defaultLanguage)) return config.defaultLanguage;
  const auto& cache = controller_.languagesCache();
  for (const auto& language : cache) {
    if (LowerCaseLanguageName(language->name).find("english") != std::string::npos) return language->name;
  }
  return cache.empty() ? std::string() : cache.front()->name;
}

std::string LocalizationService::ActiveLanguageIdentifier() const {
  return activeLanguageProperty_ ? activeLanguageProperty_->Value() : inMemoryActiveLanguage_;
}

// Must pick the same place as ActiveLanguageIdentifier, or a stored name would not be read back.
void LocalizationService::StoreActiveLanguageIdentifier(const std::string& name) {
  if (activeLanguageProperty_) {
    activeLanguageProperty_->SetValue(name);
  } else {
    inMemoryActiveLanguage_ = name;
  }
}

// Searches all configured languages, not just the supported ones, so that the log can tell an
// unsupported language from an unknown one. The first entry with the name decides.
LanguagePtr LocalizationService::GetLanguage(std::string_view name) const {
  for (const auto& language : controller_.Languages()) {
    if (!LanguageNamesEqual(language->name, name)) continue;
    if (!language->isSupported) {
      VLOG_WARNING_FORMAT("Language `{0}` is in config, but is unsupported.", name);
      return nullptr;
    }
    return language;
  }
  VLOG_ERROR_FORMAT("There's no language with identifier: '{0}' in the Localization Config Node.", name);
  return nullptr;
}

// Throws on null, does nothing when the language is already active, and logs and returns when it
// is not one of the controller's. That last test compares addresses, so the handle must come from
// GetLanguage or GetAllLanguages since the last Load; an equal Language built elsewhere is
// refused.
void LocalizationService::SetActiveLanguage(const LanguagePtr& language) {
  if (!language) throw std::invalid_argument(std::string(kNullLanguageMessage) + " (Parameter 'language')");
  if (language == activeLanguage_) return;
  const auto& cache = controller_.languagesCache();
  const bool inCache =
      std::any_of(cache.begin(), cache.end(), [&](const auto& entry) { return entry.get() == language.get(); });
  const auto& configured = controller_.Languages();
  const bool named = std::any_of(configured.begin(), configured.end(),
                                 [&](const auto& entry) { return entry->name == language->Name(); });
  if (!inCache || !named) {
    VLOG_ERROR_FORMAT("Attempting to set language '{0}' but it is not defined in Config", language->Name());
    return;
  }
  // Set before anyone is told, so an observer that asks for a string in its callback gets the new
  // language.
  activeLanguage_ = language;
  // While the editor forces a language, the player's stored choice is left alone.
  if (!(engine::Application::isEditor() && controller_.Node().forceEditorLanguage)) {
    StoreActiveLanguageIdentifier(language->Name());
  }
  NotifyObservers(language);
  languageChanged_.Invoke(GetLanguage(language->Name()));
}

// An unknown or unsupported name becomes null in GetLanguage, so this overload throws
// std::invalid_argument for it.
void LocalizationService::SetActiveLanguage(std::string_view name) { SetActiveLanguage(GetLanguage(name)); }

void LocalizationService::SetActiveLanguage(engine::SystemLanguage language) {
  SetActiveLanguage(engine::ToString(language));
}

// Sets `text` on every path. A key "MENU_PLAY" with no English text comes back as "MENU_PLAY", or
// as "key not found in lang English / MENU_PLAY" when debug information is on. No other language
// is tried. A translation that is an empty string counts as found.
LocalizationService::Lookup LocalizationService::Find(std::string_view key, const LanguagePtr& language,
                                                      std::string& text) const {
  const bool debug = controller_.Node().returnDebugInfoInLocalizedStrings;
  if (key.empty()) {
    text = debug ? "key is empty" : "";
    return Lookup::EmptyKey;
  }
  if (!language) {
    text = debug ? "language is null / " + std::string(key) : std::string(key);
    return Lookup::NoLanguage;
  }
  if (const auto* texts = controller_.TextsOf(language->Name())) {
    if (const std::string* found = texts->Find(key)) {
      text = *found;
      return Lookup::Found;
    }
  }
  VLOG_WARNING_FORMAT("Key '{0}' not found in localization data for '{1}'", key, language->Name());
  text = debug ? "key not found in lang " + language->Name() + " / " + std::string(key) : std::string(key);
  return Lookup::Missing;
}

bool LocalizationService::TryGetString(std::string_view key, const LanguagePtr& language, std::string& text) const {
  const Lookup result = Find(key, language, text);
  // Find does not log a missing language itself, so that each public method can name itself in the
  // warning.
  if (result == Lookup::NoLanguage) VLOG_WARNING("Language passed to 'TryGetString' is null.");
  return result == Lookup::Found;
}

bool LocalizationService::TryGetString(std::string_view key, std::string& text) const {
  return TryGetString(key, activeLanguage_, text);
}

// Unlike SetActiveLanguage, a name that cannot be resolved does not throw: the key comes back as
// the text and the result is false.
bool LocalizationService::TryGetString(std::string_view key, std::string_view languageName, std::string& text) const {
  return TryGetString(key, GetLanguage(languageName), text);
}

bool LocalizationService::TryGetStringFormat(std::string_view key, std::string& text,
                                             const std::vector<std::string>& parameters) const {
  const Lookup result = Find(key, activeLanguage_, text);
  if (result == Lookup::NoLanguage) VLOG_WARNING("Language passed to 'TryGetStringFormat' is null.");
  // After a miss `text` holds the key or a debug message, which is no format pattern, so it is
  // returned without filling in parameters.
  if (result != Lookup::Found) return false;
  const std::vector<FormatArgument> arguments = Arguments(parameters);
  // The span merely views `arguments`, so the vector has to live until the call returns.
  text = FormatArguments(text, std::span<const FormatArgument>(arguments));
  return true;
}

std::string LocalizationService::GetString(std::string_view key) const { return GetString(key, activeLanguage_); }

std::string LocalizationService::GetString(std::string_view key, std::string_view languageName) const {
  return GetString(key, GetLanguage(languageName));
}

std::string LocalizationService::GetString(std::string_view key, const LanguagePtr& language) const {
  std::string text;
  // The result is dropped because `text` is already filled in; callers who must tell a miss from a
  // hit need TryGetString.
  TryGetString(key, language, text);
  return text;
}

std::string LocalizationService::GetStringFormat(std::string_view key, const std::vector<std::string>& parameters) const {
  std::string text;
  TryGetStringFormat(key, text, parameters);
  return text;
}

std::string LocalizationService::ApplyBiDi(std::string_view text) {
  // Text that does not open with a right-to-left code point goes through unmarked.
  if (!StartsWithRightToLeft(text)) return bidi_.LogicalToVisual(text);
  std::string marked;
  Utility::Utf8Text::Append(marked, kRightToLeftMark);
  marked += text;
  return bidi_.LogicalToVisual(marked);
}

// The language has no influence; the direction comes from the text alone.
std::string LocalizationService::ApplyBiDi(std::string_view text, const LanguagePtr& /*language*/) {
  return ApplyBiDi(text);
}

std::vector<LanguagePtr> LocalizationService::GetAllLanguages() const {
  const auto& cache = controller_.languagesCache();
  // These are the controller's own objects, so each can be handed to SetActiveLanguage.
  return std::vector<LanguagePtr>(cache.begin(), cache.end());
}

std::vector<std::string> LocalizationService::GetAllLanguageNames() const {
  std::vector<std::string> names;
  for (const auto& language : controller_.languagesCache()) names.push_back(language->name);
  return names;
}

// A null language and a language without a table both give an empty list, without a log entry.
std::vector<std::string> LocalizationService::GetAllStrings(const LanguagePtr& language) const {
  std::vector<std::string> texts;
  if (!language) return texts;
  if (const auto* table = controller_.TextsOf(language->Name())) {
    texts.reserve(table->entries.size());
    for (const auto& entry : table->entries) texts.push_back(entry.second);
  }
  return texts;
}

std::vector<std::string> LocalizationService::GetAllStrings() const { return GetAllStrings(activeLanguage_); }

std::vector<std::string> LocalizationService::GetAllLocales(std::string_view languageName) const {
  return GetAllStrings(GetLanguage(languageName));
}

std::vector<std::string> LocalizationService::GetAllLocales() const { return GetAllStrings(); }

// Checks the characters of each text, leaving out format placeholders, and stops at the first one
// the font lacks. In "Hi {0}, {{x}}" the font is asked for H, i, the spaces, the comma, one {, x
// and one }. Brace faults are logged but do not change the result. A language without a table
// passes.
bool LocalizationService::ScanFont(const std::shared_ptr<engine::Font>& font, const ILanguage& language) const {
  const auto* table = controller_.TextsOf(language.Name());
  if (table == nullptr) return true;
  for (const auto& entry : table->entries) {
    // A named reference, not a structured binding: clang 14 cannot capture a binding.
    const std::string& text = entry.second;
    const std::u32string characters = Utility::Utf8Text::Decode(text);
    bool inPlaceholder = false;
    const auto bracketFault = [&] { VLOG_WARNING_FORMAT("Incorrect curly brackets sequence in phrase '{0}'", text); };
    for (std::size_t i = 0; i < characters.size(); ++i) {
      const char32_t c = characters[i];
      const bool doubled = i + 1 < characters.size() && characters[i + 1] == c;
      // Inside a placeholder nothing is tested: the six characters of "{0:N2}" are replaced before
      // display. The values put in their place are not known here and so are not covered by the
      // scan.
      if (inPlaceholder) {
        if (c == U'{') {
          bracketFault();
        } else if (c == U'}') {
          if (doubled) {
            bracketFault();
            ++i;
          }
          inPlaceholder = false;
        }
        continue;
      }
      if (c == U'{' && !doubled) {
        inPlaceholder = true;
        continue;
      }
      // A lone closing brace is reported and skipped without asking the font.
      if (c == U'}' && !doubled) {
        bracketFault();
        continue;
      }
      // A doubled brace is one literal brace, tested once.
      if ((c == U'{' || c == U'}') && doubled) ++i;
      if (!Utility::FontUtility::FontHasCharacter(font, c)) {
        std::string character;
        Utility::Utf8Text::Append(character, c);
        VLOG_WARNING_FORMAT("Unsupported character '{0}' ({1}) in text \"{2}\"", character, static_cast<int>(c), text);
        return false;
      }
    }
  }
  return true;
}

bool LocalizationService::FontSupportsLanguage(const std::shared_ptr<engine::Font>& font, const LanguagePtr& language) {
  if (!language) throw std::invalid_argument("Language cannot be null (Parameter 'language')");
  if (!font) throw std::invalid_argument("Font to validate cannot be null (Parameter 'font')");
  const std::string& name = language->Name();
  // Exclusions from the configuration come before the cache and are read on each call, so an
  // excluded pair is not scanned.
  if (const FontConfiguration* configuration = controller_.Node().FindFontConfiguration(font->name())) {
    if (ContainsName(configuration->unsupportedLanguages, name)) return false;
  }
  // Drops the results of fonts that no longer exist, so the map does not grow with each font ever
  // loaded.
  std::erase_if(fontValidation_, [](const auto& entry) { return entry.first.expired(); });
  FontValidationData& data = fontValidation_[font];
  // The two lists together hold three states: not checked, checked and supported, checked and not
  // supported. Recording the name as checked keeps a failed scan, and its warnings, from being
  // repeated.
  if (!ContainsName(data.checkedLanguages, name)) {
    data.checkedLanguages.push_back(name);
    if (ScanFont(font, *language)) data.supportedLanguage.push_back(name);
  }
  return ContainsName(data.supportedLanguage, name);
}

// Throws when GetLanguage does not find a supported language of that name, since it then passes
// null on.
bool LocalizationService::ValidateFont(const std::shared_ptr<engine::Font>& font, std::string_view languageName) {
  return FontSupportsLanguage(font, GetLanguage(languageName));
}

std::shared_ptr<engine::Font> LocalizationService::ValidateFontForCurrentLanguage(
    const std::shared_ptr<engine::Font>& font) {
  // Nothing to check against before a language is active; the font stays.
  if (!activeLanguage_) return font;
  // The default font is returned as it is, without being checked against the language. A null font
  // throws here, though it is handed back unchanged while no language is active.
  return FontSupportsLanguage(font, activeLanguage_) ? font : Utility::FontUtility::DefaultFont();
}

// The pointer is not owned, so an observer has to unregister before it is destroyed. Registering
// twice keeps one entry but calls OnRegisteredToLanguageChanges again.
void LocalizationService::RegisterILanguageChangeObserver(ILanguageChangeObserver* observer) {
  if (observer == nullptr) return;
  {
    const std::lock_guard lock(observersLock_);
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) observers_.push_back(observer);
    // An observer that leaves and comes back during a notification must not stay on the skip list,
    // or the rest of that walk would pass it over.
    std::erase(removedDuringWalk_, observer);
  }
  observer->OnRegisteredToLanguageChanges();
}

void LocalizationService::UnregisterILanguageChangeObserver(ILanguageChangeObserver* observer) {
  if (observer == nullptr) return;
  {
    const std::lock_guard lock(observersLock_);
    std::erase(observers_, observer);
    // A running walk uses its own copy of the list, so erasing from observers_ is not enough to
    // keep it from calling this observer.
    if (walking_ > 0) removedDuringWalk_.push_back(observer);
  }
  observer->OnUnregisteredFromLanguageChanges();
}

// Walks a copy, so callbacks may change observers_; an observer added meanwhile is first called at
// the next change. The lock is held throughout, so other threads wait to register, and a callback
// that registers or unregisters locks it again on the same thread, which calls for a recursive
// mutex.
void LocalizationService::NotifyObservers(const LanguagePtr& language) {
  const std::lock_guard lock(observersLock_);
  const std::vector<ILanguageChangeObserver*> observers = observers_;
  // Counts nested walks, since a callback may change the language again. The skip list is cleared
  // when the outermost walk ends, because an outer copy may still hold removed pointers; the
  // destructor does this after an exception too.
  struct Walk {
    LocalizationService& service;
    explicit Walk(LocalizationService& owner) : service(owner) { ++service.walking_; }
    ~Walk() {
      if (--service.walking_ == 0) service.removedDuringWalk_.clear();
    }
  } walk(*this);
  for (ILanguageChangeObserver* observer : observers) {
    // The pointer is compared before it is used, as an observer removed during the walk may
    // already be destroyed.
    if (std::find(removedDuringWalk_.begin(), removedDuringWalk_.end(), observer) != removedDuringWalk_.end()) continue;
    observer->OnLanguageChanged(language);
  }
}

}  // namespace Velmora::Localization
