/*
 * Builds a house ad's scene objects and runs its life from opening to closing. Open makes the
 * canvas, stores the settings and then calls Build, which reads them to lay out the strip or the
 * full-screen picture with its buttons. Update counts time and frames and may close the view;
 * Click and Close come from the buttons or from callers. Every way of closing ends in Finish,
 * where closed_ lets just the first one through to onClose.
 */
#include "plugins/crosspromotion/web_view_ad_view.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/time.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/overlay_canvas.h"
#include "engine/ui/rect_transform.h"

namespace plugins {
namespace {

using engine::Color;
using engine::Vector2;

constexpr Vector2 kReference{1080.0f, 1920.0f};
// The full-screen picture fits inside this box of the reference screen, clear of the button.
constexpr Vector2 kPictureBox{1000.0f, 1640.0f};
constexpr float kCloseSide = 120.0f;

engine::RectTransform& Child(engine::Scene& scene, const char* name, engine::Transform& parent) {
  engine::GameObject& object = scene.CreateObject<engine::RectTransform>(name, &parent);
  return static_cast<engine::RectTransform&>(object.transform());
}

// With both anchors and the pivot on one point, size is the rect's own size and position is the
// offset from that point of the parent. The close button's {1, 1} with {-24, -24} puts its top
// right corner 24 units in from the screen's.
void Anchor(engine::RectTransform& rect, Vector2 anchor, Vector2 size, Vector2 position) {
  rect.SetAnchorMin(anchor);
  rect.SetAnchorMax(anchor);
  rect.SetPivot(anchor);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
}

engine::Text& Label(engine::GameObject& object, int size, const std::string& text) {
  auto& label = object.AddComponent<engine::Text>();
  label.text = text;
  label.fontSize = size;
  label.color = Color::white;
  label.fontStyle = engine::FontStyle::Bold;
  label.alignment = engine::TextAnchor::MiddleCenter;
  label.raycastTarget = false;
  return label;
}

}  // namespace

WebViewAdView& WebViewAdView::Open(engine::Scene& scene, const std::string& name, Settings settings) {
  engine::Scene::ConstructionScope building(scene);
  engine::GameObject& root = engine::CreateOverlayCanvas(
      scene, name,
      {.sortingOrder = kSortingOrder,
       .referenceResolution = kReference,
       .screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand});
  auto& view = root.AddComponent<WebViewAdView>();
  view.settings_ = std::move(settings);
  view.Build();
  return view;
}

WebViewAdView* WebViewAdView::OpenFullScreen() {
  // A view that Finish has marked closed no longer counts, even if its object can still be found
  // in the scene.
  for (WebViewAdView* view : engine::FindObjectsOfType<WebViewAdView>()) {
    if (view->layout() == Layout::FullScreen && !view->closed()) return view;
  }
  return nullptr;
}

void WebViewAdView::Build() {
  engine::Scene& world = scene();
  engine::Transform& root = transform();
  const auto& picture = settings_.picture;
  // At least 1, because the sides divide in the scale below; a missing picture is laid out as 1 ×
  // 1.
  const float width = picture ? static_cast<float>(std::max(1, picture->width())) : 1.0f;
  const float height = picture ? static_cast<float>(std::max(1, picture->height())) : 1.0f;

  engine::RectTransform* area = nullptr;
  if (settings_.layout == Layout::BannerStrip) {
    area = &Child(world, "Banner", root);
    Anchor(*area, {0.5f, 0.0f}, {kBannerWidth, kBannerHeight}, {0.0f, 0.0f});
  } else {
    engine::RectTransform& shade = Child(world, "Shade", root);
    shade.StretchToParent();
    auto& shadeImage = shade.gameObject().AddComponent<engine::Image>();
    shadeImage.color = Color(0.0f, 0.0f, 0.0f, 1.0f);
    shadeImage.raycastTarget = true;

    // The smaller ratio fits the whole picture in the box with its shape kept, and enlarges a
    // small one. A 1080 × 1920 picture gives min(0.926, 0.854) and is drawn about 922 × 1640.
    const float scale = std::min(kPictureBox.x / width, kPictureBox.y / height);
    area = &Child(world, "Creative", root);
    Anchor(*area, {0.5f, 0.5f}, {width * scale, height * scale}, {0.0f, -20.0f});
  }
  auto& image = area->gameObject().AddComponent<engine::RawImage>();
  image.texture = picture;
  image.raycastTarget = true;
  auto& click = area->gameObject().AddComponent<engine::Button>();
  // The handler holds a Ref and looks the view up on each press, so a press that comes after the
  // view is gone does nothing.
  click.onClick.Add([self = engine::Ref<WebViewAdView>(*this)] {
    if (WebViewAdView* alive = self.get()) alive->Click();
  });
  clickArea_ = engine::Ref<engine::Button>(click);

  // The strip ends here, so its closeButton_ and rewardLabel_ stay null.
  if (settings_.layout != Layout::FullScreen) return;
  engine::RectTransform& closeRect = Child(world, "CloseButton", root);
  Anchor(closeRect, {1.0f, 1.0f}, {kCloseSide, kCloseSide}, {-24.0f, -24.0f});
  auto& closeImage = closeRect.gameObject().AddComponent<engine::Image>();
  closeImage.color = Color(0.15f, 0.15f, 0.18f, 0.85f);
  closeImage.raycastTarget = true;
  auto& close = closeRect.gameObject().AddComponent<engine::Button>();
  close.onClick.Add([self = engine::Ref<WebViewAdView>(*this)] {
    if (WebViewAdView* alive = self.get()) alive->Close();
  });
  closeButton_ = engine::Ref<engine::Button>(close);
  engine::RectTransform& cross = Child(world, "Label", closeRect);
  cross.StretchToParent();
  Label(cross.gameObject(), 64, "X");

  // Without a reward no label is made, and ShowRewardCount returns at once on the null Ref.
  if (settings_.rewardSeconds <= 0.0) return;
  engine::RectTransform& rewardRect = Child(world, "RewardCount", root);
  Anchor(rewardRect, {0.0f, 1.0f}, {560.0f, kCloseSide}, {24.0f, -24.0f});
  rewardLabel_ = engine::Ref<engine::Text>(Label(rewardRect.gameObject(), 44, ""));
  rewardLabel_->alignment = engine::TextAnchor::MiddleLeft;
  ShowRewardCount();
}

void WebViewAdView::ShowRewardCount() {
  engine::Text* label = rewardLabel_.get();
  if (label == nullptr) return;
  if (rewardEarned()) {
    label->text = "Reward earned";
    return;
  }
  // Rounded up: with 5 s required and 2.3 s shown, the 2.7 s left read as 3. An earned reward has
  // returned above, so the count ends at 1 and does not show 0.
  const int left = static_cast<int>(std::ceil(settings_.rewardSeconds - secondsShown_));
  label->text = "Reward in " + std::to_string(std::max(left, 1)) + " s";
}

void WebViewAdView::Click() {
  if (clicked_ || closed_) return;
  // Set before the handler runs, so a second press from inside it is not reported.
  clicked_ = true;
  if (settings_.onClick) settings_.onClick();
}

void WebViewAdView::Close() { Finish(true); }

// OnDestroy passes false, as the object is already going. closed_ is set before the object is
// destroyed or the handler called, so a nested call, such as the OnDestroy that follows
// engine::Destroy, returns at once.
void WebViewAdView::Finish(bool destroy) {
  if (closed_) return;
  closed_ = true;
  const bool earned = rewardEarned();
  // Taken out first: the handler may open the next ad, which must not find this one open.
  auto onClose = std::move(settings_.onClose);
  settings_.onClick = nullptr;
  if (destroy) engine::Destroy(&gameObject());
  if (onClose) onClose(earned);
}

void WebViewAdView::Update() {
  // A closed view stops counting, so rewardEarned() keeps the answer that onClose was given.
  if (closed_) return;
  secondsShown_ += engine::Time::unscaledDeltaTime();
  ++framesShown_;
  ShowRewardCount();
  // The frame is counted before the test and compared with >, so an autoCloseFrames of 3 closes in
  // the fourth Update. With a 5 s reward the close waits for the Update in which secondsShown_
  // reaches 5.
  const bool rewardDue = settings_.rewardSeconds > 0.0 && !rewardEarned();
  if (settings_.layout == Layout::FullScreen && settings_.autoCloseFrames && framesShown_ > *settings_.autoCloseFrames &&
      !rewardDue) {
    Close();
  }
}

void WebViewAdView::OnDestroy() { Finish(false); }

}  // namespace plugins
