/*
 * Builds a test ad from engine UI objects and runs it to its end. Open stores the content,
 * callbacks and opening time, then Build lays out the card or the banner strip and Refresh sets
 * the first texts. For the full-screen kinds, Update works from elapsed real time: it earns the
 * reward, refreshes the countdown and may close the ad by itself. The close button, the automatic
 * close and destruction from outside all pass through finished_, so the closed callback runs once
 * at most.
 */
#include "plugins/mediation/max_ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/overlay_canvas.h"
#include "engine/ui/rect_transform.h"

namespace plugins {
namespace {

using engine::Color;
using engine::Vector2;

// Nothing here clears this on a close: CurrentFullscreen relies on the Ref to stop yielding an
// overlay that was destroyed.
engine::Ref<MaxAdOverlay> g_fullscreen;

double Now() { return engine::Time::realtimeSinceStartupAsDouble(); }

// Anchor and pivot are the same point, so position runs from that point of the parent to the same
// point of the new rectangle. With anchor {0.5, 1} and position {0, -70} the top edge lies 70
// units below the parent's top.
engine::RectTransform& Rect(engine::Scene& scene, const char* name, engine::Transform& parent, Vector2 anchor,
                            Vector2 size, Vector2 position) {
  engine::GameObject& object = scene.CreateObject<engine::RectTransform>(name, &parent);
  auto& rect = static_cast<engine::RectTransform&>(object.transform());
  rect.SetAnchorMin(anchor);
  rect.SetAnchorMax(anchor);
  rect.SetPivot(anchor);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return rect;
}

engine::Image& Fill(engine::GameObject& object, Color color, bool takesTouches) {
  auto& image = object.AddComponent<engine::Image>();
  image.color = color;
  image.raycastTarget = takesTouches;
  return image;
}

engine::Text& Label(engine::Scene& scene, engine::Transform& parent, const char* name, Vector2 anchor, Vector2 size,
                    Vector2 position, int fontSize, Color color, const std::string& text,
                    engine::FontStyle style = engine::FontStyle::Normal) {
  engine::RectTransform& rect = Rect(scene, name, parent, anchor, size, position);
  auto& label = rect.gameObject().AddComponent<engine::Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = color;
  label.fontStyle = style;
  label.alignment = engine::TextAnchor::MiddleCenter;
  label.horizontalOverflow = engine::HorizontalWrapMode::Wrap;
  label.verticalOverflow = engine::VerticalWrapMode::Truncate;
  // Text takes no presses, so they reach the button behind it.
  label.raycastTarget = false;
  return label;
}

// A steady colour per network, so two networks' cards are told apart at a glance.
Color NetworkColor(const std::string& network) {
  // The hash gives a hue in 360 steps, and the channels read one cosine a third of a turn apart,
  // each between 0.35 and 0.80. Hue 0 gives red 0.35 + 0.45 = 0.80, and green and blue 0.35 + 0.45
  // * 0.25 = 0.4625.
  const std::size_t hash = std::hash<std::string>{}(network);
  const float hue = static_cast<float>(hash % 360) / 360.0f;
  const auto channel = [hue](float offset) {
    return 0.35f + 0.45f * (0.5f + 0.5f * std::cos(6.2831853f * (hue + offset)));
  };
  return Color(channel(0.0f), channel(1.0f / 3.0f), channel(2.0f / 3.0f), 1.0f);
}

const char* FormatName(MaxAdOverlay::Kind kind) {
  switch (kind) {
    case MaxAdOverlay::Kind::Interstitial:
      return "INTERSTITIAL";
    case MaxAdOverlay::Kind::Rewarded:
      return "REWARDED VIDEO";
    case MaxAdOverlay::Kind::Banner:
      return "BANNER";
  }
  return "";
}

const Color kInk(0.10f, 0.11f, 0.15f, 1.0f);
const Color kMuted(0.36f, 0.38f, 0.44f, 1.0f);

}  // namespace

MaxAdOverlay& MaxAdOverlay::Open(engine::Scene& scene, const Content& content, Callbacks callbacks) {
  engine::Scene::ConstructionScope building(scene);
  engine::GameObject& root = engine::CreateOverlayCanvas(
      scene, content.kind == Kind::Banner ? "MaxBanner" : "MaxFullscreenAd",
      {.sortingOrder = content.kind == Kind::Banner ? kBannerSortingOrder : kFullscreenSortingOrder,
       .referenceResolution = {kReferenceWidth, kReferenceHeight},
       .screenMatchMode = engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight});
  auto& overlay = root.AddComponent<MaxAdOverlay>();
  // These must be set before Build, which picks the layout by kind and ends in Refresh, where the
  // seconds left are worked out from openedAt_. Left at 0 with the clock at 100, a five-second ad
  // would start with its countdown over.
  overlay.content_ = content;
  overlay.callbacks_ = std::move(callbacks);
  overlay.openedAt_ = Now();
  overlay.Build();
  if (content.kind != Kind::Banner) g_fullscreen = engine::Ref<MaxAdOverlay>(overlay);
  return overlay;
}

MaxAdOverlay* MaxAdOverlay::CurrentFullscreen() { return g_fullscreen.get(); }

void MaxAdOverlay::Build() {
  if (content_.kind == Kind::Banner) {
    BuildBanner(transform());
  } else {
    BuildFullscreen(transform());
  }
  Refresh();
}

void MaxAdOverlay::BuildFullscreen(engine::Transform& root) {
  engine::Scene& world = scene();
  // The shade takes presses that miss the card but has no button, so they neither count as a click
  // nor reach the game beneath.
  engine::GameObject& shade = world.CreateObject<engine::RectTransform>("Shade", &root);
  static_cast<engine::RectTransform&>(shade.transform()).StretchToParent();
  // The game stays faintly visible behind the card, as under a real network's ad.
  Fill(shade, Color(0.04f, 0.05f, 0.08f, 0.8f), true);

  const Vector2 centre{0.5f, 0.5f};
  engine::RectTransform& card = Rect(world, "Card", root, centre, {1060.0f, 1700.0f}, {0.0f, 0.0f});
  Fill(card.gameObject(), Color(0.97f, 0.97f, 0.99f, 1.0f), true);
  auto& cardButton = card.gameObject().AddComponent<engine::Button>();
  // Holding a Ref instead of this makes a press that arrives after the overlay is gone do nothing.
  cardButton.onClick.Add([self = engine::Ref<MaxAdOverlay>(*this)] {
    if (MaxAdOverlay* overlay = self.get()) overlay->Click();
  });

  const Vector2 top{0.5f, 1.0f};
  Label(world, card, "Badge", top, {900.0f, 90.0f}, {0.0f, -70.0f}, 48, kMuted, "TEST AD", engine::FontStyle::Bold);
  Label(world, card, "Format", top, {960.0f, 140.0f}, {0.0f, -170.0f}, 88, kInk, FormatName(content_.kind),
        engine::FontStyle::Bold);
  engine::RectTransform& picture = Rect(world, "Picture", card, top, {900.0f, 760.0f}, {0.0f, -350.0f});
  Fill(picture.gameObject(), NetworkColor(content_.network), false);
  Label(world, picture, "Network", centre, {860.0f, 200.0f}, {0.0f, 0.0f}, 96, Color::white, content_.network,
        engine::FontStyle::Bold);
  Label(world, card, "Placement", top, {960.0f, 80.0f}, {0.0f, -1140.0f}, 52, kInk,
        "placement: " + content_.placement);
  Label(world, card, "Creative", top, {960.0f, 70.0f}, {0.0f, -1220.0f}, 40, kMuted, content_.creative);
  countdown_ = engine::Ref<engine::Text>(
      Label(world, card, "Countdown", top, {960.0f, 110.0f}, {0.0f, -1320.0f}, 60, kInk, "", engine::FontStyle::Bold));
  Label(world, card, "Hint", top, {960.0f, 80.0f}, {0.0f, -1480.0f}, 40, kMuted, "Tap the ad to learn more");

  const Vector2 corner{1.0f, 1.0f};
  engine::RectTransform& close = Rect(world, "CloseButton", card, corner, {150.0f, 150.0f}, {-24.0f, -24.0f});
  Fill(close.gameObject(), Color(0.15f, 0.16f, 0.2f, 1.0f), true);
  auto& closeButton = close.gameObject().AddComponent<engine::Button>();
  closeButton.onClick.Add([self = engine::Ref<MaxAdOverlay>(*this)] {
    if (MaxAdOverlay* overlay = self.get()) overlay->Close();
  });
  closeButton_ = engine::Ref<engine::Button>(closeButton);
  closeLabel_ = engine::Ref<engine::Text>(
      Label(world, close, "Label", centre, {150.0f, 150.0f}, {0.0f, 0.0f}, 72, Color::white, "X", engine::FontStyle::Bold));
}

void MaxAdOverlay::BuildBanner(engine::Transform& root) {
  engine::Scene& world = scene();
  engine::GameObject& strip = world.CreateObject<engine::RectTransform>("Strip", &root);
  auto& rect = static_cast<engine::RectTransform&>(strip.transform());
  // Both anchors sit on the bottom edge, from the left corner to the right, so a width delta of 0
  // means as wide as the parent, while the height is kBannerHeight itself.
  rect.SetAnchorMin({0.0f, 0.0f});
  rect.SetAnchorMax({1.0f, 0.0f});
  rect.SetPivot({0.5f, 0.0f});
  rect.SetSizeDelta({0.0f, kBannerHeight});
  rect.SetAnchoredPosition({0.0f, 0.0f});
  Fill(strip, NetworkColor(content_.network), true);
  auto& button = strip.AddComponent<engine::Button>();
  button.onClick.Add([self = engine::Ref<MaxAdOverlay>(*this)] {
    if (MaxAdOverlay* overlay = self.get()) overlay->Click();
  });
  const Vector2 centre{0.5f, 0.5f};
  Label(world, rect, "Label", centre, {1180.0f, 90.0f}, {0.0f, 30.0f}, 56, Color::white,
        "TEST BANNER · " + content_.network, engine::FontStyle::Bold);
  Label(world, rect, "Hint", centre, {1180.0f, 60.0f}, {0.0f, -45.0f}, 38, Color(1, 1, 1, 0.85f), "Tap to learn more");
}

double MaxAdOverlay::ShownSeconds() const { return Now() - openedAt_; }

double MaxAdOverlay::SecondsLeft() const {
  if (content_.kind == Kind::Banner) return 0.0;
  // An ad of 5 seconds has 3 left after 2 and stays at 0 after 7.
  return std::max(0.0, content_.seconds - ShownSeconds());
}

bool MaxAdOverlay::CloseEnabled() const {
  switch (content_.kind) {
    case Kind::Interstitial:
      return SecondsLeft() <= 0.0;
    case Kind::Rewarded:
      // Open to a close from the start; closing before the countdown ends forfeits the reward,
      // since only Update grants it.
      return true;
    case Kind::Banner:
      // Close never acts on a banner; its owner takes it down by destroying the object.
      return false;
  }
  return false;
}

void MaxAdOverlay::Click() {
  if (finished_) return;
  if (callbacks_.clicked) callbacks_.clicked();
}

void MaxAdOverlay::Close() {
  if (finished_ || !CloseEnabled()) return;
  Finish();
}

void MaxAdOverlay::Finish() {
  if (finished_) return;
  // Set before the object is destroyed, so OnDestroy finds the end already reported and does not
  // call closed again.
  finished_ = true;
  // Taken out first: the owner may open the next ad from inside the callback.
  std::function<void()> closed = std::move(callbacks_.closed);
  callbacks_ = {};
  engine::Destroy(&gameObject());
  if (closed) closed();
}

void MaxAdOverlay::Update() {
  if (finished_ || content_.kind == Kind::Banner) return;
  if (content_.kind == Kind::Rewarded && !rewardEarned_ && SecondsLeft() <= 0.0) {
    // Set before the callback, so the reward is granted once even though later frames also find no
    // time left.
    rewardEarned_ = true;
    if (callbacks_.rewardEarned) callbacks_.rewardEarned();
  }
  Refresh();
  // Comes last because it ends the ad: a rewarded video of 5 seconds closes itself at 6, and a
  // long frame that jumps past both moments still earns the reward first.
  if (content_.autoClose && ShownSeconds() >= content_.seconds + kAutoCloseGraceSeconds) Finish();
}

void MaxAdOverlay::Refresh() {
  // Rounded up, so 4.2 seconds left reads as 5 and 0 shows only when the time is over.
  const int left = static_cast<int>(std::ceil(SecondsLeft()));
  if (engine::Text* countdown = countdown_.get()) {
    if (content_.kind == Kind::Rewarded) {
      countdown->text = rewardEarned_ ? "Reward earned - close the ad" : "Reward in " + std::to_string(left) + " s";
    } else {
      countdown->text = CloseEnabled() ? "You can close the ad" : "Close in " + std::to_string(left) + " s";
    }
  }
  if (engine::Button* close = closeButton_.get()) close->interactable = CloseEnabled();
  if (engine::Text* label = closeLabel_.get()) {
    label->text = CloseEnabled() ? "X" : std::to_string(left);
  }
}

void MaxAdOverlay::OnDestroy() {
  // Gone without a close (the scene was torn down): the owner still hears the end.
  if (!finished_) {
    // Set first, so a Close or Click made from inside the callback does nothing.
    finished_ = true;
    if (callbacks_.closed) callbacks_.closed();
  }
}

}  // namespace plugins
