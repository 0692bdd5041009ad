/*
 * Works out a culture and a region from the device locale and keeps them in one process-wide state
 * behind a mutex. Initialize starts from the runtime's culture and the engine's country, and
 * replaces each of them where the device locale gives codes that ICU lists. CultureInfo and
 * RegionInfo hand out copies, each with its own fallback before Initialize has run or after Reset.
 */
#include "framework/privacy/system_locale_provider.h"

#include <cctype>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>

#include <unicode/uloc.h>

#include "engine/platform/application.h"
#include "engine/platform/device/system_services.h"

namespace Velmora::Metadata {
namespace {

struct State {
  std::mutex mutex;
  std::optional<Utility::Culture> culture;
  std::optional<Region> region;
};

State& TheState() {
  static State state;
  return state;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  // The cast matters: std::toupper is undefined for a negative char other than EOF.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool InList(const char* const* list, std::string_view code) {
  // ICU ends its code lists with a null pointer; a null list counts as empty.
  for (; list != nullptr && *list != nullptr; ++list) {
    if (code == *list) return true;
  }
  return false;
}

bool IsKnownCountry(std::string_view country) {
  // The comparison is exact and ICU lists countries in upper case, languages in lower case, hence
  // Upper here and Lower below.
  return !country.empty() && InList(uloc_getISOCountries(), Upper(country));
}

bool IsKnownLanguage(std::string_view language) {
  return !language.empty() && InList(uloc_getISOLanguages(), Lower(language));
}

std::optional<Utility::Culture> CultureNamed(const std::string& name) {
  try {
    // The constructor's exception becomes an empty result, so Initialize can try a shorter name or
    // keep what it has.
    return Utility::Culture(name);
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

}  // namespace

Region SystemLocaleProvider::CurrentRegion() {
  const std::string country = engine::Application::systemLocaleCountry();
  return IsKnownCountry(country) ? Region{Upper(country)} : Region{};
}

void SystemLocaleProvider::Initialize() {
  const std::optional<engine::DeviceLocale> locale = engine::SystemServices::GetDefaultLocale();
  Utility::Culture culture = Utility::Culture::CurrentCulture();
  Region region = CurrentRegion();
  if (locale) {
    // Region and culture are judged separately. "de" with "AT" gives region AT and culture
    // "de-AT"; "de" with no country keeps the engine's region and gives culture "de"; an unlisted
    // language with "AT" changes the region alone.
    if (IsKnownCountry(locale->country)) region = Region{Upper(locale->country)};
    std::optional<Utility::Culture> named;
    if (IsKnownLanguage(locale->language) && IsKnownCountry(locale->country)) {
      named = CultureNamed(Lower(locale->language) + "-" + Upper(locale->country));
    }
    // A language ICU does not know leaves the runtime's culture rather than failing the start.
    if (!named && IsKnownLanguage(locale->language)) named = CultureNamed(Lower(locale->language));
    if (named) culture = std::move(*named);
  }
  State& state = TheState();
  // Locked only now, so the locale queries above run without holding the mutex.
  std::lock_guard lock(state.mutex);
  state.culture = std::move(culture);
  state.region = std::move(region);
}

void SystemLocaleProvider::Reset() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  state.culture.reset();
  state.region.reset();
}

Utility::Culture SystemLocaleProvider::CultureInfo() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  // The fallback is the invariant culture, not the runtime's current one.
  return state.culture.value_or(Utility::Culture::InvariantCulture());
}

Region SystemLocaleProvider::RegionInfo() {
  {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    if (state.region) return *state.region;
  }
  // Reached with the mutex released; the answer is worked out afresh on each call and not stored.
  return CurrentRegion();
}

}  // namespace Velmora::Metadata
