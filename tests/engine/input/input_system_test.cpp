/*
 * Feeds scripted events to an InputSystem, steps its frames by hand and checks the touches, mouse
 * buttons and keys it reports. BeginFrame polls the sources, so events must be scripted or queued
 * before the frame that should show them. Button and key timing is a table: a case scripts a
 * source, picks a reader and lists the expected text per frame. Further tests cover the mouse
 * position, queued input, the life of sources and the limits on bad or excessive events. The last
 * ones use the static current-system pointer, which has to be null again when they end.
 */
#include "engine/input/input_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/scripted_input_source.h"
#include "tests/support/log_capture.h"

namespace engine {
namespace {

// Used with Send and SendAt where a test needs a mouse button other than 0, which the tests do not
// ask of Press and Tap.
InputEvent PointerEvent(InputEvent::Kind kind, Vector2 position, int pointerId = 0, int mouseButton = 0) {
  InputEvent event;
  event.kind = kind;
  event.pointerId = pointerId;
  event.mouseButton = mouseButton;
  event.position = position;
  return event;
}

// Lets a test put a key's down and up in the same frame, whereas KeyDownAt by default places the
// release one frame later.
InputEvent KeyEvent(InputEvent::Kind kind, KeyCode key) {
  InputEvent event;
  event.kind = kind;
  event.key = key;
  return event;
}

// Per frame, three letters: D (went down), H (held), U (went up), '-' where false.
using ButtonReader = std::function<std::string(const InputSystem&)>;

// The button is captured by value because the reader is stored in the test table and runs long
// after this call. The frame of a press reads "DH-" and the frame of a release "--U", where held
// is already false.
ButtonReader MouseButton(int button) {
  return [button](const InputSystem& s) {
    return std::string{s.GetMouseButtonDown(button) ? 'D' : '-', s.GetMouseButton(button) ? 'H' : '-',
                       s.GetMouseButtonUp(button) ? 'U' : '-'};
  };
}

ButtonReader Key(KeyCode key) {
  return [key](const InputSystem& s) {
    return std::string{s.GetKeyDown(key) ? 'D' : '-', s.GetKey(key) ? 'H' : '-', s.GetKeyUp(key) ? 'U' : '-'};
  };
}

// The third letter is fixed at '-', so the frame in which the last key goes up reads "---".
ButtonReader AnyKey() {
  return [](const InputSystem& s) {
    return std::string{s.anyKeyDown() ? 'D' : '-', s.anyKey() ? 'H' : '-', '-'};
  };
}

// The name becomes part of the test's name, so GoogleTest needs it to be unique in the table and
// made of letters, digits or underscores. The length of frames also decides how many frames are
// run.
struct ButtonCase {
  const char* name;
  std::function<void(ScriptedInputSource&)> script;
  ButtonReader read;
  std::vector<std::string> frames;  // from frame 0
};

class ButtonFrames : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(ButtonFrames, ReportDownHeldAndUpInTheRightFrames) {
  InputSystem system;
  auto& source = system.AddSource(std::make_unique<ScriptedInputSource>());
  // The whole script is laid down before frame 0, so the frame numbers in it match the indices of
  // the expected list.
  GetParam().script(source);
  for (int frame = 0; frame < static_cast<int>(GetParam().frames.size()); ++frame) {
    // The state is read after BeginFrame, which is what polls the source and moves the down and up
    // flags on.
    system.BeginFrame(frame);
    EXPECT_EQ(GetParam().read(system), GetParam().frames[frame]) << "frame " << frame;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ButtonFrames,
    ::testing::Values(
        ButtonCase{"PointerZeroIsMouseButtonZero",
                   [](ScriptedInputSource& s) {
                     // Frame 2 has no event of its own: held carries over from the press, while
                     // down lasts for frame 1 only.
                     s.PressAt(1, {1, 1});
                     s.ReleaseAt(3);
                   },
                   MouseButton(0), {"---", "DH-", "-H-", "--U", "---"}},
        ButtonCase{"MouseTapWithinOneFrameGoesUpNextFrame",
                   [](ScriptedInputSource& s) {
                     // Both events arrive in frame 1, but the up is kept back until frame 2.
                     // Otherwise code that looks once per frame could miss the tap or see down and
                     // up together.
                     s.PressAt(1, {1, 1});
                     s.ReleaseAt(1);
                   },
                   MouseButton(0), {"---", "DH-", "--U", "---"}},
        ButtonCase{"SecondFingerIsNotTheMouse", [](ScriptedInputSource& s) { s.TapAt(1, {1, 1}, 1); },
                   MouseButton(0), {"---", "---", "---"}},
        ButtonCase{"CanceledTouchReleasesTheMouse",
                   [](ScriptedInputSource& s) {
                     // For the mouse a cancel counts as a release, so code waiting for the button
                     // to go up is not left hanging.
                     s.PressAt(1, {1, 1});
                     s.CancelAt(2);
                   },
                   MouseButton(0), {"---", "DH-", "--U", "---"}},
        ButtonCase{"RightButtonDrivesButtonOne",
                   [](ScriptedInputSource& s) {
                     // The pointer is still 0; the last argument picks the button.
                     s.SendAt(1, PointerEvent(InputEvent::Kind::PointerDown, {1, 1}, 0, 1));
                     s.SendAt(3, PointerEvent(InputEvent::Kind::PointerUp, {1, 1}, 0, 1));
                   },
                   MouseButton(1), {"---", "DH-", "-H-", "--U", "---"}},
        ButtonCase{"RightButtonLeavesButtonZeroAlone",
                   [](ScriptedInputSource& s) {
                     // The same kind of press as in the case above, now read through button 0,
                     // which must not react to it.
                     s.SendAt(1, PointerEvent(InputEvent::Kind::PointerDown, {1, 1}, 0, 1));
                     s.SendAt(2, PointerEvent(InputEvent::Kind::PointerUp, {1, 1}, 0, 1));
                   },
                   MouseButton(0), {"---", "---", "---"}},
        ButtonCase{"MiddleButtonPressAndReleaseInOneFrame",
                   [](ScriptedInputSource& s) {
                     // Holding back an up that arrives with its down applies to the other mouse
                     // buttons too, not just to touches.
                     s.SendAt(1, PointerEvent(InputEvent::Kind::PointerDown, {1, 1}, 0, 2));
                     s.SendAt(1, PointerEvent(InputEvent::Kind::PointerUp, {1, 1}, 0, 2));
                   },
                   MouseButton(2), {"---", "DH-", "--U", "---"}},
        ButtonCase{"OutOfRangeButtonsReadAsNeverPressed",
                   [](ScriptedInputSource& s) { s.PressAt(1, {1, 1}); }, MouseButton(3), {"---", "---"}},
        ButtonCase{"KeyDownAtReleasesOnTheNextFrame",
                   [](ScriptedInputSource& s) { s.KeyDownAt(1, KeyCode::Space); }, Key(KeyCode::Space),
                   {"---", "DH-", "--U", "---"}},
        ButtonCase{"HeldKeyIsDownOnce",
                   [](ScriptedInputSource& s) {
                     // The last argument is the number of frames until an automatic release: 2
                     // from frame 1 releases in frame 3. With 0 there is none, so A stays down
                     // until KeyUpAt.
                     s.KeyDownAt(1, KeyCode::A, 0);
                     s.KeyDownAt(2, KeyCode::A, 0);  // a repeat from the device
                     s.KeyUpAt(4, KeyCode::A);
                   },
                   Key(KeyCode::A), {"---", "DH-", "-H-", "-H-", "--U", "---"}},
        ButtonCase{"KeyDownAndUpInOneFrameAreSeenInTwoFrames",
                   [](ScriptedInputSource& s) {
                     // Keys follow the same rule as pointers: the up waits for frame 2 when it
                     // arrives together with its down.
                     s.SendAt(1, KeyEvent(InputEvent::Kind::KeyDown, KeyCode::Return));
                     s.SendAt(1, KeyEvent(InputEvent::Kind::KeyUp, KeyCode::Return));
                   },
                   Key(KeyCode::Return), {"---", "DH-", "--U", "---"}},
        ButtonCase{"OtherKeysDoNotLeak", [](ScriptedInputSource& s) { s.KeyDownAt(1, KeyCode::LeftShift, 2); },
                   Key(KeyCode::RightShift), {"---", "---", "---", "---"}},
        ButtonCase{"MouseKeyCodesMirrorTheMouse", [](ScriptedInputSource& s) { s.TapAt(1, {1, 1}); },
                   Key(KeyCode::Mouse0), {"---", "DH-", "--U", "---"}},
        ButtonCase{"MouseKeyEventsDriveTheMouse",
                   [](ScriptedInputSource& s) { s.KeyDownAt(1, KeyCode::Mouse1, 2); }, MouseButton(1),
                   {"---", "DH-", "-H-", "--U"}},
        ButtonCase{"AnyKeyCountsKeysAndMouseButtons",
                   [](ScriptedInputSource& s) {
                     // Escape goes up in frame 1 + 2 = 3, which leaves nothing held there. The tap
                     // in frame 4 therefore counts as a new down.
                     s.KeyDownAt(1, KeyCode::Escape, 2);
                     s.TapAt(4, {1, 1});
                   },
                   AnyKey(), {"---", "DH-", "-H-", "---", "DH-", "---"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MousePosition, FollowsPointerZeroWhetherPressedOrHovering) {
  InputSystem system;
  auto& source = system.AddSource(std::make_unique<ScriptedInputSource>());
  source.MoveAt(1, {3, 4});
  source.PressAt(2, {5, 6});
  source.MoveAt(3, {7, 8});
  source.PressAt(3, {100, 100}, 1);  // another finger is not the mouse
  source.ReleaseAt(4);
  source.SendAt(5, PointerEvent(InputEvent::Kind::PointerDown, {9, 10}, 0, 1));

  // The index is the frame number. Frame 0 has no events and reads the origin, frame 4 keeps 7, 8
  // because a release happens where the pointer already is, and frame 5 shows that a right-button
  // press moves the mouse as well.
  const std::vector<Vector3> expected = {{0, 0, 0}, {3, 4, 0}, {5, 6, 0}, {7, 8, 0}, {7, 8, 0}, {9, 10, 0}};
  for (int frame = 0; frame < static_cast<int>(expected.size()); ++frame) {
    system.BeginFrame(frame);
    const Vector3 position = system.mousePosition();
    EXPECT_EQ(position.x, expected[frame].x) << "frame " << frame;
    EXPECT_EQ(position.y, expected[frame].y) << "frame " << frame;
    EXPECT_EQ(position.z, 0.0f) << "frame " << frame;
  }
}

// Press, Tap and the like take no frame number: they wait for the next poll, which suits a bot
// that decides from what it has just seen.
TEST(ImmediateQueue, DeliversAtTheNextPollInCallOrder) {
  InputSystem system;
  auto& bot = system.AddSource(std::make_unique<ScriptedInputSource>());
  bot.Press({1, 1}, 1);
  bot.Tap({2, 2});
  bot.PressKey(KeyCode::Space);
  EXPECT_FALSE(bot.IsPressed(1)) << "nothing is sent before the poll";

  system.BeginFrame(1);
  // Touches are listed in order of arrival, not by finger id, so finger 1, pressed first, precedes
  // finger 0 from the tap.
  ASSERT_EQ(system.touchCount(), 2);
  EXPECT_EQ(system.touches()[0].fingerId, 1);
  EXPECT_EQ(system.touches()[1].fingerId, 0);
  EXPECT_EQ(system.touches()[1].phase, TouchPhase::Began);
  EXPECT_TRUE(system.GetKeyDown(KeyCode::Space));
  // The tap has sent only its down so far; its up follows with the next poll.
  EXPECT_TRUE(bot.IsPressed(0));
  EXPECT_TRUE(bot.IsPressed(1));

  // Decided after seeing frame 1: lands in frame 2, after the tap's own release.
  bot.Move({5, 1}, 1);
  system.BeginFrame(2);
  ASSERT_EQ(system.touchCount(), 2);
  EXPECT_EQ(system.touches()[0].phase, TouchPhase::Moved);
  // An ended touch is still listed for the frame in which it ends, which is why the count above is
  // 2. It is gone in frame 3.
  EXPECT_EQ(system.touches()[1].phase, TouchPhase::Ended);
  EXPECT_EQ(system.touches()[1].position, Vector2(2, 2));
  EXPECT_TRUE(system.GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(bot.IsPressed(0));

  bot.Release(1);
  system.BeginFrame(3);
  ASSERT_EQ(system.touchCount(), 1);
  EXPECT_EQ(system.touches()[0].phase, TouchPhase::Ended);
  // Release takes no position, so the touch ends where the last Move left it.
  EXPECT_EQ(system.touches()[0].position, Vector2(5, 1));
  EXPECT_FALSE(bot.IsPressed(1));
  EXPECT_FALSE(bot.HasPending());
}

TEST(Sources, RemovingASourceReleasesWhatItHeld) {
  InputSystem system;
  ScriptedInputSource borrowed;
  auto& owned = system.AddSource(std::make_unique<ScriptedInputSource>());
  // This overload borrows the source and leaves it to the caller, while the unique_ptr one above
  // hands it over to the system.
  system.AddSource(&borrowed);
  borrowed.Press({1, 1});
  borrowed.PressKey(KeyCode::W);
  borrowed.Send(PointerEvent(InputEvent::Kind::PointerDown, {1, 1}, 0, 1));
  owned.Press({8, 8}, 3);
  system.BeginFrame(1);
  // Three pointer presses make two touches, since the press of button 1 does not create one.
  ASSERT_EQ(system.touchCount(), 2);

  borrowed.Release();  // queued but never polled: the removal cancels instead
  system.RemoveSource(&borrowed);
  EXPECT_EQ(system.sourceCount(), 1u);
  system.BeginFrame(2);
  ASSERT_EQ(system.touchCount(), 2);
  // Finger 3 was queued last but comes first, because its source was added first and is polled
  // first.
  EXPECT_EQ(system.touches()[0].fingerId, 3);
  EXPECT_EQ(system.touches()[0].phase, TouchPhase::Stationary) << "the other source's finger stays";
  EXPECT_EQ(system.touches()[1].fingerId, 0);
  EXPECT_EQ(system.touches()[1].phase, TouchPhase::Canceled);
  // The removal lets go of everything the source held: the touch, both mouse buttons and the key.
  // The source is no longer polled, so these ups cannot come from its own queue.
  EXPECT_TRUE(system.GetMouseButtonUp(0));
  EXPECT_TRUE(system.GetMouseButtonUp(1));
  EXPECT_TRUE(system.GetKeyUp(KeyCode::W));

  system.BeginFrame(3);
  // Like an ended touch, a canceled one is listed for a single frame.
  ASSERT_EQ(system.touchCount(), 1);
  EXPECT_EQ(system.touches()[0].fingerId, 3);
  EXPECT_FALSE(system.anyKey());
}

TEST(Sources, SetSourceReplacesEveryOtherSource) {
  InputSystem system;
  ScriptedInputSource first;
  system.AddSource(&first);
  system.AddSource(&first);  // a second add is ignored
  EXPECT_EQ(system.sourceCount(), 1u);
  first.Press({1, 1});
  system.BeginFrame(1);

  auto& second = system.SetSource(std::make_unique<ScriptedInputSource>());
  EXPECT_EQ(system.sourceCount(), 1u);
  first.Press({2, 2}, 1);  // no longer polled
  second.Press({3, 3}, 2);
  system.BeginFrame(2);
  // One touch is the canceled finger of the replaced source and the other the new finger 2. A
  // third would mean that the old source was still being polled.
  ASSERT_EQ(system.touchCount(), 2);
  EXPECT_EQ(system.touches()[0].phase, TouchPhase::Canceled);
  EXPECT_EQ(system.touches()[1].fingerId, 2);

  // Null is refused at the call itself, for owned and borrowed sources alike.
  EXPECT_THROW(system.SetSource(std::unique_ptr<ScriptedInputSource>()), std::invalid_argument);
  EXPECT_THROW(system.AddSource(static_cast<IInputSource*>(nullptr)), std::invalid_argument);
}

TEST(Sources, AFloodOfPressesInOneFrameIsBoundedAndReported) {
  testsupport::LogCapture log;
  InputSystem system;
  auto& source = system.AddSource(std::make_unique<ScriptedInputSource>());
  // All 6000 events belong to one pointer in one frame. Only the first press can take effect
  // there, so the rest have to wait and soon pass the limit of 1024.
  for (int i = 0; i < 3000; ++i) {
    source.PressAt(1, {1, 1});
    source.ReleaseAt(1);
  }
  system.BeginFrame(1);
  EXPECT_EQ(system.touchCount(), 1);
  // Thousands of events are dropped, yet the warning may appear only once.
  EXPECT_EQ(log.Count(LogType::Warning,
                      "InputSystem: over 1024 input events are waiting for later frames, dropping the oldest; a "
                      "source sends several presses of one pointer or key per frame and should coalesce them"),
            1);
  // The most recent events survive, so the last release still arrives.
  int frame = 2;
  while (system.touchCount() > 0 && frame < 2000) system.BeginFrame(frame++);
  // The loop above stops at the first frame without a touch. Had the last release been dropped,
  // the touch would stay down until the frame limit and this check would fail.
  EXPECT_EQ(system.touchCount(), 0);
  EXPECT_FALSE(system.GetMouseButton(0));
}

TEST(Sources, UnknownMouseButtonsAreDroppedWithOneWarning) {
  testsupport::LogCapture log;
  InputSystem system;
  auto& source = system.AddSource(std::make_unique<ScriptedInputSource>());
  source.SendAt(1, PointerEvent(InputEvent::Kind::PointerDown, {1, 1}, 0, 5));
  source.SendAt(2, PointerEvent(InputEvent::Kind::PointerDown, {1, 1}, 0, 7));
  system.BeginFrame(1);
  system.BeginFrame(2);
  // The dropped press must leave no trace, neither as a held button nor as a touch.
  EXPECT_FALSE(system.anyKey());
  EXPECT_EQ(system.touchCount(), 0);
  // The whole list is compared, so a second warning for button 7 would fail the test.
  EXPECT_EQ(log.Messages(LogType::Warning),
            std::vector<std::string>{"InputSystem: ignoring pointer events for mouse button 5; sources report "
                                     "buttons 0 (primary), 1 (secondary) or 2 (middle) only"});
}

TEST(CurrentSystem, ScopedSetterRestoresThePreviousOne) {
  // A system left current by an earlier test in the same process would show up here.
  ASSERT_EQ(InputSystem::Current(), nullptr);
  InputSystem outer;
  {
    InputSystem::ScopedCurrent outerScope(outer);
    {
      InputSystem inner;
      // Declared after inner and so destroyed before it: the pointer is back on outer by the time
      // inner goes away.
      InputSystem::ScopedCurrent innerScope(inner);
      EXPECT_EQ(InputSystem::Current(), &inner);
    }
    EXPECT_EQ(InputSystem::Current(), &outer);
  }
  EXPECT_EQ(InputSystem::Current(), nullptr);
}

TEST(CurrentSystem, DestroyingTheCurrentSystemClearsIt) {
  auto system = std::make_unique<InputSystem>();
  InputSystem::SetCurrent(system.get());
  // Nothing calls SetCurrent(nullptr) here, so the destructor has to clear the pointer, which
  // would otherwise dangle.
  system.reset();
  EXPECT_EQ(InputSystem::Current(), nullptr);
}

}  // namespace
}  // namespace engine
