#pragma once
// The dalgona stage's tutorial panel: the objects of each step and the four shape buttons.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "game/common/manual_panel.h"
#include "game/rounds/dalgona/dalgona_select_btn.h"
#include "game/rounds/dalgona/step_name_dalgona.h"

namespace marudo {

class DalgonaRound;

struct UIPlan_Dalgona {
  StepName_Dalgona stepName_Dalgona = StepName_Dalgona::SelectUI;
  std::vector<engine::Ref<engine::GameObject>> sceneObjects;
};
inline StepName_Dalgona StepOf(const UIPlan_Dalgona& plan) { return plan.stepName_Dalgona; }

class ManualPanel_Dalgona : public ManualPanel<StepName_Dalgona, UIPlan_Dalgona> {
 public:
  // Canvas units of the 2 × 2 grid's cells from its centre, and the buttons' scale.
  static constexpr float kButtonX = 200.0f;
  static constexpr float kButtonY = 282.0f;
  static constexpr float kButtonScale = 1.3f;

  engine::Prefab dalgonaSelectBtnTemplate;  // its root carries DalgonaSelectBtn
  engine::Ref<engine::Transform> dalgonaBtnsParent;
  std::vector<engine::Ref<DalgonaSelectBtn>> dalgonaSelectBtns;

  // One button per shape, Leaf top left to Cup bottom right, each with the round's plan of
  // that shape; a shape without a usable plan gets no button.
  void MakeDalgonaBtns(const DalgonaRound& round);
  void InitializeManualPanel() override {}
};

}  // namespace marudo
