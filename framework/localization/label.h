#pragma once
// A UI text that shows a translation by key, or a plain text, with parameters, in the active
// language: it follows language changes, falls back to the default font when its own font
// lacks the language's characters, applies its letter-case format, shows right-to-left text
// in display order and, with fitToTransform, shrinks (and where allowed re-wraps) the text
// until it fits its rectangle. The logic is its LocalizedLabelController's.
//
// Game code that writes `text` directly (a score, a countdown) is taken as setting a plain
// text: the label notices before it next lays out and renders that text its own way.
//
// The font size designed for the label is DefaultFontSize(); fontSize is what fitting made
// of it. Set the design font with SetLabelFont (assigning `font` changes only what draws).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/vector2.h"
#include "engine/ui/text.h"
#include "framework/localization/i_localized_label.h"
#include "framework/localization/localized_label_controller.h"

namespace Velmora::UI {

class Label : public engine::Text {
 public:
  Label();

  Localization::Internal::LocalizedLabelController labelController;
  bool fitToTransform = true;
  engine::Event<Label&> FontChanged;

  bool isInitialized() const { return isInitialized_; }
  // The rectangle's size when the label last measured it.
  engine::Vector2 size() const { return size_; }

  void SetText(std::string_view key) { labelController.SetText(key); }
  void SetText(const char* key) { labelController.SetText(key); }
  void SetText(std::string_view key, const std::vector<std::string>& parameters) {
    labelController.SetText(key, parameters);
  }
  void SetText(std::string_view key, std::string_view p0) { labelController.SetText(key, p0); }
  void SetText(std::string_view key, std::string_view p0, std::string_view p1) { labelController.SetText(key, p0, p1); }
  void SetText(std::string_view key, std::string_view p0, std::string_view p1, std::string_view p2) {
    labelController.SetText(key, p0, p1, p2);
  }
  void SetTextDirectly(std::string_view text) { labelController.SetNonLocalizedText(text); }
  void SetTextDirectly(const char* text) { labelController.SetNonLocalizedText(text); }
  void SetTextDirectly(std::string_view text, const std::vector<std::string>& parameters) {
    labelController.SetNonLocalizedText(text, parameters);
  }
  void SetTextDirectly(std::string_view text, std::string_view p0) { labelController.SetNonLocalizedText(text, p0); }
  void SetTextDirectly(std::string_view text, std::string_view p0, std::string_view p1) {
    labelController.SetNonLocalizedText(text, p0, p1);
  }
  void SetTextDirectly(std::string_view text, std::string_view p0, std::string_view p1, std::string_view p2) {
    labelController.SetNonLocalizedText(text, p0, p1, p2);
  }
  void SetParameter(int index, std::string_view text) { labelController.SetParameterValue(index, text); }
  void SetParameters(const std::vector<std::string>& parameters) { labelController.SetParameters(parameters); }

  int DefaultFontSize() const { return defaultFontSize_; }
  void SetDefaultFontSize(int size);
  // Sets the drawing font and the controller's initial font.
  void SetLabelFont(std::shared_ptr<engine::Font> designFont);

  Localization::WrapMode Wrapping() const { return labelController.wrapMode(); }
  void SetWrapping(Localization::WrapMode mode) { labelController.SetWrapMode(mode); }
  bool UseNonLocalizedTextInput() const { return labelController.useNonLocalizedTextInput(); }
  const std::string& LocalizedStringKey() const { return labelController.localizedStringKey(); }
  const std::string& LocaleKey() const { return labelController.localeKey(); }
  const std::vector<std::string>& Parameters() const { return labelController.parameters(); }
  Utility::TextCaseFormat CaseFormat() const { return labelController.caseFormat(); }
  void SetCaseFormat(Utility::TextCaseFormat format) { labelController.SetCaseFormat(format); }
  bool AlwaysApplyBiDi() const { return labelController.alwaysApplyBiDi(); }
  void SetAlwaysApplyBiDi(bool value) { labelController.SetAlwaysApplyBiDi(value); }

  // The label's content: the shown text, read as a number where asked (0 when it is not one;
  // floats with a '.' whatever the locale). Setting content sets a plain text.
  const std::string& ContentText() const { return text; }
  int ContentInt() const;
  float ContentFloat() const;
  void SetContent(std::string_view content) { labelController.SetNonLocalizedText(content); }

  // With fitToTransform, the larger of the fitted text's size and the engine text's own.
  float preferredWidth() const override;
  float preferredHeight() const override;

  // Catches a size change or a direct write to `text`, then renders when anything changed.
  // Runs every frame by itself; call it to see the result at once.
  void Refresh();

  // The label as its controller drives it. Kept apart from the label's own members (as an
  // explicit interface implementation would be), so that SetText here always means a key.
  Localization::ILocalizedLabel& AsLocalizedLabel() { return adapter_; }

 protected:
  void OnEnable() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void OnPopulateMesh(engine::UIMesh& mesh) override;

 private:
  class Adapter final : public Localization::ILocalizedLabel {
   public:
    explicit Adapter(Label& label) : label_(label) {}
    const engine::Object* Context() const override { return &label_; }
    std::shared_ptr<engine::Font> Font() const override { return label_.font; }
    void SetFont(std::shared_ptr<engine::Font> font) override;
    int FontSize() const override { return label_.defaultFontSize_; }
    engine::FontStyle FontStyle() const override { return label_.fontStyle; }
    float FontPixelScale() const override { return 1.0f; }
    float MaximumWidth() const override { return label_.size_.x; }
    float MaximumHeight() const override { return label_.size_.y; }
    float LineSpacing() const override { return label_.lineSpacing; }
    bool Resize() const override { return label_.fitToTransform; }
    bool IsActive() const override { return label_.isActiveAndEnabled(); }
    bool SupportRichText() const override { return label_.supportRichText; }
    void ApplyScale(float scale) override;
    void SetText(const std::string& shown) override { label_.text = shown; }
    void Updated() override { label_.renderedText_ = label_.text; }

   private:
    Label& label_;
  };

  void InitializeLabel();
  engine::Vector2 RectSize() const;

  bool isInitialized_ = false;
  int defaultFontSize_ = 14;
  engine::Vector2 size_;
  // What the controller last showed; anything else in `text` was written by someone else.
  std::string renderedText_;
  Adapter adapter_{*this};
};

}  // namespace Velmora::UI
