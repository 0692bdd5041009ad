// Scripts of raw pointer events against the touches each frame reports.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/input/scripted_input_source.h"

namespace engine {
namespace {

// "fingerId:Phase x,y" per touch in order, plus " +dx,dy" when the delta is not zero.
std::string Describe(const std::vector<Touch>& touches) {
  // Indexed by the numeric value of the phase, so the names must stay in the order of the enum; a
  // mismatch would print wrong words without a compile error.
  static const char* const kPhases[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
  std::ostringstream out;
  for (std::size_t i = 0; i < touches.size(); ++i) {
    const Touch& t = touches[i];
    if (i > 0) out << " | ";
    out << t.fingerId << ':' << kPhases[static_cast<int>(t.phase)] << ' ' << t.position.x << ',' << t.position.y;
    // The plus sign is literal text, so a delta of -5,0 would print as "+-5,0". An empty touch
    // list yields an empty string, which the tables use for "no touches".
    if (t.deltaPosition.x != 0.0f || t.deltaPosition.y != 0.0f) {
      out << " +" << t.deltaPosition.x << ',' << t.deltaPosition.y;
    }
  }
  return out.str();
}

// Sets the kind, button and position; the other fields keep their defaults.
InputEvent MouseButtonEvent(InputEvent::Kind kind, int button, Vector2 position) {
  InputEvent event;
  event.kind = kind;
  event.mouseButton = button;
  event.position = position;
  return event;
}

// The length of the frame list decides how many frames run, so a trailing "" proves that the touch
// is gone after its last report.
struct PhaseCase {
  const char* name;
  std::function<void(ScriptedInputSource&)> script;
  // Index is the frame number, starting at frame 0.
  std::vector<std::string> frames;
};

class TouchPhases : public ::testing::TestWithParam<PhaseCase> {};

TEST_P(TouchPhases, MatchTheScriptFrameByFrame) {
  InputSystem system;
  // The system takes ownership, and the returned reference keeps the concrete type so the test can
  // still script the source.
  auto& source = system.AddSource(std::make_unique<ScriptedInputSource>());
  // The whole script is queued before frame 0; the frame number given with each event decides when
  // it is due.
  GetParam().script(source);
  for (int frame = 0; frame < static_cast<int>(GetParam().frames.size()); ++frame) {
    system.BeginFrame(frame);
    EXPECT_EQ(Describe(system.touches()), GetParam().frames[frame]) << "frame " << frame;
    EXPECT_EQ(system.touchCount(), static_cast<int>(system.touches().size()));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, TouchPhases,
    ::testing::Values(
        PhaseCase{"PressHoldMoveRelease",
                  [](ScriptedInputSource& s) {
                    // No finger id is given here, and the touch is reported as finger 0. The delta
                    // of frame 3 is 15 - 10 = 5, and it is back to zero in frame 4.
                    s.PressAt(1, {10, 20});
                    s.MoveAt(3, {15, 20});
                    s.ReleaseAt(5);
                  },
                  {"", "0:Began 10,20", "0:Stationary 10,20", "0:Moved 15,20 +5,0", "0:Stationary 15,20",
                   "0:Ended 15,20", ""}},
        PhaseCase{"ReleaseAfterAMoveInTheSameFrameEndsAtTheNewPosition",
                  [](ScriptedInputSource& s) {
                    s.PressAt(1, {10, 20});
                    // Both events fall in frame 2, which has one report per finger: Ended wins
                    // over Moved but carries the move's delta, 30 - 10 = 20.
                    s.MoveAt(2, {30, 20});
                    s.ReleaseAt(2);
                  },
                  {"", "0:Began 10,20", "0:Ended 30,20 +20,0", ""}},
        PhaseCase{"TapWithinOneFrameIsNotLost",
                  [](ScriptedInputSource& s) {
                    s.PressAt(1, {5, 5});
                    // Began takes frame 1, so the release is held over and reported as Ended in
                    // frame 2.
                    s.ReleaseAt(1);
                  },
                  {"", "0:Began 5,5", "0:Ended 5,5", ""}},
        PhaseCase{"TwoTapsWithinOneFrameSpreadOverFrames",
                  [](ScriptedInputSource& s) {
                    s.PressAt(1, {5, 5});
                    s.ReleaseAt(1);
                    // Four events of one finger in frame 1 need four frames, 1 to 4, because each
                    // frame reports one phase per finger.
                    s.PressAt(1, {6, 6});
                    s.ReleaseAt(1);
                  },
                  {"", "0:Began 5,5", "0:Ended 5,5", "0:Began 6,6", "0:Ended 6,6", ""}},
        PhaseCase{"MoveInThePressFrameShowsNextFrame",
                  [](ScriptedInputSource& s) {
                    s.PressAt(1, {0, 0});
                    // Began keeps the press position 0,0; the move is carried into frame 2 with
                    // its full delta.
                    s.MoveAt(1, {4, 3});
                  },
                  {"", "0:Began 0,0", "0:Moved 4,3 +4,3", "0:Stationary 4,3"}},
        PhaseCase{"TapAtReleasesOnTheNextFrame", [](ScriptedInputSource& s) { s.TapAt(2, {7, 8}); },
                  {"", "", "0:Began 7,8", "0:Ended 7,8", ""}},
        PhaseCase{"TwoFingersKeepTheOrderTheyWentDown",
                  [](ScriptedInputSource& s) {
                    // Finger 1 goes down before finger 0 and is listed first, so order follows the
                    // presses and not the ids. Pressed again in frame 4, it joins at the end,
                    // behind finger 0.
                    s.PressAt(1, {1, 1}, 1);
                    s.PressAt(2, {2, 2}, 0);
                    s.ReleaseAt(3, 1);
                    s.MoveAt(3, {3, 3}, 0);
                    s.PressAt(4, {9, 9}, 1);
                  },
                  {"", "1:Began 1,1", "1:Stationary 1,1 | 0:Began 2,2", "1:Ended 1,1 | 0:Moved 3,3 +1,1",
                   "0:Stationary 3,3 | 1:Began 9,9"}},
        PhaseCase{"FingersDownInOneFrameKeepEventOrder",
                  [](ScriptedInputSource& s) {
                    s.PressAt(1, {2, 0}, 2);
                    s.PressAt(1, {0, 0}, 0);
                  },
                  {"", "2:Began 2,0 | 0:Began 0,0"}},
        PhaseCase{"CancelReportsCanceledOnce",
                  [](ScriptedInputSource& s) {
                    s.PressAt(1, {1, 2});
                    // The canceled touch is reported at its last position in frame 2 and is gone
                    // in frame 3.
                    s.CancelAt(2);
                  },
                  {"", "0:Began 1,2", "0:Canceled 1,2", ""}},
        PhaseCase{"MouseButtonOneIsNotATouch",
                  [](ScriptedInputSource& s) {
                    s.SendAt(1, MouseButtonEvent(InputEvent::Kind::PointerDown, 1, {3, 3}));
                    s.SendAt(2, MouseButtonEvent(InputEvent::Kind::PointerMove, 1, {4, 4}));
                    s.SendAt(3, MouseButtonEvent(InputEvent::Kind::PointerUp, 1, {4, 4}));
                  },
                  {"", "", "", "", ""}},
        PhaseCase{"HoverAndStrayReleaseMakeNoTouch",
                  [](ScriptedInputSource& s) {
                    s.MoveAt(1, {3, 3});
                    // Finger 4 never went down, so its release must not produce an Ended.
                    s.ReleaseAt(2, 4);
                  },
                  {"", "", ""}},
        PhaseCase{"RepeatedDownKeepsTheTouchGoing",
                  [](ScriptedInputSource& s) {
                    s.PressAt(1, {1, 1});
                    // A second down for a finger that is already down acts as a move, with delta 2
                    // - 1 = 1, and not as a new Began.
                    s.PressAt(2, {2, 1});
                  },
                  {"", "0:Began 1,1", "0:Moved 2,1 +1,0", "0:Stationary 2,1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SingleTouchMode, IgnoresASecondFingerUntilItLifts) {
  InputSystem system;
  system.SetMultiTouchEnabled(false);
  auto& source = system.AddSource(std::make_unique<ScriptedInputSource>());
  source.PressAt(1, {1, 1}, 0);
  // Finger 0 is still down, so finger 1 is ignored for this whole press. Finger 0 lifting in frame
  // 3 does not promote it, which leaves frames 4 and 5 empty; its fresh press in frame 6 counts.
  source.PressAt(2, {2, 2}, 1);
  source.ReleaseAt(3, 0);
  source.MoveAt(4, {3, 3}, 1);  // still the ignored finger
  source.ReleaseAt(5, 1);
  source.PressAt(6, {4, 4}, 1);

  const std::vector<std::string> expected = {"", "0:Began 1,1", "0:Stationary 1,1", "0:Ended 1,1", "", "",
                                             "1:Began 4,4"};
  for (int frame = 0; frame < static_cast<int>(expected.size()); ++frame) {
    system.BeginFrame(frame);
    EXPECT_EQ(Describe(system.touches()), expected[frame]) << "frame " << frame;
  }
}

}  // namespace
}  // namespace engine
