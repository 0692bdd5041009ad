/*
 * Connects an engine text to the controller that decides what it shows. Refresh runs in LateUpdate
 * and again when the mesh is built: it looks for text written from outside and for a new rectangle
 * size, then lets the controller update if it is dirty. The controller answers through the
 * adapter, which writes font, size and text back to the label. Refresh does nothing until
 * InitializeLabel has succeeded, which needs a font.
 */
#include "framework/localization/label.h"

#include <charconv>
#include <cmath>

#include "engine/ui/rect_transform.h"
#include "framework/core/log.h"

namespace Velmora::UI {

Label::Label() {
  supportRichText = false;
  raycastTarget = false;
  defaultFontSize_ = fontSize;
}

engine::Vector2 Label::RectSize() const {
  const engine::RectTransform* rect = rectTransform();
  return rect != nullptr ? rect->rect().size() : engine::Vector2::zero;
}

void Label::OnEnable() {
  engine::Text::OnEnable();
  InitializeLabel();
}

void Label::InitializeLabel() {
  if (isInitialized_) return;
  // The flag stays false here, so the next OnEnable or SetLabelFont tries again.
  if (!font) {
    VLOG_ERROR_FORMAT("Font is missing on label \"{0}\"! Please set default font in the inspector.", name());
    return;
  }
  isInitialized_ = true;
  // Measured before the controller gets the adapter, which reports this size as the maximum.
  size_ = RectSize();
  if (fitToTransform) {
    horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    verticalOverflow = engine::VerticalWrapMode::Overflow;
    resizeTextForBestFit = false;
  }
  labelController.Initialize(adapter_);
}

void Label::SetDefaultFontSize(int newSize) {
  defaultFontSize_ = newSize;
  fontSize = newSize;
  labelController.MarkDirty();
  labelController.UpdateIfDirty();
}

void Label::SetLabelFont(std::shared_ptr<engine::Font> designFont) {
  // Assigned first, because InitializeLabel gives up on a label without a font.
  font = designFont;
  InitializeLabel();
  labelController.SetInitialFont(std::move(designFont));
}

void Label::Adapter::SetFont(std::shared_ptr<engine::Font> newFont) {
  if (newFont == label_.font) return;
  label_.font = std::move(newFont);
  label_.FontChanged.Invoke(label_);
}

void Label::Adapter::ApplyScale(float scale) {
  // Scales the design size, not the current one, so repeated calls do not add up. A design size of
  // 24 at scale 0.7 gives 16.8, floored to 16; the result is at least 1.
  label_.fontSize =
      std::max(1, static_cast<int>(std::floor(static_cast<float>(label_.defaultFontSize_) * scale)));
}

void Label::Refresh() {
  if (!isInitialized_) return;
  if (text != renderedText_) {
    // Written from outside: a plain text from now on. Remember it so that a render that has
    // to wait does not take it up again.
    renderedText_ = text;
    // Passed as a copy, since a view of the member would not survive the adapter assigning new
    // text.
    labelController.SetNonLocalizedText(std::string(text));
  }
  if (fitToTransform) {
    const engine::Vector2 current = RectSize();
    if (current.x != size_.x || current.y != size_.y) {
      size_ = current;
      labelController.MarkDirty();
    }
  }
  labelController.UpdateIfDirty();
}

void Label::LateUpdate() {
  engine::Text::LateUpdate();
  Refresh();
}

void Label::OnPopulateMesh(engine::UIMesh& mesh) {
  // Picks up changes made after LateUpdate, so that they are in this mesh.
  Refresh();
  engine::Text::OnPopulateMesh(mesh);
}

void Label::OnDestroy() {
  labelController.Deinitialize();
  engine::Text::OnDestroy();
}

float Label::preferredWidth() const {
  const float own = engine::Text::preferredWidth();
  return fitToTransform ? std::max(own, labelController.PreferredWidth()) : own;
}

float Label::preferredHeight() const {
  const float own = engine::Text::preferredHeight();
  return fitToTransform ? std::max(own, labelController.PreferredHeight()) : own;
}

int Label::ContentInt() const {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number: "12" gives 12, while "12a", "+12", an empty text or a value
  // too large for int gives 0.
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

float Label::ContentFloat() const {
  float value = 0.0f;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "1.5" gives 1.5; "1,5" stops at the comma and gives 0.
  return error == std::errc() && end == text.data() + text.size() ? value : 0.0f;
}

}  // namespace Velmora::UI
