#pragma once
// The logic behind a localised label: which text (a translation by key, or plain text, with
// format parameters), in which letter case, in display order, in which font, and at which
// size and line breaks it fits the label. The label (ILocalizedLabel) measures and shows.
//
// The controller re-renders when something changed (it is "dirty"): the text, the
// parameters, a setting, the font, the label's size or the active language. Rendering waits
// while the label is inactive, has no font, or the framework has not finished starting; the
// controller stays dirty and renders at the next UpdateIfDirty. Main thread only.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/text_utility.h"
#include "framework/localization/i_language_change_observer.h"
#include "framework/localization/i_localized_label.h"
#include "framework/localization/label_paragraph.h"
#include "framework/localization/wrap_mode.h"

namespace Velmora::Localization {
class ILocalizationService;
}

namespace Velmora::Localization::Internal {

class LocalizedLabelController final : public ILanguageChangeObserver {
 public:
  static constexpr char32_t kRightToLeftMark = 0x200F;

  LocalizedLabelController() = default;
  ~LocalizedLabelController() override;
  LocalizedLabelController(const LocalizedLabelController&) = delete;
  LocalizedLabelController& operator=(const LocalizedLabelController&) = delete;

  // Takes the label's current font as the initial font and renders.
  void Initialize(ILocalizedLabel& label);
  // Unregisters from the localisation service and lets go of the label.
  void Deinitialize();

  // Translated mode with this key. A null key logs a warning and stores an empty key.
  void SetText(const char* key);
  void SetText(std::string_view key);
  void SetText(std::string_view key, const std::vector<std::string>& parameters);
  void SetText(std::string_view key, std::string_view p0);
  void SetText(std::string_view key, std::string_view p0, std::string_view p1);
  void SetText(std::string_view key, std::string_view p0, std::string_view p1, std::string_view p2);
  // Plain mode with this text. A null text logs a warning and stores an empty text.
  void SetNonLocalizedText(const char* text);
  void SetNonLocalizedText(std::string_view text);
  void SetNonLocalizedText(std::string_view text, const std::vector<std::string>& parameters);
  void SetNonLocalizedText(std::string_view text, std::string_view p0);
  void SetNonLocalizedText(std::string_view text, std::string_view p0, std::string_view p1);
  void SetNonLocalizedText(std::string_view text, std::string_view p0, std::string_view p1, std::string_view p2);
  // Overwrite the parameters from position 0 on and append past the end; later ones stay.
  void SetParameters(const std::vector<std::string>& parameters);
  void SetParameters(std::string_view p0);
  void SetParameters(std::string_view p0, std::string_view p1);
  void SetParameters(std::string_view p0, std::string_view p1, std::string_view p2);
  // Throws std::invalid_argument for a negative index; pads with empty texts up to the index.
  void SetParameterValue(int index, std::string_view text);

  void MarkDirty() { isDirty_ = true; }
  bool IsDirty() const { return isDirty_; }
  void UpdateIfDirty();

  WrapMode wrapMode() const { return wrapMode_; }
  void SetWrapMode(WrapMode mode);
  int maxWrapLines() const { return maxWrapLines_; }
  void SetMaxWrapLines(int lines);
  Utility::TextCaseFormat caseFormat() const { return caseFormat_; }
  void SetCaseFormat(Utility::TextCaseFormat format);
  bool UseLanguageFontForNonLocalized() const { return useLanguageFontForNonLocalized_; }
  void SetUseLanguageFontForNonLocalized(bool value);
  // Kept with the label's data; the display order follows the text itself, so ApplyBiDi()
  // reports false whatever is stored.
  bool alwaysApplyBiDi() const { return alwaysApplyBiDi_; }
  void SetAlwaysApplyBiDi(bool value) { alwaysApplyBiDi_ = value; }
  bool ApplyBiDi() const { return false; }

  bool useNonLocalizedTextInput() const { return useNonLocalizedTextInput_; }
  const std::string& nonLocalizedText() const { return nonLocalizedText_; }
  const std::string& localizedStringKey() const { return localizedStringKey_; }
  const std::string& localeKey() const { return localizedStringKey_; }
  const std::vector<std::string>& parameters() const { return parameters_; }

  const std::shared_ptr<engine::Font>& InitialFont() const { return initialFont_; }
  void SetInitialFont(std::shared_ptr<engine::Font> font);
  bool UsingReplacementFont() const { return usingReplacementFont_; }
  bool RegisteredInLocalizationService() const { return registeredInLocalizationService_; }
  // The fitted text's size at the label's default font size.
  float PreferredWidth() const { return preferredWidth_; }
  float PreferredHeight() const { return preferredHeight_; }

  void OnRegisteredToLanguageChanges() override { registeredInLocalizationService_ = true; }
  void OnUnregisteredFromLanguageChanges() override { registeredInLocalizationService_ = false; }
  void OnLanguageChanged(const std::shared_ptr<const ILanguage>& language) override;

 private:
  void Changed();
  void MergeParameters(const std::vector<std::string>& parameters);
  std::string ComposeText(const ILocalizationService* service) const;
  std::string ToDisplayOrder(ILocalizationService* service, std::string_view text) const;
  void ChooseFont(ILocalizationService* service, const std::string& displayText);
  float RealLineHeight(const engine::Font& font) const;
  float Width(const LabelParagraph& paragraph) const;
  float Height(const LabelParagraph& paragraph) const;
  float FitScale(const LabelParagraph& paragraph) const;
  // The scale the text gets and the paragraph to show, re-wrapped when that allows more.
  const LabelParagraph& Wrap(float fitScale, float& scale);

  ILocalizedLabel* label_ = nullptr;
  std::shared_ptr<engine::Font> initialFont_;

  WrapMode wrapMode_ = WrapMode::NotAllowed;
  bool useNonLocalizedTextInput_ = false;
  std::string nonLocalizedText_;
  bool useLanguageFontForNonLocalized_ = false;
  std::string localizedStringKey_;
  std::vector<std::string> parameters_;
  int maxWrapLines_ = 0;
  Utility::TextCaseFormat caseFormat_ = Utility::TextCaseFormat::Raw;
  bool alwaysApplyBiDi_ = false;

  bool usingReplacementFont_ = false;
  bool registeredInLocalizationService_ = false;
  float preferredWidth_ = 0.0f;
  float preferredHeight_ = 0.0f;
  bool isDirty_ = true;

  // The render's measurements, valid during UpdateIfDirty.
  std::shared_ptr<engine::Font> measureFont_;
  int measureSize_ = 0;
  engine::FontStyle measureStyle_ = engine::FontStyle::Normal;
  float spaceWidth_ = 0.0f;
  float lineHeight_ = 0.0f;
  LabelParagraph paragraph_;
  // The best re-wrap so far and the one being tried; swapped, never reallocated per try.
  LabelParagraph bestWrap_;
  LabelParagraph scratchWrap_;
};

}  // namespace Velmora::Localization::Internal
