/*
 * Builds the popup's widgets in code and runs it until it is accepted or destroyed. Open creates
 * the canvas and component, Build lays out the widgets and pauses the game if asked, and SetTexts
 * fills in the words and enables the links. From then on Update watches the back key and counts
 * frames, while button clicks come in through Refs to the modal. Both ways out, Accept and
 * OnDestroy, go through ResumeGame, which undoes the pause at most once.
 */
#include "plugins/privacy/privacy_popup_modal.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/key_code.h"
#include "engine/platform/application.h"
#include "plugins/api/native_privacy_popup.h"
#include "engine/platform/native/native_receivers.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/overlay_canvas.h"
#include "engine/ui/rect_transform.h"

namespace plugins {
namespace {

using engine::Color;
using engine::Vector2;

// The layout is made for a 1080 × 1920 screen and shrinks to fit any other, so the whole
// panel stays visible in a landscape window too.
constexpr Vector2 kReference{1080.0f, 1920.0f};
// Sizes are in reference units: 920 of 1080 leaves 80 on each side of the panel, and the inner
// width of 820 leaves 50 on each side within it. From the top, the rows in Build take 60 to 170,
// 190 to 440, 470 to 580, 595 to 685 and 700 to 850, so a change to one height must be checked
// against the row below.
constexpr float kPanelWidth = 920.0f;
constexpr float kPanelHeight = 900.0f;
constexpr float kInnerWidth = 820.0f;

const Color kShade(0.02f, 0.03f, 0.06f, 0.72f);
const Color kPanel(1.0f, 1.0f, 1.0f, 1.0f);
const Color kInk(0.12f, 0.13f, 0.18f, 1.0f);
const Color kBody(0.30f, 0.32f, 0.38f, 1.0f);
const Color kLinkBackground(0.90f, 0.93f, 1.0f, 1.0f);
const Color kAccent(0.16f, 0.38f, 0.86f, 1.0f);
const Color kWarning(0.80f, 0.20f, 0.18f, 1.0f);

// 64 × 64 pixels, a corner radius of 20 and 24-pixel nine-slice borders, so one small
// texture rounds every box of the popup at any size.
const std::shared_ptr<engine::Sprite>& RoundedBox() {
  // Drawn pixel by pixel on the first call, then shared by every box of every popup.
  static const std::shared_ptr<engine::Sprite> sprite = [] {
    constexpr int kSide = 64;
    constexpr float kRadius = 20.0f;
    auto texture = std::make_shared<engine::Texture2D>(kSide, kSide, "PrivacyPopup/RoundedBox");
    texture->wrapMode = engine::TextureWrapMode::Clamp;
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        // Distance outside the rounded square, in pixels; one pixel of edge is blended.
        const float dx = std::max(std::fabs(x + 0.5f - kSide / 2.0f) - (kSide / 2.0f - kRadius), 0.0f);
        const float dy = std::max(std::fabs(y + 0.5f - kSide / 2.0f) - (kSide / 2.0f - kRadius), 0.0f);
        // Negative means inside the shape. The corner pixel (0, 0) has dx and dy of 19.5, a
        // distance of about 27.6, so it lies 7.6 outside and gets coverage 0; the edge pixel (0,
        // 32) has dx 19.5 and dy 0, so it is at -0.5 and gets coverage 1.
        const float outside = std::sqrt(dx * dx + dy * dy) - kRadius;
        const float coverage = std::clamp(0.5f - outside, 0.0f, 1.0f);
        // The colour is white and only the alpha varies, which lets boxes of different colours
        // share the sprite.
        texture->SetPixel(x, y, Color(1.0f, 1.0f, 1.0f, coverage));
      }
    }
    texture->Apply();
    // The 24-pixel borders exceed the radius of 20, so the curves stay within the corners and only
    // the middle 16 pixels are stretched.
    return engine::Sprite::Create(texture, engine::Rect(0.0f, 0.0f, kSide, kSide), {0.5f, 0.5f}, 100.0f,
                                  engine::Vector4(24.0f, 24.0f, 24.0f, 24.0f));
  }();
  return sprite;
}

// A rectangle hung from the top centre of its parent, `top` units down.
engine::RectTransform& TopRect(engine::Scene& scene, const char* name, engine::Transform& parent, float top,
                               Vector2 size, float x = 0.0f) {
  engine::GameObject& object = scene.CreateObject<engine::RectTransform>(name, &parent);
  auto& rect = static_cast<engine::RectTransform&>(object.transform());
  rect.SetAnchorMin({0.5f, 1.0f});
  rect.SetAnchorMax({0.5f, 1.0f});
  // With the pivot on the top edge, `top` measures to the upper edge of the rectangle whatever its
  // height, and x shifts it sideways from the parent's centre line.
  rect.SetPivot({0.5f, 1.0f});
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition({x, -top});
  return rect;
}

engine::Image& AddBox(engine::GameObject& object, Color color, bool takesTouches) {
  auto& image = object.AddComponent<engine::Image>();
  image.sprite = RoundedBox();
  image.type = engine::Image::Type::Sliced;
  image.color = color;
  image.raycastTarget = takesTouches;
  return image;
}

engine::Text& AddLabel(engine::GameObject& object, int fontSize, Color color, engine::FontStyle style) {
  auto& label = object.AddComponent<engine::Text>();
  label.fontSize = fontSize;
  label.color = color;
  label.fontStyle = style;
  label.alignment = engine::TextAnchor::MiddleCenter;
  label.horizontalOverflow = engine::HorizontalWrapMode::Wrap;
  label.verticalOverflow = engine::VerticalWrapMode::Truncate;
  // Long or translated texts shrink before they are cut: a title of size 58 may go down to 29, and
  // what still does not fit is truncated.
  label.resizeTextForBestFit = true;
  label.resizeTextMinSize = fontSize / 2;
  label.resizeTextMaxSize = fontSize;
  // Labels let touches through, so a press on a button's words reaches the box behind them.
  label.raycastTarget = false;
  return label;
}

engine::Text& AddStretchedLabel(engine::Scene& scene, engine::Transform& parent, int fontSize, Color color,
                                engine::FontStyle style) {
  engine::GameObject& object = scene.CreateObject<engine::RectTransform>("Label", &parent);
  static_cast<engine::RectTransform&>(object.transform()).StretchToParent();
  return AddLabel(object, fontSize, color, style);
}

std::string SchemeOf(const std::string& url) {
  const auto colon = url.find(':');
  if (colon == std::string::npos) return {};
  std::string scheme = url.substr(0, colon);
  // The cast to unsigned char is needed because tolower is undefined for the negative values a
  // plain char can hold.
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme;
}

}  // namespace

// SetTexts uses this to enable the links and OpenLink to open them, so a greyed-out link and a
// refused address follow the same rule.
bool PrivacyPopupModal::IsWebAddress(const std::string& url) {
  const std::string scheme = SchemeOf(url);
  return scheme == "http" || scheme == "https";
}

PrivacyPopupModal& PrivacyPopupModal::Open(engine::Scene& scene, const PrivacyPopupTexts& texts,
                                           const Settings& settings) {
  engine::Scene::ConstructionScope building(scene);
  engine::GameObject& root = engine::CreateOverlayCanvas(
      scene, kObjectName,
      {.sortingOrder = kSortingOrder,
       .referenceResolution = kReference,
       .screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand});
  auto& modal = root.AddComponent<PrivacyPopupModal>();
  // Build must come before SetTexts, which skips widgets that do not exist yet and would leave the
  // labels blank.
  modal.Build(settings);
  modal.SetTexts(texts);
  return modal;
}

void PrivacyPopupModal::Build(const Settings& settings) {
  engine::Scene& world = scene();
  engine::Transform& root = transform();
  autoAcceptFrames_ = settings.autoAcceptFrames;
  if (settings.pauseGame) {
    // The scale is saved before it is set to 0; the other way round, 0 would be restored and the
    // game would stay frozen.
    timeScaleBefore_ = engine::Time::timeScale();
    engine::Time::SetTimeScale(0.0f);
    paused_ = true;
  }

  // The shade is created before the panel so that it lies beneath it.
  engine::GameObject& shade = world.CreateObject<engine::RectTransform>("Shade", &root);
  static_cast<engine::RectTransform&>(shade.transform()).StretchToParent();
  auto& shadeImage = shade.AddComponent<engine::Image>();
  shadeImage.color = kShade;
  shadeImage.raycastTarget = true;

  engine::GameObject& panel = world.CreateObject<engine::RectTransform>("Panel", &root);
  auto& panelRect = static_cast<engine::RectTransform&>(panel.transform());
  panelRect.SetSizeDelta({kPanelWidth, kPanelHeight});
  AddBox(panel, kPanel, true);

  title_ = engine::Ref<engine::Text>(
      AddLabel(TopRect(world, "Title", panelRect, 60.0f, {kInnerWidth, 110.0f}).gameObject(), 58, kInk,
               engine::FontStyle::Bold));
  description_ = engine::Ref<engine::Text>(
      AddLabel(TopRect(world, "Description", panelRect, 190.0f, {kInnerWidth, 250.0f}).gameObject(), 42, kBody,
               engine::FontStyle::Normal));

  // Makes one link button; `open` is the member function a click runs, and `label` receives the
  // text widget that SetTexts fills later.
  const auto link = [&](const char* name, float x, void (PrivacyPopupModal::*open)(),
                        engine::Ref<engine::Text>& label) -> engine::Button& {
    engine::RectTransform& rect = TopRect(world, name, panelRect, 470.0f, {395.0f, 110.0f}, x);
    AddBox(rect.gameObject(), kLinkBackground, true);
    auto& button = rect.gameObject().AddComponent<engine::Button>();
    // The Ref is looked up at each click and a null result is ignored, where a captured `this`
    // could dangle once the modal is gone.
    button.onClick.Add([self = engine::Ref<PrivacyPopupModal>(*this), open] {
      if (PrivacyPopupModal* alive = self.get()) (alive->*open)();
    });
    label = engine::Ref<engine::Text>(AddStretchedLabel(world, rect, 38, kAccent, engine::FontStyle::Bold));
    return button;
  };
  // The two links are 395 wide and centred at -212.5 and 212.5, so they span -410 to -15 and 15 to
  // 410: the full inner width with a gap of 30.
  termsButton_ = engine::Ref<engine::Button>(
      link("TermsOfServiceLink", -212.5f, &PrivacyPopupModal::OpenTermsOfService, termsLabel_));
  privacyButton_ = engine::Ref<engine::Button>(
      link("PrivacyPolicyLink", 212.5f, &PrivacyPopupModal::OpenPrivacyPolicy, privacyLabel_));

  engine::RectTransform& cancelRect = TopRect(world, "CancelMessage", panelRect, 595.0f, {kInnerWidth, 90.0f});
  cancelText_ = engine::Ref<engine::Text>(AddLabel(cancelRect.gameObject(), 34, kWarning, engine::FontStyle::Normal));
  // Hidden until the back key is pressed. Its row stays reserved between the links and the accept
  // button, so showing it moves nothing.
  cancelRect.gameObject().SetActive(false);

  engine::RectTransform& acceptRect = TopRect(world, "AcceptButton", panelRect, 700.0f, {kInnerWidth, 150.0f});
  AddBox(acceptRect.gameObject(), kAccent, true);
  auto& accept = acceptRect.gameObject().AddComponent<engine::Button>();
  accept.onClick.Add([self = engine::Ref<PrivacyPopupModal>(*this)] {
    if (PrivacyPopupModal* alive = self.get()) alive->Accept();
  });
  acceptButton_ = engine::Ref<engine::Button>(accept);
  acceptLabel_ = engine::Ref<engine::Text>(
      AddStretchedLabel(world, acceptRect, 50, Color::white, engine::FontStyle::Bold));
}

void PrivacyPopupModal::SetTexts(const PrivacyPopupTexts& texts) {
  // The whole set is kept, not just the labels, because the links and the cancel message read
  // texts_ when they are used; a later call therefore changes the addresses without rewiring the
  // buttons.
  texts_ = texts;
  if (title_) title_->text = texts_.title;
  if (description_) description_->text = texts_.description;
  if (termsLabel_) termsLabel_->text = texts_.termsOfServiceButton;
  if (privacyLabel_) privacyLabel_->text = texts_.privacyPolicyButton;
  if (acceptLabel_) acceptLabel_->text = texts_.acknowledgeButton;
  if (cancelText_) cancelText_->text = texts_.cancelMessage;
  // A link that would not open is shown greyed out rather than inviting a press that does nothing.
  if (termsButton_) termsButton_->interactable = IsWebAddress(texts_.termsOfServiceUrl);
  if (privacyButton_) privacyButton_->interactable = IsWebAddress(texts_.privacyPolicyUrl);
}

void PrivacyPopupModal::OpenLink(const std::string& url, const char* what) {
  // Checked again although SetTexts disables such a link, because the public Open methods can be
  // called without going through the button.
  if (!IsWebAddress(url)) {
    engine::Debug::LogWarning(std::string("PrivacyPopup: the ") + what + " address '" + url +
                              "' is not an http or https address, so it is not opened; pass a web address to "
                              "ShowTosAndPrivacyPolicyPopup");
    return;
  }
  engine::Application::OpenURL(url);
}

void PrivacyPopupModal::ShowCancelMessage() {
  // An empty message keeps the row hidden.
  if (engine::Text* text = cancelText_.get()) text->gameObject().SetActive(!texts_.cancelMessage.empty());
}

void PrivacyPopupModal::Accept() {
  if (accepted_) return;
  // Set before anything else, so a second click or a call from a receiver of the message does
  // nothing, and PrivacyPopup::Modal no longer offers this modal for new texts.
  accepted_ = true;
  // The game resumes before the message goes out, so a receiver that opens another popup saves the
  // real time scale and not this popup's 0.
  ResumeGame();
  engine::NativeReceivers::SendMessage(std::string(plugins::INativePrivacyPopup::kReceiverObject),
                                       std::string(plugins::INativePrivacyPopup::kClosedMessage), "accepted");
  engine::Destroy(&gameObject());
}

void PrivacyPopupModal::Update() {
  if (accepted_) return;
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) ShowCancelMessage();
  // With a setting of 3, the first three updates raise the count to 3 and the fourth accepts; 0
  // accepts on the first update. Frames are counted, not time, so the popup's own pause does not
  // hold this back.
  if (autoAcceptFrames_ && framesShown_ >= *autoAcceptFrames_) {
    Accept();
    return;
  }
  ++framesShown_;
}

// Covers a modal destroyed without being accepted, for example along with its scene; otherwise the
// time scale would stay at 0.
void PrivacyPopupModal::OnDestroy() { ResumeGame(); }

void PrivacyPopupModal::ResumeGame() {
  if (!paused_) return;
  // Cleared at the first call, so the OnDestroy that follows an acceptance cannot undo a pause
  // made since by the game or a newer popup.
  paused_ = false;
  // The game may have set its own scale meanwhile; only the pause this popup made is undone.
  if (engine::Time::timeScale() == 0.0f) engine::Time::SetTimeScale(timeScaleBefore_);
}

}  // namespace plugins
