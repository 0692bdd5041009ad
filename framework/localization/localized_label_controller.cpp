/*
 * Turns a string key or literal text, plus parameters, into what a label shows. Setters record
 * their input and call Changed, which marks the label dirty and runs UpdateIfDirty. That pass
 * composes the text, applies the case format, picks a font, measures words, fits or wraps the
 * lines, puts right-to-left text in display order and hands the result to the label. Until
 * Initialize supplies a label, setters just store their values. Width, Height and Wrap rely on
 * measurement fields filled by UpdateIfDirty, so they mean nothing before a pass has set them.
 */
#include "framework/localization/localized_label_controller.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <regex>
#include <stdexcept>

#include "framework/core/composite_format.h"
#include "framework/core/config_store.h"
#include "framework/core/core.h"
#include "framework/core/font_utility.h"
#include "framework/core/log.h"
#include "framework/core/utf8_text.h"
#include "framework/localization/bidi_engine.h"
#include "framework/localization/i_localization_service.h"
#include "framework/localization/localization_config_node.h"

namespace Velmora::Localization::Internal {
namespace {

using Utility::Utf8Text;

// Wrapping works in steps of this many units of line length.
constexpr float kWrapStep = 6.0f;

// Matches plain tags such as <b> and </b>, and tags whose value is digits or a # word, such as
// <size=12>. A tag like <color=red> does not match, so it is measured as ordinary text.
const std::regex& RichTextTagPattern() {
  static const std::regex pattern(R"((<\/?\w+>)|(<\w+=(\"?#\w+\"?|\d+)>))");
  return pattern;
}

// Direction marks, joiners and ligature fillers take no room and have no glyph.
bool IsInvisible(char32_t c) {
  return (c >= 0x200B && c <= 0x200F) || c == 0xFEFF || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// A failed start counts as ready too, so labels still get their text when the framework could not
// start fully.
bool FrameworkReady() {
  const auto state = Core::Registry().state();
  return state == Initialization::ServiceRegistry::State::Initialized ||
         state == Initialization::ServiceRegistry::State::Failed;
}

ILocalizationService* Service() { return Core::GetService<ILocalizationService>(); }

// For a framework started without the localisation service: the display order still has
// to be right, only the optional composition data is missing.
BidiEngine& StandaloneBidi() {
  static BidiEngine engine;
  return engine;
}

// Looks at the first code point alone: text that opens with a left-to-right character comes back
// unmarked even if right-to-left characters follow. The empty check must come first, because Next
// needs a character to read.
std::string WithRightToLeftMark(std::string_view text) {
  std::size_t position = 0;
  if (text.empty() || !Utility::TextUtility::IsRightToLeftCodePoint(Utf8Text::Next(text, position))) {
    return std::string(text);
  }
  std::string marked;
  Utf8Text::Append(marked, LocalizedLabelController::kRightToLeftMark);
  marked += text;
  return marked;
}

std::vector<std::string> Texts(std::initializer_list<std::string_view> values) {
  return std::vector<std::string>(values.begin(), values.end());
}

}  // namespace

LocalizedLabelController::~LocalizedLabelController() { Deinitialize(); }

// Holds a plain pointer, so the label must stay alive until Deinitialize. The font found here is
// remembered as the preferred one, to which ChooseFont can return after a replacement.
void LocalizedLabelController::Initialize(ILocalizedLabel& label) {
  label_ = &label;
  initialFont_ = label.Font();
  Changed();
}

void LocalizedLabelController::Deinitialize() {
  if (registeredInLocalizationService_) {
    if (ILocalizationService* service = Service()) service->UnregisterILanguageChangeObserver(this);
    registeredInLocalizationService_ = false;
  }
  label_ = nullptr;
}

// Lays the label out at once, so several setter calls in a row each cost a full pass when the
// label is active.
void LocalizedLabelController::Changed() {
  MarkDirty();
  UpdateIfDirty();
}

// Overwrites by position and never shrinks the list: merging {x} into {a, b, c} leaves {x, b, c}.
// Values from an earlier text therefore stay in place when a new text is set with fewer
// parameters.
void LocalizedLabelController::MergeParameters(const std::vector<std::string>& parameters) {
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (i < parameters_.size()) {
      parameters_[i] = parameters[i];
    } else {
      parameters_.push_back(parameters[i]);
    }
  }
}

// Catches null before the conversion to string_view, which would be undefined behaviour for a null
// pointer.
void LocalizedLabelController::SetText(const char* key) {
  if (key == nullptr) {
    VLOG_WARNING("Setting null reference as a key. Make sure this was intended!");
    key = "";
  }
  SetText(std::string_view(key));
}

void LocalizedLabelController::SetText(std::string_view key) { SetText(key, std::vector<std::string>{}); }

void LocalizedLabelController::SetText(std::string_view key, const std::vector<std::string>& parameters) {
  useNonLocalizedTextInput_ = false;
  localizedStringKey_ = std::string(key);
  MergeParameters(parameters);
  Changed();
}

void LocalizedLabelController::SetText(std::string_view key, std::string_view p0) { SetText(key, Texts({p0})); }

void LocalizedLabelController::SetText(std::string_view key, std::string_view p0, std::string_view p1) {
  SetText(key, Texts({p0, p1}));
}

void LocalizedLabelController::SetText(std::string_view key, std::string_view p0, std::string_view p1,
                                       std::string_view p2) {
  SetText(key, Texts({p0, p1, p2}));
}

void LocalizedLabelController::SetNonLocalizedText(const char* text) {
  if (text == nullptr) {
    VLOG_WARNING("Setting null reference as a text. Make sure this was intended!");
    text = "";
  }
  SetNonLocalizedText(std::string_view(text));
}

void LocalizedLabelController::SetNonLocalizedText(std::string_view text) {
  SetNonLocalizedText(text, std::vector<std::string>{});
}

// The stored key is left alone; the flag alone decides which source ComposeText reads.
void LocalizedLabelController::SetNonLocalizedText(std::string_view text, const std::vector<std::string>& parameters) {
  useNonLocalizedTextInput_ = true;
  nonLocalizedText_ = std::string(text);
  MergeParameters(parameters);
  Changed();
}

void LocalizedLabelController::SetNonLocalizedText(std::string_view text, std::string_view p0) {
  SetNonLocalizedText(text, Texts({p0}));
}

void LocalizedLabelController::SetNonLocalizedText(std::string_view text, std::string_view p0, std::string_view p1) {
  SetNonLocalizedText(text, Texts({p0, p1}));
}

void LocalizedLabelController::SetNonLocalizedText(std::string_view text, std::string_view p0, std::string_view p1,
                                                   std::string_view p2) {
  SetNonLocalizedText(text, Texts({p0, p1, p2}));
}

void LocalizedLabelController::SetParameters(const std::vector<std::string>& parameters) {
  MergeParameters(parameters);
  Changed();
}

void LocalizedLabelController::SetParameters(std::string_view p0) { SetParameters(Texts({p0})); }

void LocalizedLabelController::SetParameters(std::string_view p0, std::string_view p1) {
  SetParameters(Texts({p0, p1}));
}

void LocalizedLabelController::SetParameters(std::string_view p0, std::string_view p1, std::string_view p2) {
  SetParameters(Texts({p0, p1, p2}));
}

void LocalizedLabelController::SetParameterValue(int index, std::string_view text) {
  if (index < 0) throw std::invalid_argument("Index has to be greater than 0");
  const auto position = static_cast<std::size_t>(index);
  // Grows the list when needed, filling any gap with empty strings: index 2 on an empty list gives
  // two empty entries before the new value.
  if (position >= parameters_.size()) parameters_.resize(position + 1);
  parameters_[position] = std::string(text);
  Changed();
}

void LocalizedLabelController::SetWrapMode(WrapMode mode) {
  wrapMode_ = mode;
  Changed();
}

// Zero or a negative number means no limit on wrapped lines.
void LocalizedLabelController::SetMaxWrapLines(int lines) {
  maxWrapLines_ = lines;
  Changed();
}

void LocalizedLabelController::SetCaseFormat(Utility::TextCaseFormat format) {
  caseFormat_ = format;
  Changed();
}

void LocalizedLabelController::SetUseLanguageFontForNonLocalized(bool value) {
  useLanguageFontForNonLocalized_ = value;
  Changed();
}

void LocalizedLabelController::SetInitialFont(std::shared_ptr<engine::Font> font) {
  initialFont_ = std::move(font);
  Changed();
}

// The argument can be ignored because the update asks the service for its active language again.
void LocalizedLabelController::OnLanguageChanged(const std::shared_ptr<const ILanguage>& /*language*/) { Changed(); }

// Without parameters the text is returned unformatted, so braces in it stay as they are. A format
// error falls back to the unformatted text, and without a service the key itself is shown.
std::string LocalizedLabelController::ComposeText(const ILocalizationService* service) const {
  const std::vector<FormatArgument> arguments(parameters_.begin(), parameters_.end());
  if (useNonLocalizedTextInput_) {
    if (parameters_.empty()) return nonLocalizedText_;
    try {
      return FormatArguments(nonLocalizedText_, std::span<const FormatArgument>(arguments));
    } catch (const FormatError& error) {
      VLOG_ERROR_FORMAT("Incorrect parameters count ({0}) in label using translated string key \"{1}\". "
                        "FormatException message: {2}",
                        static_cast<int>(parameters_.size()), localizedStringKey_, error.what());
      return nonLocalizedText_;
    }
  }
  if (service == nullptr) return localizedStringKey_;
  if (parameters_.empty()) return service->GetString(localizedStringKey_);
  try {
    return service->GetStringFormat(localizedStringKey_, parameters_);
  } catch (const FormatError& error) {
    VLOG_ERROR_FORMAT("Incorrect parameters count ({0}) in label using translated string key \"{1}\". "
                      "FormatException message: {2}",
                      static_cast<int>(parameters_.size()), localizedStringKey_, error.what());
    return service->GetString(localizedStringKey_);
  }
}

std::string LocalizedLabelController::ToDisplayOrder(ILocalizationService* service, std::string_view text) const {
  if (service != nullptr) return service->ApplyBiDi(text);
  return StandaloneBidi().LogicalToVisual(WithRightToLeftMark(text));
}

// Literal text keeps the initial font if ValidateText accepts it for these characters, unless the
// label opts into the language font. Localised text is judged by language instead and falls back
// to the default font. Empty text leaves the current font untouched.
void LocalizedLabelController::ChooseFont(ILocalizationService* service, const std::string& displayText) {
  if (displayText.empty()) return;
  const LanguagePtr language = service != nullptr ? service->ActiveLanguage() : nullptr;
  std::shared_ptr<engine::Font> chosen;
  if ((useNonLocalizedTextInput_ && !useLanguageFontForNonLocalized_) || !language) {
    chosen = Utility::FontUtility::ValidateText(initialFont_, displayText);
  } else {
    chosen = service->FontSupportsLanguage(initialFont_, language) ? initialFont_ : Utility::FontUtility::DefaultFont();
  }
  // Compares with the font on the label, not the initial one, so a language change can also bring
  // the initial font back.
  if (chosen && chosen != label_->Font()) {
    label_->SetFont(chosen);
    usingReplacementFont_ = chosen != initialFont_;
  }
}

// Fonts without a configuration entry get an offset of 1, added to the font's own line height.
float LocalizedLabelController::RealLineHeight(const engine::Font& font) const {
  float offset = 1.0f;
  if (const auto node = Config::ConfigStore::Get<LocalizationConfigNode>()) {
    if (const FontConfiguration* configuration = node->FindFontConfiguration(font.name())) {
      offset = configuration->lineHeightOffset;
    }
  }
  return font.lineHeight() + offset;
}

// Whitespace words are skipped and one space is counted between neighbouring words on a line. With
// a space of 5, words of 30 and 20 make a line of 55 before the pixel scale.
float LocalizedLabelController::Width(const LabelParagraph& paragraph) const {
  float widest = 0.0f;
  float line = 0.0f;
  bool lineStart = true;
  for (const LabelWord& word : paragraph.words) {
    if (word.isNewLine) {
      line = 0.0f;
      lineStart = true;
      continue;
    }
    if (!word.isNonWhitespace) continue;
    line += (lineStart ? 0.0f : spaceWidth_) + word.advance;
    lineStart = false;
    widest = std::max(widest, line);
  }
  return label_->FontPixelScale() * widest;
}

float LocalizedLabelController::Height(const LabelParagraph& paragraph) const {
  // Every engine font is dynamic: sizes scale from the font's own (import) size.
  const float ownSize = measureFont_ ? static_cast<float>(measureFont_->fontSize()) : 1.0f;
  // With a line height of 24 at own size 20, a label size of 40 and three lines, this gives 24 /
  // 20 * 40 * 3 = 144, at a pixel scale and line spacing of 1.
  return label_->FontPixelScale() * (lineHeight_ / ownSize) * static_cast<float>(label_->FontSize()) *
         static_cast<float>(paragraph.lines) * label_->LineSpacing();
}

float LocalizedLabelController::FitScale(const LabelParagraph& paragraph) const {
  if (paragraph.lines == 0) return 0.0f;
  return std::min({label_->MaximumHeight() / Height(paragraph), label_->MaximumWidth() / Width(paragraph), 1.0f});
}

// Trades more lines for a larger scale by trying ever narrower line lengths and keeping the best
// result. The returned reference points to paragraph_ or bestWrap_, so it holds only until the
// next layout.
const LabelParagraph& LocalizedLabelController::Wrap(float fitScale, float& scale) {
  scale = fitScale;
  if (wrapMode_ != WrapMode::Allowed) return paragraph_;
  if (fitScale >= 1.0f) {
    scale = 1.0f;
    return paragraph_;
  }
  const LabelParagraph* best = &paragraph_;
  float target = paragraph_.longestLineLength - kWrapStep;
  int worseTries = 0;
  // Allows for scale dips between good break points. A longest word of 40 gives 40 / 6 + 1 = 7
  // worse tries, and the eighth since the last improvement ends the search.
  const int allowedWorseTries = static_cast<int>(paragraph_.longestWordLength) / static_cast<int>(kWrapStep) + 1;
  // Stops near the longest word, since a line narrower than that word could not hold it.
  while (paragraph_.longestWordLength + kWrapStep < target) {
    LabelParagraphBuilder::Rewrap(paragraph_, target, spaceWidth_, scratchWrap_);
    if (maxWrapLines_ > 0 && scratchWrap_.lines > maxWrapLines_) break;
    // Must be read before the swap below, after which scratchWrap_ holds the previous best.
    const float formedLength = scratchWrap_.longestLineLength;
    const float tried = FitScale(scratchWrap_);
    if (tried < scale) {
      ++worseTries;
      if (worseTries > allowedWorseTries) break;
    } else if (tried - scale >= FLT_TRUE_MIN) {
      // Only a larger scale is better; the swap keeps both buffers' capacity.
      std::swap(bestWrap_, scratchWrap_);
      best = &bestWrap_;
      scale = tried;
      worseTries = 0;
      if (tried >= 1.0f) {
        scale = 1.0f;
        break;
      }
    }
    // Continues from the length actually reached, skipping targets that would break the same way:
    // target 94 with a formed length of 71 goes straight to 65. Taking the minimum keeps the
    // target falling, so the loop ends.
    target = std::min(formedLength, target) - kWrapStep;
  }
  return *best;
}

void LocalizedLabelController::UpdateIfDirty() {
  if (!isDirty_) return;
  // Returning here leaves the label dirty, so a later call can finish the work once it is active
  // and has a font.
  if (label_ == nullptr || !label_->IsActive() || !initialFont_) return;
  ILocalizationService* service = Service();
  if (service != nullptr && !registeredInLocalizationService_) service->RegisterILanguageChangeObserver(this);
  if (!FrameworkReady()) return;

  const LanguagePtr language = service != nullptr ? service->ActiveLanguage() : nullptr;
  const Utility::Culture culture = language ? language->CultureInfo() : Utility::Culture::CurrentCulture();
  const std::string text = Utility::TextUtility::ToCase(ComposeText(service), caseFormat_, culture);
  const bool rightToLeft = Utility::TextUtility::IsAnyCharacterRightToLeft(text);
  // This reordered copy serves the font choice and glyph request only. Line breaking works on the
  // logical text, because breaking reordered text would put the end of a right-to-left sentence on
  // the first line.
  const std::string displayText = rightToLeft ? ToDisplayOrder(service, text) : text;
  ChooseFont(service, displayText);

  // Read back after ChooseFont, which may just have replaced the font.
  measureFont_ = label_->Font();
  if (!measureFont_) return;
  measureSize_ = std::max(1, label_->FontSize());
  measureStyle_ = label_->FontStyle();
  measureFont_->RequestCharactersInTexture(std::string_view(displayText), measureSize_, measureStyle_);
  engine::CharacterInfo info;
  // A font without a space glyph measures spaces as zero wide.
  spaceWidth_ = measureFont_->GetCharacterInfo(U' ', info, measureSize_, measureStyle_) ? info.advance : 0.0f;
  lineHeight_ = RealLineHeight(*measureFont_);

  const bool richText = label_->SupportRichText();
  // Measures a word as it will be drawn: tags removed when rich text is on, then display order, as
  // reordering may change the glyphs. Characters the font does not report add no width.
  const auto measure = [&](LabelWord& word) {
    std::string measured = richText ? std::regex_replace(word.rawLogicalString, RichTextTagPattern(), "")
                                    : word.rawLogicalString;
    if (Utility::TextUtility::IsAnyCharacterRightToLeft(measured)) measured = ToDisplayOrder(service, measured);
    engine::CharacterInfo glyph;
    // Next moves the position forward, so the continue below cannot stall the loop.
    for (std::size_t position = 0; position < measured.size();) {
      const char32_t c = Utf8Text::Next(measured, position);
      if (IsInvisible(c) || !measureFont_->GetCharacterInfo(c, glyph, measureSize_, measureStyle_)) continue;
      word.advance += glyph.advance;
      word.maxHeight = std::max(word.maxHeight, static_cast<float>(glyph.glyphHeight()));
    }
  };
  LabelParagraphBuilder::Build(text, spaceWidth_, measure, paragraph_);

  float scale = 1.0f;
  const LabelParagraph* chosen = &paragraph_;
  // Labels that do not resize keep scale 1 and their own line breaks, even when the text
  // overflows.
  if (label_->Resize() && !text.empty()) {
    const float fit = FitScale(paragraph_);
    if (fit < 1.0f) chosen = &Wrap(fit, scale);
  }
  // Both sizes are taken before the scale is applied, so they describe the chosen line breaks at
  // full size.
  preferredWidth_ = Width(*chosen);
  preferredHeight_ = Height(*chosen);

  std::string shown = LabelParagraphBuilder::Rebuild(*chosen);
  // Reordering comes last, once the line breaks are fixed in the rebuilt text.
  if (rightToLeft) shown = ToDisplayOrder(service, shown);
  label_->ApplyScale(scale);
  label_->SetText(shown);
  label_->Updated();
  // Cleared only after a complete pass, so an early return above leaves the work pending.
  isDirty_ = false;
}

}  // namespace Velmora::Localization::Internal
