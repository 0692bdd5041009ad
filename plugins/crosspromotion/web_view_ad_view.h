#pragma once
// The desktop's house-ad web view on screen: the ad's picture on a canvas of its own above
// the game's (below the privacy popup), either as the banner strip along the bottom edge or
// full screen on a black shade that takes every touch, with a close button in the top right
// corner. The picture is the click area.
//
// One display, one click: the first press of the picture calls onClick, later ones do
// nothing. Closing (the button, Close(), the automatic close, or the view being destroyed
// with its scene) calls onClose exactly once, with whether the reward was earned: the view
// was up for rewardSeconds of real (unscaled) time, so a paused game does not stop the count.
// A rewarded view shows the seconds left; its automatic close waits for the reward.
//
// Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/render/texture2d.h"
#include "engine/ui/button.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"

namespace plugins {

class WebViewAdView final : public engine::MonoBehaviour {
 public:
  // Above the game's canvases, below the privacy popup's.
  static constexpr int kSortingOrder = 32000;
  // The banner strip in reference units of a 1080 × 1920 screen: 320 × 50 at three times.
  static constexpr float kBannerWidth = 960.0f;
  static constexpr float kBannerHeight = 150.0f;

  enum class Layout { BannerStrip, FullScreen };

  struct Settings {
    Layout layout = Layout::FullScreen;
    std::shared_ptr<engine::Texture2D> picture;
    // Full screen: closes by itself after this many frames (a rewarded view not before its
    // reward); none waits for the player.
    std::optional<int> autoCloseFrames;
    // Above 0: a rewarded view.
    double rewardSeconds = 0.0;
    std::function<void()> onClick;
    std::function<void(bool rewardEarned)> onClose;
  };

  static WebViewAdView& Open(engine::Scene& scene, const std::string& name, Settings settings);
  // The open full-screen view of the active scene, or null.
  static WebViewAdView* OpenFullScreen();

  // What the click area and the close button do; tests may call them directly.
  void Click();
  void Close();

  bool clicked() const { return clicked_; }
  bool closed() const { return closed_; }
  bool rewardEarned() const { return settings_.rewardSeconds > 0.0 && secondsShown_ >= settings_.rewardSeconds; }
  double secondsShown() const { return secondsShown_; }
  Layout layout() const { return settings_.layout; }
  const std::shared_ptr<engine::Texture2D>& picture() const { return settings_.picture; }
  engine::Button* clickArea() const { return clickArea_.get(); }
  engine::Button* closeButton() const { return closeButton_.get(); }
  engine::Text* rewardLabel() const { return rewardLabel_.get(); }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void Build();
  void Finish(bool destroy);
  void ShowRewardCount();

  Settings settings_;
  int framesShown_ = 0;
  double secondsShown_ = 0.0;
  bool clicked_ = false;
  bool closed_ = false;
  engine::Ref<engine::Button> clickArea_;
  engine::Ref<engine::Button> closeButton_;
  engine::Ref<engine::Text> rewardLabel_;
};

}  // namespace plugins
