#pragma once
// The pictures of the game's UI, painted in code: white shapes that images tint with their
// colour (rounded panels, rings, icons), and a few coloured badges (the booster offers, the
// compliments). Each is painted once per process and shared; never edit their textures.
#include <memory>

#include "engine/render/sprite.h"
#include "game/common/rv_type_name.h"
#include "game/ui/compliment_plan.h"
#include "game/ui/pop_up_img_plan.h"

namespace content::ui {

// Nine-sliced (use Image::Type::Sliced): panels, buttons and gauges of any size.
const std::shared_ptr<engine::Sprite>& RoundedRectSprite();
const std::shared_ptr<engine::Sprite>& CircleSprite();
// A thick ring; the fail countdown fills it radially.
const std::shared_ptr<engine::Sprite>& RingSprite();

const std::shared_ptr<engine::Sprite>& GearIcon();
const std::shared_ptr<engine::Sprite>& CrossIcon();
const std::shared_ptr<engine::Sprite>& VideoIcon();
const std::shared_ptr<engine::Sprite>& CoinIcon();
const std::shared_ptr<engine::Sprite>& HandIcon();
const std::shared_ptr<engine::Sprite>& ShieldIcon();
const std::shared_ptr<engine::Sprite>& SoundIcon();
const std::shared_ptr<engine::Sprite>& VibrationIcon();
// The two states of the settings toggles: a filled switch and an empty one.
const std::shared_ptr<engine::Sprite>& ToggleOnSprite();
const std::shared_ptr<engine::Sprite>& ToggleOffSprite();

// The offer's picture on the booster button; a plain badge for None and SkipRv_Level.
std::shared_ptr<engine::Sprite> BoosterSprite(marudo::RVTypeName type);
std::shared_ptr<engine::Sprite> ComplimentSprite(marudo::ComplimentName name);
std::shared_ptr<engine::Sprite> PopUpSprite(marudo::PopUpImgTypeName type);

}  // namespace content::ui
