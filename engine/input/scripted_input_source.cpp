/*
 * Plays back prepared input as if it came from a device. Events are queued either for a frame
 * number, in script_, or for the coming polls, in next_ and afterNext_. Poll passes what is due
 * through Deliver, which fills in positions left open and tracks the pressed pointers. That
 * tracking thus follows what has been delivered, not what has been scheduled.
 */
#include "engine/input/scripted_input_source.h"

#include <utility>

namespace engine {

ScriptedInputSource::Pending ScriptedInputSource::PointerEvent(InputEvent::Kind kind, Vector2 position,
                                                                 int pointerId) {
  Pending pending;
  pending.event.kind = kind;
  pending.event.pointerId = pointerId;
  pending.event.position = position;
  return pending;
}

// The position passed here is a placeholder that Deliver replaces, so moves queued after this call
// but delivered earlier still count.
ScriptedInputSource::Pending ScriptedInputSource::LastPositionEvent(InputEvent::Kind kind, int pointerId) {
  Pending pending = PointerEvent(kind, Vector2(), pointerId);
  pending.atLastPosition = true;
  return pending;
}

ScriptedInputSource::Pending ScriptedInputSource::KeyEvent(InputEvent::Kind kind, KeyCode key) {
  Pending pending;
  pending.event.kind = kind;
  pending.event.key = key;
  return pending;
}

void ScriptedInputSource::PressAt(int frame, Vector2 position, int pointerId) {
  script_.emplace(frame, PointerEvent(InputEvent::Kind::PointerDown, position, pointerId));
}

void ScriptedInputSource::MoveAt(int frame, Vector2 position, int pointerId) {
  script_.emplace(frame, PointerEvent(InputEvent::Kind::PointerMove, position, pointerId));
}

void ScriptedInputSource::ReleaseAt(int frame, int pointerId) {
  script_.emplace(frame, LastPositionEvent(InputEvent::Kind::PointerUp, pointerId));
}

void ScriptedInputSource::CancelAt(int frame, int pointerId) {
  script_.emplace(frame, LastPositionEvent(InputEvent::Kind::PointerCancel, pointerId));
}

void ScriptedInputSource::TapAt(int frame, Vector2 position, int pointerId) {
  PressAt(frame, position, pointerId);
  // One frame later, so the press is visible for a full frame: a tap at frame 5 is released at
  // frame 6.
  ReleaseAt(frame + 1, pointerId);
}

void ScriptedInputSource::KeyDownAt(int frame, KeyCode key, int holdFrames) {
  script_.emplace(frame, KeyEvent(InputEvent::Kind::KeyDown, key));
  // A key pressed at frame 10 with holdFrames 3 reads as held in frames 10, 11 and 12 and goes up
  // in 13. Zero or less schedules no release.
  if (holdFrames > 0) KeyUpAt(frame + holdFrames, key);
}

void ScriptedInputSource::KeyUpAt(int frame, KeyCode key) {
  script_.emplace(frame, KeyEvent(InputEvent::Kind::KeyUp, key));
}

void ScriptedInputSource::SendAt(int frame, const InputEvent& event) { script_.emplace(frame, Pending{event}); }

void ScriptedInputSource::Press(Vector2 position, int pointerId) {
  next_.push_back(PointerEvent(InputEvent::Kind::PointerDown, position, pointerId));
}

void ScriptedInputSource::Move(Vector2 position, int pointerId) {
  next_.push_back(PointerEvent(InputEvent::Kind::PointerMove, position, pointerId));
}

void ScriptedInputSource::Release(int pointerId) {
  next_.push_back(LastPositionEvent(InputEvent::Kind::PointerUp, pointerId));
}

void ScriptedInputSource::Tap(Vector2 position, int pointerId) {
  Press(position, pointerId);
  // Waits in afterNext_, so it goes out one poll after the press whatever the frame numbers are.
  afterNext_.push_back(LastPositionEvent(InputEvent::Kind::PointerUp, pointerId));
}

void ScriptedInputSource::PressKey(KeyCode key) {
  next_.push_back(KeyEvent(InputEvent::Kind::KeyDown, key));
  afterNext_.push_back(KeyEvent(InputEvent::Kind::KeyUp, key));
}

void ScriptedInputSource::Send(const InputEvent& event) { next_.push_back(Pending{event}); }

void ScriptedInputSource::Deliver(Pending pending, std::vector<InputEvent>& out) {
  InputEvent& event = pending.event;
  const bool isPointer = event.kind == InputEvent::Kind::PointerDown || event.kind == InputEvent::Kind::PointerMove ||
                         event.kind == InputEvent::Kind::PointerUp || event.kind == InputEvent::Kind::PointerCancel;
  if (isPointer) {
    if (pending.atLastPosition) {
      // Press at (3, 4), move to (8, 4), then release: the up event is sent at (8, 4).
      event.position = lastPosition_[event.pointerId];
    } else {
      lastPosition_[event.pointerId] = event.position;
    }
    // Secondary buttons update the last position but do not count as a pressed pointer.
    if (event.mouseButton == 0) {
      if (event.kind == InputEvent::Kind::PointerDown) pressed_.insert(event.pointerId);
      if (event.kind == InputEvent::Kind::PointerUp || event.kind == InputEvent::Kind::PointerCancel) {
        pressed_.erase(event.pointerId);
      }
    }
  }
  out.push_back(event);
}

void ScriptedInputSource::Poll(int frameCount, std::vector<InputEvent>& out) {
  // The first entry later than frameCount, so entries for skipped frames are delivered late rather
  // than lost, earliest frame first.
  const auto due = script_.upper_bound(frameCount);
  for (auto it = script_.begin(); it != due; ++it) Deliver(std::move(it->second), out);
  // Erased after delivery so that no entry is sent twice.
  script_.erase(script_.begin(), due);

  // Swap first: a follow-up queued now belongs to the poll after this one.
  std::vector<Pending> now = std::move(next_);
  next_ = std::move(afterNext_);
  afterNext_.clear();
  // Goes out after the scripted events, so within one poll these have the last word on a pointer's
  // position.
  for (auto& pending : now) Deliver(std::move(pending), out);
}

}  // namespace engine
