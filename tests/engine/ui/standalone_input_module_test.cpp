/*
 * Drives the standalone input module with scripted presses, moves and releases, and checks which
 * UI elements receive which events. The fixture sets up an EventSystem, the module and one centred
 * Button on a 1000 by 2000 pixel screen, and counts that button's clicks. Scripted input takes
 * effect when a frame runs, so the tests step the world before they read clicks, selection state
 * or a trace. Further elements laid over the button, or away from it, show how the hit element is
 * chosen and which handler its events reach.
 */
#include "engine/ui/standalone_input_module.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

// A game-style handler: a behaviour implementing the pointer interfaces directly.
class HoldArea : public MonoBehaviour, public IPointerDownHandler, public IPointerUpHandler {
 public:
  // Owned by the test, and has to be set before a frame delivers a pointer event, because both
  // handlers write through it.
  std::vector<std::string>* trace = nullptr;
  void OnPointerDown(PointerEventData& data) override { trace->push_back("down@" + std::to_string(data.pointerId)); }
  void OnPointerUp(PointerEventData& data) override { trace->push_back("up@" + std::to_string(data.pointerId)); }
};

class InputModuleTest : public uitest::UiFixture {
 protected:
  InputModuleTest() {
    GameObject& events = world.scene().CreateObject("EventSystem");
    events.AddComponent<EventSystem>();
    events.AddComponent<StandaloneInputModule>();
    canvas = &MakeCanvas("Canvas");
    // The centre is at pixel (500, 1000), so the button covers x 400 to 600 and y 950 to 1050.
    // kOnButton lies inside; kOffButton, at y 1300, is 250 pixels past the edge.
    button = &MakeGraphic<Image>("Button", canvas->transform(), Vector2::zero, {200.0f, 100.0f}).gameObject().AddComponent<Button>();
    button->onClick.Add([this] { ++clicks; });
  }

  // Press at one point, optionally move, release: one frame each.
  void Gesture(Vector2 press, Vector2 release) {
    world.script().Press(press);
    world.Frame();
    if (release != press) {
      world.script().Move(release);
      world.Frame();
    }
    world.script().Release();
    world.Frame();
  }

  static constexpr Vector2 kOnButton{520.0f, 1010.0f};
  static constexpr Vector2 kOffButton{520.0f, 1300.0f};

  Canvas* canvas = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(InputModuleTest, ClicksAButtonOnReleaseOverIt) {
  world.script().Press(kOnButton);
  world.Frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
  world.script().Release();
  world.Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Normal);
}

TEST_F(InputModuleTest, NeedsPressAndReleaseOnTheSameButton) {
  // Neither sliding off before the release nor sliding on with the press already held may count.
  // The later 30 pixel drag ends at (550, 1010), still inside the button, so a moved pointer alone
  // does not cancel a click.
  Gesture(kOnButton, kOffButton);
  Gesture(kOffButton, kOnButton);
  EXPECT_EQ(clicks, 0);
  Gesture(kOnButton, kOnButton + Vector2(30.0f, 0.0f));
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputModuleTest, IgnoresButtonsThatCannotBeInteractedWith) {
  button->interactable = false;
  Gesture(kOnButton, kOnButton);
  button->interactable = true;
  // The button's own flag is back on here, so only the group on its parent canvas can block this
  // second gesture.
  canvas->gameObject().AddComponent<CanvasGroup>().interactable = false;
  Gesture(kOnButton, kOnButton);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Disabled);
}

TEST_F(InputModuleTest, AButtonsLabelPassesTheClickToTheButton) {
  // The label fills the button's whole rectangle and has no handler, so the click has to travel up
  // to the parent.
  auto& label = MakeGraphic<Text>("Label", button->transform(), Vector2::zero, {200.0f, 100.0f});
  label.text = "Next";
  Gesture(kOnButton, kOnButton);
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputModuleTest, ACoverWithoutHandlersSwallowsThePress) {
  // A later sibling that fills the screen takes the hit. Neither it nor its canvas handles clicks,
  // and the button is not its ancestor, so the event is not passed on to what lies beneath.
  MakeGraphic<Image>("Cover", canvas->transform(), Vector2::zero, {1000.0f, 2000.0f});
  Gesture(kOnButton, kOnButton);
  EXPECT_EQ(clicks, 0);
}

TEST_F(InputModuleTest, EventTriggersAndHandlersGetDownAndUp) {
  std::vector<std::string> trace;
  auto& trigger = MakeGraphic<Image>("Run", canvas->transform(), {0.0f, 500.0f}, {200.0f, 200.0f})
                      .gameObject()
                      .AddComponent<EventTrigger>();
  trigger.AddListener(EventTriggerType::PointerDown, [&](PointerEventData&) { trace.push_back("trigger down"); });
  trigger.AddListener(EventTriggerType::PointerUp, [&](PointerEventData&) { trace.push_back("trigger up"); });
  trigger.AddListener(EventTriggerType::PointerClick, [&](PointerEventData&) { trace.push_back("trigger click"); });
  auto& hold = MakeGraphic<Image>("Hold", canvas->transform(), {0.0f, -500.0f}, {200.0f, 200.0f})
                   .gameObject()
                   .AddComponent<HoldArea>();
  hold.trace = &trace;

  // The finger leaves the trigger before lifting: up still goes to it, but no click.
  Gesture({500.0f, 1500.0f}, {500.0f, 1800.0f});
  // Two fingers overlap: 0 holds the lower area while 1 presses the trigger. Both lift in the same
  // frame, and the trace expects finger 0 first, then up before click for finger 1.
  world.script().Press({500.0f, 500.0f}, 0);
  world.Frame();
  world.script().Press({500.0f, 1500.0f}, 1);
  world.Frame();
  world.script().Release(0);
  world.script().Release(1);
  world.Frame();
  EXPECT_EQ(trace, (std::vector<std::string>{"trigger down", "trigger up", "down@0", "trigger down", "up@0",
                                             "trigger up", "trigger click"}));
}

TEST_F(InputModuleTest, AHoveringMouseEntersAndExitsElements) {
  std::vector<std::string> trace;
  auto& panel = MakeRect("Panel", canvas->transform(), {0.0f, 500.0f}, {400.0f, 400.0f});
  panel.gameObject().AddComponent<EventTrigger>().AddListener(EventTriggerType::PointerExit,
                                                              [&](PointerEventData&) { trace.push_back("panel exit"); });
  auto& icon = MakeGraphic<Image>("Icon", panel, Vector2::zero, {100.0f, 100.0f});
  auto& iconTrigger = icon.gameObject().AddComponent<EventTrigger>();
  iconTrigger.AddListener(EventTriggerType::PointerEnter, [&](PointerEventData& data) {
    trace.push_back("icon enter@" + std::to_string(data.pointerId));
  });
  iconTrigger.AddListener(EventTriggerType::PointerExit, [&](PointerEventData&) { trace.push_back("icon exit"); });

  world.script().Move({500.0f, 1500.0f});
  world.Frame();
  world.Frames(3);  // resting: nothing new
  // Still inside the icon, which covers x 450 to 550 and y 1450 to 1550, so moving within an
  // element raises no second enter.
  world.script().Move({510.0f, 1510.0f});
  world.Frame();
  world.script().Move({500.0f, 100.0f});
  world.Frame();
  // The panel has no graphic of its own, so it is entered and left through its icon.
  EXPECT_EQ(trace, (std::vector<std::string>{"icon enter@-1", "icon exit", "panel exit"}));
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Normal);
}

TEST_F(InputModuleTest, AClickHandlerMayDestroyItsButton) {
  // Runs after the counting listener and destroys the button while its own onClick is still being
  // raised. The member pointer must not be used after that; the second gesture finds nothing to
  // click.
  button->onClick.Add([this] { DestroyImmediate(&button->gameObject()); });
  Gesture(kOnButton, kOnButton);
  EXPECT_EQ(clicks, 1);
  Gesture(kOnButton, kOnButton);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine
