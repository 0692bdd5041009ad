#pragma once
// The light banner of the red-light panel: a green or red picture that folds shut and reopens
// with the other picture when the light changes, over a gauge that fills while the song runs.
#include <memory>

#include "engine/core/animation_curve.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "game/rounds/mugungwha/light_txt_progress_status_name.h"
#include "game/ui/widgets/simple_gauge_bar.h"

namespace marudo {

class LightTxtProgress : public engine::MonoBehaviour {
 public:
  static constexpr float kFlipSeconds = 0.15f;

  std::shared_ptr<engine::Sprite> redSpr;
  std::shared_ptr<engine::Sprite> greenSpr;
  engine::Ref<SimpleGaugeBar> simpleGaugeBar;
  engine::Ref<engine::Image> lightTxtImg;
  // The fold over the flip's normalised time: 0 open, 1 shut (rises to 1 at the middle and
  // returns to 0 in the data).
  engine::AnimationCurve scaleCurv;
  LightTxtProgressStatusName nowLightTxtProgressStatus = LightTxtProgressStatusName::None;
  engine::RoutineHandle changeLightTxtRoutine;

  // = MakeStatus(GreenLight).
  void InitializeLightTxtProgress();
  // Nothing when unchanged. RedLight: gauge target 1 and flip to red; GreenLight: gauge
  // target 0 and flip to green; None: flip to green.
  void MakeStatus(LightTxtProgressStatusName status);
  // The flip (restarted by a new one); the picture swaps half-way.
  void ChangeLightTxtRed(bool isRed);

 protected:
  void OnEnable() override;

 private:
  void EnsureGaugeEasing();
  engine::Routine FlipRoutine(bool isRed);
};

}  // namespace marudo
