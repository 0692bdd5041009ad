// SDL events as the engine's input: positions flipped to the bottom-left and scaled to drawable
// pixels, fingers numbered in order of arrival, mouse buttons and keys mapped. No window is
// opened: events are made by hand and fed to a detached source.
#include "engine/gfx/window/sdl_input_source.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/input_system.h"

namespace {

using engine::InputEvent;
using engine::KeyCode;
using engine::SdlInputSource;
using engine::Vector2;
using engine::WindowMetrics;

// The first pair is the window size in points and the second the drawable size in pixels, so
// kPlain scales by 1 and kDoubled by 2 on both axes.
constexpr WindowMetrics kPlain{100, 200, 100, 200};
constexpr WindowMetrics kDoubled{100, 200, 200, 400};

// The position is in whole window points counted from the top-left, as SDL reports it. A which of
// 0 stands for an ordinary mouse; the touch tests pass SDL_TOUCH_MOUSEID instead.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.which = which;
  event.button.x = x;
  event.button.y = y;
  return event;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.which = which;
  event.motion.x = x;
  event.motion.y = y;
  return event;
}

// Unlike the mouse, a finger's x and y are fractions of the window from 0 to 1, counted from the
// top-left, so the source has to multiply by the drawable size.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = finger;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

// A non-zero repeat marks the events SDL sends while a key is held down.
SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.sym = sym;
  event.key.repeat = repeat;
  return event;
}

// The vector starts empty, so the result is just what the source queued since the previous Poll.
// The frame number is fixed at 1 because no test here depends on it.
std::vector<InputEvent> Drain(SdlInputSource& source) {
  std::vector<InputEvent> events;
  source.Poll(1, events);
  return events;
}

// The expected values follow from x = (point + 0.5) * scale and y = drawable height - (point +
// 0.5) * scale. For point 10, 20 on kDoubled that is 10.5 * 2 = 21 and 400 - 20.5 * 2 = 359.
TEST(SdlInputSourceTest, MousePositionsArePixelCentresFromTheBottomLeftOfTheDrawable) {
  struct Case {
    WindowMetrics metrics;
    int x, y;
    Vector2 expected;
  };
  const Case cases[] = {
      {kPlain, 0, 0, {0.5f, 199.5f}},       // top-left pixel
      {kPlain, 99, 199, {99.5f, 0.5f}},     // bottom-right pixel
      {kPlain, 10, 20, {10.5f, 179.5f}},
      {kDoubled, 10, 20, {21.0f, 359.0f}},  // two drawable pixels per point
      {kDoubled, 0, 199, {1.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    // A fresh source for each case keeps a button left down by one case from affecting the next.
    SdlInputSource source;
    source.HandleEvent(MouseMotion(c.x, c.y), c.metrics);
    source.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, c.x, c.y), c.metrics);
    const auto events = Drain(source);
    // This has to be an ASSERT, since events[0] and events[1] are read below.
    ASSERT_EQ(events.size(), 2u);
    for (const InputEvent& event : events) {
      EXPECT_EQ(event.pointerId, 0);
      EXPECT_FLOAT_EQ(event.position.x, c.expected.x) << "point " << c.x << ", " << c.y;
      EXPECT_FLOAT_EQ(event.position.y, c.expected.y) << "point " << c.x << ", " << c.y;
    }
    EXPECT_EQ(events[0].kind, InputEvent::Kind::PointerMove);
    EXPECT_EQ(events[1].kind, InputEvent::Kind::PointerDown);
  }
}

// All three buttons report pointer 0 and are told apart by mouseButton alone. The numbers are not
// SDL's order: right is 1 and middle is 2.
TEST(SdlInputSourceTest, MouseButtonsMapToThePrimaryPointerAndSecondaryButtons) {
  struct Case {
    Uint8 sdlButton;
    int mouseButton;
  };
  const Case cases[] = {{SDL_BUTTON_LEFT, 0}, {SDL_BUTTON_RIGHT, 1}, {SDL_BUTTON_MIDDLE, 2}};
  for (const Case& c : cases) {
    SdlInputSource source;
    source.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, c.sdlButton, 5, 5), kPlain);
    source.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, c.sdlButton, 6, 7), kPlain);
    const auto events = Drain(source);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::PointerDown);
    EXPECT_EQ(events[1].kind, InputEvent::Kind::PointerUp);
    for (const InputEvent& event : events) {
      EXPECT_EQ(event.pointerId, 0);
      EXPECT_EQ(event.mouseButton, c.mouseButton) << "SDL button " << int(c.sdlButton);
    }
    // The release was made at x 6 and the press at x 5, so 6.5 shows that a release carries its
    // own position and not that of the press.
    EXPECT_FLOAT_EQ(events[1].position.x, 6.5f);
  }

  SdlInputSource source;
  source.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 5, 5), kPlain);
  EXPECT_TRUE(Drain(source).empty()) << "side buttons have no engine button";
}

// SDL can send mouse events made from a touch next to the finger events, marked with
// SDL_TOUCH_MOUSEID. Letting them through would report the same touch twice, so press, motion and
// release must all vanish.
TEST(SdlInputSourceTest, MouseEventsSynthesizedFromTouchesAreDropped) {
  SdlInputSource source;
  source.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID), kPlain);
  source.HandleEvent(MouseMotion(6, 6, SDL_TOUCH_MOUSEID), kPlain);
  source.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 6, 6, SDL_TOUCH_MOUSEID), kPlain);
  EXPECT_TRUE(Drain(source).empty());
}

// SDL's finger ids are arbitrary numbers, while the engine wants small ones that are reused. Id 0
// goes to finger 701, is freed by its release and then goes to finger 9, while finger 42 keeps id
// 1 throughout.
TEST(SdlInputSourceTest, FingersTakeTheLowestFreePointerIdInOrderOfArrival) {
  SdlInputSource source;
  source.HandleEvent(Finger(SDL_FINGERDOWN, 701, 0.25f, 0.25f), kDoubled);  // → 0
  source.HandleEvent(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f), kDoubled);     // → 1
  source.HandleEvent(Finger(SDL_FINGERUP, 701, 0.3f, 0.25f), kDoubled);     // 0 is free again
  source.HandleEvent(Finger(SDL_FINGERDOWN, 9, 0.75f, 1.0f), kDoubled);     // → 0
  source.HandleEvent(Finger(SDL_FINGERMOTION, 42, 0.5f, 0.0f), kDoubled);
  source.HandleEvent(Finger(SDL_FINGERMOTION, 555, 0.5f, 0.5f), kDoubled);  // never went down
  const auto events = Drain(source);

  struct Expected {
    InputEvent::Kind kind;
    int pointerId;
    Vector2 position;
  };
  // Fingers get no half-pixel shift: 0.25, 0.25 on the 200 x 400 drawable gives 0.25 * 200 = 50
  // and (1 - 0.25) * 400 = 300. Six events went in and five are expected, because the motion of
  // finger 555 is dropped.
  const Expected expected[] = {
      {InputEvent::Kind::PointerDown, 0, {50.0f, 300.0f}},
      {InputEvent::Kind::PointerDown, 1, {100.0f, 200.0f}},
      {InputEvent::Kind::PointerUp, 0, {60.0f, 300.0f}},
      {InputEvent::Kind::PointerDown, 0, {150.0f, 0.0f}},
      {InputEvent::Kind::PointerMove, 1, {100.0f, 400.0f}},
  };
  ASSERT_EQ(events.size(), std::size(expected));
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].kind, expected[i].kind) << "event " << i;
    EXPECT_EQ(events[i].pointerId, expected[i].pointerId) << "event " << i;
    EXPECT_EQ(events[i].mouseButton, 0) << "event " << i;
    EXPECT_FLOAT_EQ(events[i].position.x, expected[i].position.x) << "event " << i;
    EXPECT_FLOAT_EQ(events[i].position.y, expected[i].position.y) << "event " << i;
  }
}

TEST(SdlInputSourceTest, FirstFingerIsTouchZeroAndPressesMouseButtonZero) {
  SdlInputSource source;
  engine::InputSystem input;
  // The plain pointer leaves the source owned by the test, which takes it out again at the end.
  input.AddSource(&source);
  source.HandleEvent(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f), kPlain);
  source.HandleEvent(Finger(SDL_FINGERDOWN, 78, 0.1f, 0.1f), kPlain);
  input.BeginFrame(1);
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.touches()[0].fingerId, 0);
  EXPECT_EQ(input.touches()[1].fingerId, 1);
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  // The first finger gives (1 - 0.5) * 200 = 100. The second would give 180, so this also shows
  // that it does not move the mouse.
  EXPECT_FLOAT_EQ(input.mousePosition().y, 100.0f);
  input.RemoveSource(&source);
}

// The mapping is a static function, so no event or source is needed. Caps Lock and the media key
// stand for keys without an engine code, which must come back as None.
TEST(SdlInputSourceTest, KeysMapToEngineKeyCodes) {
  struct Case {
    SDL_Keycode sdl;
    KeyCode engine;
  };
  const Case cases[] = {
      {SDLK_a, KeyCode::A},           {SDLK_z, KeyCode::Z},          {SDLK_0, KeyCode::Alpha0},
      {SDLK_9, KeyCode::Alpha9},      {SDLK_SPACE, KeyCode::Space},  {SDLK_RETURN, KeyCode::Return},
      {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_UP, KeyCode::UpArrow},   {SDLK_DOWN, KeyCode::DownArrow},
      {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_RIGHT, KeyCode::RightArrow}, {SDLK_F1, KeyCode::F1},
      {SDLK_F12, KeyCode::F12},       {SDLK_LSHIFT, KeyCode::LeftShift}, {SDLK_RSHIFT, KeyCode::RightShift},
      {SDLK_LCTRL, KeyCode::LeftControl}, {SDLK_RCTRL, KeyCode::RightControl}, {SDLK_BACKSPACE, KeyCode::Backspace},
      {SDLK_KP_0, KeyCode::Keypad0},  {SDLK_KP_9, KeyCode::Keypad9}, {SDLK_COMMA, KeyCode::Comma},
      {SDLK_CAPSLOCK, KeyCode::None}, {SDLK_AUDIOPLAY, KeyCode::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SdlInputSource::ToKeyCode(c.sdl), c.engine) << SDL_GetKeyName(c.sdl);
  }
}

TEST(SdlInputSourceTest, KeyRepeatsAndUnknownKeysSendNothing) {
  SdlInputSource source;
  source.HandleEvent(Key(SDL_KEYDOWN, SDLK_w), kPlain);
  // The set repeat flag is the only difference from the press above, and it is enough for the
  // event to be dropped.
  source.HandleEvent(Key(SDL_KEYDOWN, SDLK_w, 1), kPlain);
  source.HandleEvent(Key(SDL_KEYDOWN, SDLK_AUDIOPLAY), kPlain);
  source.HandleEvent(Key(SDL_KEYUP, SDLK_w), kPlain);
  source.HandleEvent(Key(SDL_KEYUP, SDLK_e), kPlain);  // was never down
  const auto events = Drain(source);
  // Of the five events only the first press and the release of W get through. A release whose
  // press was never seen is dropped even though E is a mapped key.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, InputEvent::Kind::KeyDown);
  EXPECT_EQ(events[1].kind, InputEvent::Kind::KeyUp);
  EXPECT_EQ(events[0].key, KeyCode::W);
  EXPECT_EQ(events[1].key, KeyCode::W);
  EXPECT_TRUE(Drain(source).empty()) << "Poll hands each event over once";
}

}  // namespace
