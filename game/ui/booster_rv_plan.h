#pragma once
// One rewarded booster offer: what it is, the stage it is offered in and its picture.
#include <memory>

#include "engine/render/sprite.h"
#include "game/common/rv_type_name.h"
#include "game/common/stage_name.h"

namespace marudo {

struct BoosterRVPlan {
  RVTypeName boosterTypeName = RVTypeName::None;
  StageName relatedStageName = StageName::None;
  std::shared_ptr<engine::Sprite> representSpr;
  // Run-time: bought by a video in the current stage; cleared at every stage assembly. Rounds
  // read it whenever they need it, so a booster bought mid-play acts from then on.
  bool isActivated = false;
};

}  // namespace marudo
