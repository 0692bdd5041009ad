/*
 * Folds the letters A to Z to lower case, for comparing language names and for building table
 * keys; other bytes, including those of UTF-8 letters, stay as they are.
 */
#include "framework/localization/language_name.h"

#include <algorithm>

namespace Velmora::Localization {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool LanguageNamesEqual(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

std::string LowerCaseLanguageName(std::string_view name) {
  std::string lowered(name);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(), Lower);
  return lowered;
}

}  // namespace Velmora::Localization
