#pragma once
// The typeface of the game's screens: Liberation Sans (regular and bold) on its own, named
// "Marudo Sans", without the built-in font's Hangul, Arabic and Hebrew fallbacks. Labels in a
// language this face cannot draw switch to the built-in font by themselves; the
// "localization" node lists the languages it is known not to cover.
#include <memory>

#include "engine/render/text/font.h"

namespace content::ui {

inline constexpr const char* kGameFontName = "Marudo Sans";

// Loaded once and shared; null (logged) when the packaged font files are missing, and the
// labels then keep the built-in font.
std::shared_ptr<engine::Font> GameFont();

}  // namespace content::ui
