/*
 * Parses a language tag into a culture and decides which culture is current. CurrentCulture
 * answers with the override that SetCurrentCulture stored, or else builds a culture from the
 * engine's system language and country. The mutex guards the override alone; the system locale is
 * read after the lock is released.
 */
#include "framework/core/text_utility_culture.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>

#include "engine/platform/application.h"

namespace Velmora::Utility {
namespace {

std::mutex g_overrideMutex;
std::optional<Culture> g_override;

}  // namespace

Culture::Culture(std::string_view name) {
  if (name.empty()) return;
  std::string tag(name);
  std::replace(tag.begin(), tag.end(), '_', '-');
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale parsed = icu::Locale::forLanguageTag(tag, status);
  // A tag that names no language, such as "und", parses without an error but is rejected by the
  // last test.
  if (U_FAILURE(status) || parsed.isBogus() || std::string_view(parsed.getLanguage()).empty()) {
    throw std::invalid_argument("Culture: \"" + std::string(name) +
                                "\" is not a language tag; use a form such as \"tr-TR\" or \"en\"");
  }
  std::string canonical = parsed.toLanguageTag<std::string>(status);
  if (U_FAILURE(status)) {
    throw std::invalid_argument("Culture: \"" + std::string(name) + "\" cannot be written as a language tag");
  }
  name_ = std::move(canonical);
  locale_ = std::move(parsed);
}

Culture Culture::CurrentCulture() {
  {
    std::lock_guard lock(g_overrideMutex);
    // Returns a copy made under the lock, so a later SetCurrentCulture does not affect the caller.
    if (g_override) return *g_override;
  }
  const std::string language = engine::Application::systemLocaleLanguage();
  if (language.empty()) return Culture();
  const std::string country = engine::Application::systemLocaleCountry();
  try {
    return Culture(country.empty() ? language : language + "-" + country);
  } catch (const std::invalid_argument&) {
    // A locale the environment spells in a way ICU does not know still has to case text.
    return Culture();
  }
}

void Culture::SetCurrentCulture(std::optional<Culture> culture) {
  std::lock_guard lock(g_overrideMutex);
  g_override = std::move(culture);
}

}  // namespace Velmora::Utility
