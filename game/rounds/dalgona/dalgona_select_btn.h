#pragma once
// A shape choice button: the shape's picture, popping in when made (the SimpleAnim on it or
// on its face); a click hands its plan to the live dalgona round.
#include <optional>

#include "engine/core/event.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/rounds/dalgona/dalgona_plan.h"

namespace marudo {

class DalgonaSelectBtn : public engine::MonoBehaviour {
 public:
  engine::Ref<engine::Image> background;
  engine::Ref<engine::Image> presentImg;
  engine::Ref<engine::Button> btn;
  std::optional<DalgonaPlan> nowDalgonaPlan;

  void InitializeDalgonaSelectBtn(const DalgonaPlan& plan);
  void OnClickedBtn();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Subscription clickSubscription_{};
};

}  // namespace marudo
