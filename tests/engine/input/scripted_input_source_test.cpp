/*
 * Polls a ScriptedInputSource directly, with no InputSystem, and compares what it hands over as
 * text. This fixes the order and timing of events scripted for a frame and of those queued for the
 * next poll.
 */
#include "engine/input/scripted_input_source.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace engine {
namespace {

// "Down0@1,2 Up0@1,2 Key+32 ..." in delivery order.
std::string Polled(ScriptedInputSource& source, int frame) {
  std::vector<InputEvent> events;
  source.Poll(frame, events);
  std::ostringstream out;
  for (const auto& e : events) {
    if (!out.str().empty()) out << ' ';
    switch (e.kind) {
      case InputEvent::Kind::PointerDown: out << "Down"; break;
      case InputEvent::Kind::PointerMove: out << "Move"; break;
      case InputEvent::Kind::PointerUp: out << "Up"; break;
      case InputEvent::Kind::PointerCancel: out << "Cancel"; break;
      // Key events have no pointer or position, so continue skips the shared output after the
      // switch.
      case InputEvent::Kind::KeyDown: out << "Key+" << static_cast<int>(e.key); continue;
      case InputEvent::Kind::KeyUp: out << "Key-" << static_cast<int>(e.key); continue;
    }
    out << e.pointerId << '@' << e.position.x << ',' << e.position.y;
  }
  return out.str();
}

TEST(ScriptedInputSource, DeliversEachFramesEventsInTheOrderAdded) {
  ScriptedInputSource source;
  source.ReleaseAt(3);
  source.PressAt(1, {1, 2});
  source.MoveAt(2, {3, 4});
  source.PressAt(2, {9, 9}, 1);
  // Without a third argument the release falls on the next frame, hence Key-32 in frame 3.
  source.KeyDownAt(2, KeyCode::Space);

  EXPECT_EQ(Polled(source, 0), "");
  EXPECT_EQ(Polled(source, 1), "Down0@1,2");
  EXPECT_EQ(Polled(source, 2), "Move0@3,4 Down1@9,9 Key+32");
  // The release was scripted before the move but takes the position the pointer has when sent.
  EXPECT_EQ(Polled(source, 3), "Up0@3,4 Key-32");
  EXPECT_FALSE(source.HasPending());
}

TEST(ScriptedInputSource, SkippedFramesDelayEventsInsteadOfDroppingThem) {
  ScriptedInputSource source;
  source.TapAt(2, {5, 5});
  source.KeyDownAt(3, KeyCode::Escape, 2);
  // The events were due in frames 2, 3, 3 and 5. A poll at frame 10 hands over all that is due,
  // still in that order.
  EXPECT_EQ(Polled(source, 10), "Down0@5,5 Up0@5,5 Key+27 Key-27");
}

TEST(ScriptedInputSource, ScriptedEventsComeBeforeQueuedOnesInAPoll) {
  ScriptedInputSource source;
  source.Press({7, 7}, 2);
  source.PressAt(4, {1, 1});
  source.Tap({3, 3}, 1);
  EXPECT_TRUE(source.HasPending());
  EXPECT_EQ(Polled(source, 4), "Down0@1,1 Down2@7,7 Down1@3,3");
  source.Release(2);
  // The tap's up was already waiting from the previous poll, so it comes before the Release called
  // after it.
  EXPECT_EQ(Polled(source, 5), "Up1@3,3 Up2@7,7");
  EXPECT_EQ(Polled(source, 6), "");
}

TEST(ScriptedInputSource, IsPressedTracksWhatWasSentNotWhatWasQueued) {
  ScriptedInputSource source;
  source.PressAt(1, {0, 0});
  source.Press({0, 0}, 1);
  EXPECT_FALSE(source.IsPressed(0));
  EXPECT_FALSE(source.IsPressed(1));
  // Frame 0 is too early for the press scripted at 1, but the queued one goes out with any poll.
  Polled(source, 0);
  EXPECT_FALSE(source.IsPressed(0));
  EXPECT_TRUE(source.IsPressed(1));
  Polled(source, 1);
  EXPECT_TRUE(source.IsPressed(0));
  source.CancelAt(2);
  source.Release(1);
  Polled(source, 2);
  EXPECT_FALSE(source.IsPressed(0));
  EXPECT_FALSE(source.IsPressed(1));
}

}  // namespace
}  // namespace engine
