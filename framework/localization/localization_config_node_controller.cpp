/*
 * Turns a configuration node into the lists and tables the localisation service searches. Load
 * replaces everything from an earlier call: it copies the languages into shared objects, then
 * LoadTranslations sorts the JSON tree into one table per lower-case language name. Malformed
 * parts are logged and skipped, so the rest of the tree still loads. TextsOf folds its argument
 * the same way, which is what makes the lookup match.
 */
#include "framework/localization/localization_config_node_controller.h"

#include "framework/core/log.h"
#include "framework/core/utf8_text.h"
#include "framework/localization/language_name.h"

namespace Velmora::Localization {

void LocalizationConfigNodeController::Load(std::shared_ptr<const LocalizationConfigNode> node) {
  // A null node is replaced by a default one, whose only language is English.
  node_ = node ? std::move(node) : std::make_shared<LocalizationConfigNode>();
  languages_.clear();
  languagesCache_.clear();
  for (const Language& language : node_->languages) {
    auto shared = std::make_shared<Language>(language);
    // Both lists hold the same object, so a handle can be checked by its address. The push must
    // come before the move below, which empties `shared`.
    if (shared->isSupported) languagesCache_.push_back(shared);
    languages_.push_back(std::move(shared));
  }
  translations_.clear();
  // Tells whether the node has a tree at all; it is also true for a tree that LoadTranslations
  // rejects.
  hasTree_ = !node_->languageTranslationsCollection.is_null();
  if (hasTree_) LoadTranslations(node_->languageTranslationsCollection);
}

void LocalizationConfigNodeController::LoadTranslations(const nlohmann::json& tree) {
  if (!tree.is_object()) {
    VLOG_ERROR_FORMAT("[Localization] \"languageTranslationsCollection\" of the \"localization\" node is a {0}, not an "
                      "object of languages; nothing is translated. Write it as {{ \"english\": {{ \"KEY\": \"text\" }} }}.",
                      tree.type_name());
    return;
  }
  for (const auto& [languageKey, texts] : tree.items()) {
    if (!texts.is_object()) {
      VLOG_ERROR_FORMAT("[Localization] The translations of \"{0}\" are a {1}, not an object of key -> text; the "
                        "language has no texts. Write them as {{ \"KEY\": \"text\" }}.",
                        languageKey, texts.type_name());
      continue;
    }
    LanguageTexts& table = translations_[LowerCaseLanguageName(languageKey)];
    for (const auto& [key, value] : texts.items()) {
      if (!value.is_string()) {
        VLOG_ERROR_FORMAT("[Localization] The translation \"{0}\" of \"{1}\" is a {2}, not a text; the key counts as "
                          "missing. Write the translation as a JSON string.",
                          key, languageKey, value.type_name());
        continue;
      }
      const std::string& text = value.get_ref<const std::string&>();
      std::string stored = text;
      if (!Utility::Utf8Text::IsValid(text)) {
        VLOG_WARNING_FORMAT("[Localization] The translation \"{0}\" of \"{1}\" is not valid UTF-8; its malformed bytes "
                            "show as U+FFFD. Save the configuration as UTF-8.",
                            key, languageKey);
        stored = Utility::Utf8Text::Sanitize(text);
      }
      // Keys are unique within one JSON object, so a hit means two language names fold to the same
      // one, such as "English" and "english". The later text takes over the earlier one's place in
      // entries.
      if (const auto found = table.indexByKey.find(key); found != table.indexByKey.end()) {
        table.entries[found->second].second = std::move(stored);
      } else {
        // The index is taken before the entry is appended, so it is the new entry's position.
        table.indexByKey.emplace(key, table.entries.size());
        table.entries.emplace_back(key, std::move(stored));
      }
    }
  }
}

const LocalizationConfigNodeController::LanguageTexts* LocalizationConfigNodeController::TextsOf(
    std::string_view languageName) const {
  // The pointer stays valid until the next Load clears the tables.
  const auto found = translations_.find(LowerCaseLanguageName(languageName));
  return found != translations_.end() ? &found->second : nullptr;
}

}  // namespace Velmora::Localization
