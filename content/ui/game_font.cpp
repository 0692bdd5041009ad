/*
 * Loads the regular face from the packaged bytes on the first call, adds the bold face if its path
 * resolves, and hands later callers the same pointer.
 */
#include "content/ui/game_font.h"

#include <filesystem>
#include <optional>

#include "engine/core/debug.h"
#include "engine/platform/application.h"
#include "engine/platform/resources.h"

namespace content::ui {

std::shared_ptr<engine::Font> GameFont() {
  // The initialiser runs once, so a failed load is remembered too: the font stays null for the run
  // and is not tried again.
  static std::shared_ptr<engine::Font> font = [] {
    std::optional<std::vector<std::uint8_t>> bytes = engine::Resources::LoadBytes("fonts/LiberationSans-Regular");
    if (!bytes) {
      engine::Debug::LogError("GameFont: resources/fonts/LiberationSans-Regular.ttf is missing from the packaged files; "
                              "labels keep the built-in font. Build the packaged_files target.");
      return std::shared_ptr<engine::Font>();
    }
    std::shared_ptr<engine::Font> loaded = engine::Font::LoadFromMemory(std::move(*bytes), kGameFontName);
    if (loaded) {
      if (const auto bold = engine::Resources::ResolvePath("fonts/LiberationSans-Bold")) loaded->LoadBoldFace(*bold);
    }
    return loaded;
  }();
  return font;
}

}  // namespace content::ui
