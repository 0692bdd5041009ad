#pragma once
// A 1000 × 2000 screen with one screen-space canvas (one canvas unit per pixel) in a 60 fps
// world with a data folder, and builders for the small UI pieces the widget tests need.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/animation_curve.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/standalone_input_module.h"
#include "game/ui/widgets/anim_curv_plan.h"
#include "tests/support/test_world.h"

namespace gameuitest {

class GameUiTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  GameUiTest() {
    engine::Screen::SetSize(1000, 2000);
    engine::GameObject& root = world.scene().CreateObject<engine::RectTransform>("Canvas");
    canvas = &root.AddComponent<engine::Canvas>();
    canvas->Refresh();
  }

  // Pointer presses reach UI handlers only with an event system and its input module.
  void AddEventSystem() {
    engine::GameObject& events = world.scene().CreateObject("EventSystem");
    events.AddComponent<engine::EventSystem>();
    events.AddComponent<engine::StandaloneInputModule>();
  }

  // A centred rectangle; `build` adds its components before any of them wakes, as a scene
  // builder does, so data fields are in place when Awake runs.
  engine::GameObject& MakeUi(const std::string& name, engine::Transform* parent, engine::Vector2 size,
                             const std::function<void(engine::GameObject&)>& build = {}) {
    engine::Scene::ConstructionScope scope(world.scene());
    engine::GameObject& object =
        world.scene().CreateObject<engine::RectTransform>(name, parent != nullptr ? parent : &canvas->transform());
    static_cast<engine::RectTransform&>(object.transform()).SetSizeDelta(size);
    if (build) build(object);
    return object;
  }

  static marudo::AnimCurvInfo Curve(marudo::AnimCurv_ControlThingEnum thing, float from, float to, float speed = 0.0f) {
    marudo::AnimCurvInfo info;
    info.animCurv_controlThing = thing;
    info.animCurv = engine::AnimationCurve::Linear(0.0f, from, 1.0f, to);
    info.playSpeedPerone = speed;
    return info;
  }
  static marudo::AnimCurvPlan Plan(marudo::AnimCurv_SituationEnum situation, std::vector<marudo::AnimCurvInfo> infos) {
    marudo::AnimCurvPlan plan;
    plan.animCurv_situationEnum = situation;
    plan.animCurvInfos = std::move(infos);
    return plan;
  }
  // Grows and fades in on show, the reverse on hide.
  static std::vector<marudo::AnimCurvPlan> ScaleAndFadePlans(float speed = 0.0f) {
    using Thing = marudo::AnimCurv_ControlThingEnum;
    using Situation = marudo::AnimCurv_SituationEnum;
    return {Plan(Situation::On, {Curve(Thing::LocalScale, 0.0f, 1.0f, speed), Curve(Thing::Alpha, 0.0f, 1.0f, speed)}),
            Plan(Situation::Off, {Curve(Thing::LocalScale, 1.0f, 0.0f, speed), Curve(Thing::Alpha, 1.0f, 0.0f, speed)})};
  }

  testsupport::TestWorld world{testsupport::TestWorldSettings{.frameSeconds = 1.0 / 60, .dataDirectory = true}};
  engine::Canvas* canvas = nullptr;
};

}  // namespace gameuitest
