/*
 * Assembles UI objects in layers: a rectangle is created under a parent first, then images,
 * labels, click handlers and animation plans are added to its object. The Make functions create
 * the rectangle and hand its object to the Add functions, which also work on an object the caller
 * already has. MakeButton combines nearly all of them: background, optional icon and caption, and
 * the pop animation. Nothing is kept between calls; callers get references to what was just built
 * and may adjust it further.
 */
#include "content/ui/ui_elements.h"

#include <utility>

#include "content/ui/game_font.h"
#include "content/ui/ui_sprites.h"
#include "engine/core/animation_curve.h"
#include "engine/core/vector3.h"
#include "game/common/game_sounds.h"

namespace content::ui {
namespace {

using marudo::AnimCurv_ControlThingEnum;
using marudo::AnimCurv_SituationEnum;
using marudo::AnimCurvInfo;
using marudo::AnimCurvPlan;

// Wraps a single curve in a plan for one situation, so a widget that both shows and hides needs
// two calls, one for On and one for Off.
AnimCurvPlan Plan(AnimCurv_SituationEnum situation, AnimCurv_ControlThingEnum thing, engine::AnimationCurve curve,
                  float speed = 0.0f) {
  AnimCurvPlan plan;
  plan.animCurv_situationEnum = situation;
  AnimCurvInfo info;
  info.animCurv_controlThing = thing;
  info.animCurv = std::move(curve);
  // 0 is the data's "default speed": the widget makes it 3 per second when it is created.
  info.playSpeedPerone = speed;
  plan.animCurvInfos.push_back(std::move(info));
  return plan;
}

// 0 → 1.08 → 1: a pop that settles.
engine::AnimationCurve PopIn() {
  // The start slope of 3 makes the growth quick; the peak comes at 70% of the playing time and the
  // last 30% brings the scale back to exactly 1.
  return engine::AnimationCurve{engine::Keyframe(0.0f, 0.0f, 3.0f, 3.0f), engine::Keyframe(0.7f, 1.08f),
                                engine::Keyframe(1.0f, 1.0f)};
}

// Leaves 1 with zero slope and arrives at 0 with slope -2, so the shrinking starts gently and is
// fastest at the end.
engine::AnimationCurve ScaleOut() {
  return engine::AnimationCurve{engine::Keyframe(0.0f, 1.0f, 0.0f, 0.0f), engine::Keyframe(1.0f, 0.0f, -2.0f, -2.0f)};
}

}  // namespace

engine::RectTransform& MakeRect(engine::Scene& scene, std::string name, engine::Transform& parent, const Place& place) {
  engine::GameObject& object = scene.CreateObject<engine::RectTransform>(std::move(name), &parent);
  // The cast relies on CreateObject having been given RectTransform as the transform type just
  // above.
  auto& rect = static_cast<engine::RectTransform&>(object.transform());
  // Both anchors coincide, so the size delta is the rectangle's actual size whatever the parent
  // measures. With the pivot there too, anchor (1, 1) and position (-40, -40) keep the top right
  // corner 40 units inside the parent's top right corner.
  rect.SetAnchorMin(place.anchor);
  rect.SetAnchorMax(place.anchor);
  rect.SetPivot(place.anchor);
  rect.SetSizeDelta(place.size);
  rect.SetAnchoredPosition(place.position);
  return rect;
}

engine::RectTransform& MakeStretchedRect(engine::Scene& scene, std::string name, engine::Transform& parent) {
  engine::GameObject& object = scene.CreateObject<engine::RectTransform>(std::move(name), &parent);
  auto& rect = static_cast<engine::RectTransform&>(object.transform());
  rect.StretchToParent();
  return rect;
}

engine::Image& AddImage(engine::GameObject& object, std::shared_ptr<engine::Sprite> sprite, engine::Color color) {
  auto& image = object.AddComponent<engine::Image>();
  image.sprite = std::move(sprite);
  image.color = color;
  image.raycastTarget = false;
  // Tests image.sprite because the parameter has been moved from. A missing sprite, or one whose
  // border.x is 0, keeps the image's default type.
  if (image.sprite && image.sprite->border.x > 0.0f) image.type = engine::Image::Type::Sliced;
  return image;
}

namespace {

// The setup shared by plain and localised labels. It sets no text, so each caller has to supply a
// string or a key afterwards.
Velmora::UI::Label& AddLabel(engine::GameObject& object, int fontSize, engine::Color color,
                             engine::TextAnchor alignment) {
  auto& label = object.AddComponent<Velmora::UI::Label>();
  label.color = color;
  label.alignment = alignment;
  label.fontStyle = engine::FontStyle::Bold;
  label.raycastTarget = false;
  // Without a game font the label keeps the font it already has.
  if (std::shared_ptr<engine::Font> font = GameFont()) label.SetLabelFont(std::move(font));
  label.SetDefaultFontSize(fontSize);
  return label;
}

}  // namespace

Velmora::UI::Label& AddText(engine::GameObject& object, std::string text, int fontSize, engine::Color color,
                            engine::TextAnchor alignment) {
  Velmora::UI::Label& label = AddLabel(object, fontSize, color, alignment);
  // Shown as it is until the framework has started and the label renders it.
  label.text = text;
  // The same string is needed here again, which is why the assignment above copies it instead of
  // moving it.
  label.SetTextDirectly(text);
  return label;
}

// Takes no alignment, so the text is centred; for another alignment, call MakeRect and then
// AddText.
Velmora::UI::Label& MakeLabel(engine::Scene& scene, std::string name, engine::Transform& parent, const Place& place,
                              std::string text, int fontSize, engine::Color color) {
  engine::RectTransform& rect = MakeRect(scene, std::move(name), parent, place);
  return AddText(rect.gameObject(), std::move(text), fontSize, color);
}

Velmora::UI::Label& AddLocalizedText(engine::GameObject& object, std::string_view key, int fontSize,
                                     engine::Color color, const LocalizedLook& look) {
  Velmora::UI::Label& label = AddLabel(object, fontSize, color, engine::TextAnchor::MiddleCenter);
  label.SetCaseFormat(look.caseFormat);
  // When wrap is false the label's own wrapping setting is left untouched.
  if (look.wrap) label.SetWrapping(Velmora::Localization::WrapMode::Allowed);
  label.SetText(key);
  return label;
}

Velmora::UI::Label& MakeLocalizedLabel(engine::Scene& scene, std::string name, engine::Transform& parent,
                                       const Place& place, std::string_view key, int fontSize, engine::Color color,
                                       const LocalizedLook& look) {
  engine::RectTransform& rect = MakeRect(scene, std::move(name), parent, place);
  return AddLocalizedText(rect.gameObject(), key, fontSize, color, look);
}

engine::Button& MakeButton(engine::Scene& scene, std::string name, engine::Transform& parent, const Place& place,
                           const ButtonLook& look, std::function<void()> onClick) {
  engine::RectTransform& rect = MakeRect(scene, std::move(name), parent, place);
  engine::GameObject& object = rect.gameObject();
  engine::Image& image = AddImage(object, RoundedRectSprite(), look.color);
  // AddImage has just switched this off. The background must catch the touches itself, since the
  // icon and caption laid over it let them through.
  image.raycastTarget = true;
  auto& button = object.AddComponent<engine::Button>();
  // With an empty onClick the click sound is left out as well, so a caller that adds its own
  // handler later must also play the sound if it wants one.
  if (onClick) {
    button.onClick.Add([] { marudo::GameSounds::Play(marudo::GameSoundName::ButtonClick); });
    button.onClick.Add(std::move(onClick));
  }
  const float height = place.size.y;
  if (look.icon) {
    const bool alone = look.captionKey.empty();
    // For a height of 200 the icon is 124 units square. Beside a caption its left edge sits at 60
    // and its right edge at 184; alone it is centred.
    const float side = height * 0.62f;
    Place iconPlace{.anchor = alone ? engine::Vector2(0.5f, 0.5f) : engine::Vector2(0.0f, 0.5f),
                    .position = alone ? engine::Vector2() : engine::Vector2(height * 0.3f, 0.0f),
                    .size = {side, side}};
    AddImage(MakeRect(scene, "Icon", rect, iconPlace).gameObject(), look.icon, look.iconColor);
  }
  if (!look.captionKey.empty()) {
    // Beside an icon the caption takes the room right of it (the icon ends at 0.92 × height),
    // so that a long translation shrinks instead of running over the icon.
    const float left = look.icon ? height * 0.95f : 0.0f;
    // Unequal margins shift the caption's centre by half their difference. A 600 × 200 button with
    // an icon has margins of 190 and 30, giving a caption 380 wide, centred 80 units right of the
    // middle. Without an icon both are 0 and the caption fills the button.
    const float right = look.icon ? height * 0.15f : 0.0f;
    Place captionPlace{.position = {(left - right) / 2.0f, 0.0f}, .size = {place.size.x - left - right, height}};
    MakeLocalizedLabel(scene, "Caption", rect, captionPlace, look.captionKey, look.fontSize, look.captionColor,
                       look.captionLook);
  }
  // The animation goes on the button's root object, so the icon and caption, being its children,
  // scale along with the background.
  AddPopAnim(object);
  return button;
}

marudo::SimpleAnim& AddPopAnim(engine::GameObject& object) {
  auto& anim = object.AddComponent<marudo::SimpleAnim>();
  anim.animCurvPlans.push_back(Plan(AnimCurv_SituationEnum::On, AnimCurv_ControlThingEnum::LocalScale, PopIn()));
  anim.animCurvPlans.push_back(Plan(AnimCurv_SituationEnum::Off, AnimCurv_ControlThingEnum::LocalScale, ScaleOut()));
  return anim;
}

// The Off curve starts at the same shownAlpha where the On curve ends, so hiding a fully shown
// object does not jump: with 0.6 the alpha runs 0 to 0.6, then 0.6 to 0.
marudo::SimpleAnim& AddFadeAnim(engine::GameObject& object, float shownAlpha) {
  auto& anim = object.AddComponent<marudo::SimpleAnim>();
  anim.animCurvPlans.push_back(Plan(AnimCurv_SituationEnum::On, AnimCurv_ControlThingEnum::Alpha,
                                    engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, shownAlpha)));
  anim.animCurvPlans.push_back(Plan(AnimCurv_SituationEnum::Off, AnimCurv_ControlThingEnum::Alpha,
                                    engine::AnimationCurve::Linear(0.0f, shownAlpha, 1.0f, 0.0f)));
  return anim;
}

}  // namespace content::ui
