#pragma once
// The localisation service's view of its configuration: the node, the configured languages
// (shared, so that handles to them stay valid whatever happens to the node), the supported
// ones in configuration order, and the translations read from the node's tree into one table
// per language. Faults in the tree are logged once here; lookups then simply miss.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/localization/language.h"
#include "framework/localization/localization_config_node.h"

namespace Velmora::Localization {

class LocalizationConfigNodeController {
 public:
  // The texts of one language, in the order the tree holds them.
  struct LanguageTexts {
    std::vector<std::pair<std::string, std::string>> entries;
    std::map<std::string, std::size_t, std::less<>> indexByKey;

    const std::string* Find(std::string_view key) const {
      const auto found = indexByKey.find(key);
      return found != indexByKey.end() ? &entries[found->second].second : nullptr;
    }
  };

  void Load(std::shared_ptr<const LocalizationConfigNode> node);

  // Never null after Load.
  const LocalizationConfigNode& Node() const { return *node_; }
  const std::vector<std::shared_ptr<Language>>& Languages() const { return languages_; }
  const std::vector<std::shared_ptr<Language>>& languagesCache() const { return languagesCache_; }
  bool HasTranslationTree() const { return hasTree_; }
  // Null when the tree has no member for the language.
  const LanguageTexts* TextsOf(std::string_view languageName) const;

 private:
  void LoadTranslations(const nlohmann::json& tree);

  std::shared_ptr<const LocalizationConfigNode> node_ = std::make_shared<LocalizationConfigNode>();
  std::vector<std::shared_ptr<Language>> languages_;
  std::vector<std::shared_ptr<Language>> languagesCache_;
  bool hasTree_ = false;
  // By language name in lower case.
  std::map<std::string, LanguageTexts, std::less<>> translations_;
};

}  // namespace Velmora::Localization
