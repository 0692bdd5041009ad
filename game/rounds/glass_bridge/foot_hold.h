#pragma once
// One glass pane of the bridge. Its material carries the rank's colour and the flags the
// Glass shader reads; a tap on its trigger collider chooses it; a break swaps the pane for a
// FootHoldBreak of loose fragments.
#include <memory>

#include "engine/core/color.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/rounds/glass_bridge/foot_hold_rank_type_name.h"
#include "game/rounds/glass_bridge/shattered_type.h"

namespace marudo {

class FootHold : public engine::MonoBehaviour {
 public:
  static constexpr const char* kDarkColorProperty = "_DarkColor";
  static constexpr const char* kIsCrackProperty = "_IsCrack";
  static constexpr const char* kSeeTheGlassProperty = "_SeeTheGlass";

  // The pane's renderer; after a break, the broken object's (null when that has none).
  engine::Ref<engine::Renderer> graphic;
  engine::Ref<engine::BoxCollider> thisCol;
  FootHoldRankTypeName footHoldRankTypeName = FootHoldRankTypeName::NotDefine;
  engine::RoutineHandle nowSelectColorRoutine;

  // The pane's own material (copied from the shared one on first use); null without a pane.
  std::shared_ptr<engine::Material> Material() const;
  bool IsBroken() const { return isBroken_; }

  void InitializeFootHold(const engine::Color& color, const engine::Color& darkColor);
  // The crack flag by kind: on for weak glass, off for strong.
  void ChangeProperMat();
  void SetCrack(bool b);
  // A second break of the same pane does nothing.
  void BreakFootHold(ShatteredType shatteredType);
  // The trigger fitted to the pane: the old collider goes, a box trigger with the pane's
  // local bounds takes its place.
  void Bake();

 private:
  bool isBroken_ = false;
};

}  // namespace marudo
