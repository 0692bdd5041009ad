#pragma once
// Small builders for the canvas: rectangles placed by anchors, images, labels in the game's
// font (localised, fitted to their rectangle), buttons, and the show/hide animations the
// screens use. Sizes and positions are canvas units of the 1242 × 2688 reference layout.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/vector2.h"
#include "engine/render/sprite.h"
#include "engine/render/text/text_anchor.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/core/text_utility.h"
#include "framework/localization/label.h"
#include "game/ui/widgets/simple_anim.h"

namespace content::ui {

// Anchor and pivot at the same normalised point of the parent (centre by default).
struct Place {
  engine::Vector2 anchor{0.5f, 0.5f};
  engine::Vector2 position{};
  engine::Vector2 size{100.0f, 100.0f};
};

engine::RectTransform& MakeRect(engine::Scene& scene, std::string name, engine::Transform& parent, const Place& place);
// Over the whole parent.
engine::RectTransform& MakeStretchedRect(engine::Scene& scene, std::string name, engine::Transform& parent);

// A picture that lets touches through; a button's own image is made by MakeButton.
engine::Image& AddImage(engine::GameObject& object, std::shared_ptr<engine::Sprite> sprite, engine::Color color);
// A centred label in the game's font that lets touches through, showing a plain text (a
// number the game writes, a name): shown as given in every language.
Velmora::UI::Label& AddText(engine::GameObject& object, std::string text, int fontSize, engine::Color color,
                            engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
Velmora::UI::Label& MakeLabel(engine::Scene& scene, std::string name, engine::Transform& parent, const Place& place,
                              std::string text, int fontSize, engine::Color color = engine::Color::white);

// A label showing the translation of `key` in the active language, in the letter case given
// (the designs are upper case), shrunk to fit its rectangle; with `wrap` it may also take
// more lines where that leaves the text larger.
struct LocalizedLook {
  Velmora::Utility::TextCaseFormat caseFormat = Velmora::Utility::TextCaseFormat::UpperCase;
  bool wrap = false;
};
Velmora::UI::Label& AddLocalizedText(engine::GameObject& object, std::string_view key, int fontSize,
                                     engine::Color color, const LocalizedLook& look = {});
Velmora::UI::Label& MakeLocalizedLabel(engine::Scene& scene, std::string name, engine::Transform& parent,
                                       const Place& place, std::string_view key, int fontSize,
                                       engine::Color color = engine::Color::white, const LocalizedLook& look = {});

// A sliced rounded button of that colour, with an optional caption (a translation key) and
// icon, that pops in and out (so it takes touches only while shown). An empty onClick adds no
// handler: the caller adds its own to the button's onClick.
struct ButtonLook {
  engine::Color color = engine::Color::white;
  std::string captionKey{};
  LocalizedLook captionLook{};
  int fontSize = 72;
  engine::Color captionColor = engine::Color::white;
  std::shared_ptr<engine::Sprite> icon{};
  engine::Color iconColor = engine::Color::white;
};
engine::Button& MakeButton(engine::Scene& scene, std::string name, engine::Transform& parent, const Place& place,
                           const ButtonLook& look, std::function<void()> onClick);

// Show/hide animations (SimpleAnim plans), playing in 1/3 s unless a speed is given.
// Pop: scale from 0 with a small overshoot, back to 0 when hidden.
marudo::SimpleAnim& AddPopAnim(engine::GameObject& object);
// Fade: alpha from 0 to `shownAlpha` and back.
marudo::SimpleAnim& AddFadeAnim(engine::GameObject& object, float shownAlpha = 1.0f);

}  // namespace content::ui
