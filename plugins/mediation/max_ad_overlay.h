#pragma once
// What the desktop's mediation network draws in the game window: a full-screen test ad (an
// interstitial whose close button is enabled after a few seconds, or a rewarded video with a
// countdown that earns the reward at its end and may be closed early), or the bottom banner
// in the strip the game's canvas keeps free. Built with the engine's UI on a canvas above the
// game's, so the window and the null renderer show the same objects; headless runs simply
// never draw them. A press on the ad (not on its close button) is a click.
//
// The overlay knows nothing of ad units: it tells its owner through the callbacks, each once
// at most. With autoClose (runs with nobody at the window) it closes itself one second after
// the player could have. Times are real seconds (the game is paused under a rewarded video).
// Main thread only.
#include <functional>
#include <string>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace plugins {

class MaxAdOverlay final : public engine::MonoBehaviour {
 public:
  enum class Kind { Interstitial, Rewarded, Banner };

  static constexpr int kFullscreenSortingOrder = 32000;
  static constexpr int kBannerSortingOrder = 31000;
  // The game's canvas is laid out for this screen and keeps this many units free at the
  // bottom for the banner; the banner canvas scales the same way so the two line up.
  static constexpr float kReferenceWidth = 1242.0f;
  static constexpr float kReferenceHeight = 2688.0f;
  static constexpr float kBannerHeight = 200.0f;
  static constexpr float kAutoCloseGraceSeconds = 1.0f;

  struct Content {
    Kind kind = Kind::Interstitial;
    std::string network{};
    std::string placement{};
    std::string creative{};
    // Interstitial: the close button's delay; rewarded: the video's length.
    double seconds = 5.0;
    bool autoClose = false;
  };
  struct Callbacks {
    std::function<void()> clicked{};
    std::function<void()> rewardEarned{};
    std::function<void()> closed{};
  };

  static MaxAdOverlay& Open(engine::Scene& scene, const Content& content, Callbacks callbacks);
  // The full-screen ad up now in the active scene, or null.
  static MaxAdOverlay* CurrentFullscreen();

  Kind kind() const { return content_.kind; }
  const Content& content() const { return content_; }
  // Real seconds since it opened.
  double ShownSeconds() const;
  // Rewarded: seconds until the reward; 0 once earned. Interstitial: until the close button.
  double SecondsLeft() const;
  bool CloseEnabled() const;
  bool RewardEarned() const { return rewardEarned_; }

  // What the buttons do; a bot or a test presses them here.
  void Click();
  // Ignored while the close button is disabled.
  void Close();

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void Build();
  void BuildFullscreen(engine::Transform& root);
  void BuildBanner(engine::Transform& root);
  void Refresh();
  void Finish();

  Content content_;
  Callbacks callbacks_;
  double openedAt_ = 0.0;
  bool rewardEarned_ = false;
  bool finished_ = false;
  engine::Ref<engine::Button> closeButton_;
  engine::Ref<engine::Text> closeLabel_;
  engine::Ref<engine::Text> countdown_;
};

}  // namespace plugins
