#pragma once
// Input from code rather than a device: tests script events by frame number, bots queue them
// as they decide. Positions are screen pixels; frames are the frameCount given to Poll.
#include <map>
#include <set>
#include <vector>

#include "engine/input/input_source.h"

namespace engine {

class ScriptedInputSource : public IInputSource {
 public:
  // Timed script. Events for a frame are delivered by the first Poll with that frame number or
  // a later one (a skipped frame delays them rather than losing them), in the order added.
  void PressAt(int frame, Vector2 position, int pointerId = 0);
  void MoveAt(int frame, Vector2 position, int pointerId = 0);
  // Released where the pointer last was when the release is delivered.
  void ReleaseAt(int frame, int pointerId = 0);
  void CancelAt(int frame, int pointerId = 0);
  void TapAt(int frame, Vector2 position, int pointerId = 0);
  // The key goes up holdFrames later; holdFrames <= 0 holds it until a KeyUpAt.
  void KeyDownAt(int frame, KeyCode key, int holdFrames = 1);
  void KeyUpAt(int frame, KeyCode key);
  // Any raw event, e.g. a right mouse button (mouseButton 1).
  void SendAt(int frame, const InputEvent& event);

  // Immediate queue, delivered at the next Poll in call order (after that frame's scripted
  // events).
  void Press(Vector2 position, int pointerId = 0);
  void Move(Vector2 position, int pointerId = 0);
  void Release(int pointerId = 0);
  // Press at the next Poll, release at the one after.
  void Tap(Vector2 position, int pointerId = 0);
  // Key down at the next Poll, up at the one after.
  void PressKey(KeyCode key);
  void Send(const InputEvent& event);

  // What this source last sent for the pointer: down without a later up or cancel.
  bool IsPressed(int pointerId = 0) const { return pressed_.contains(pointerId); }
  // True while scripted or queued events wait for a Poll.
  bool HasPending() const { return !script_.empty() || !next_.empty() || !afterNext_.empty(); }

  void Poll(int frameCount, std::vector<InputEvent>& out) override;

 private:
  struct Pending {
    InputEvent event;
    // Releases take the pointer's position at delivery, since moves may be added later.
    bool atLastPosition = false;
  };
  void Deliver(Pending pending, std::vector<InputEvent>& out);
  static Pending PointerEvent(InputEvent::Kind kind, Vector2 position, int pointerId);
  static Pending LastPositionEvent(InputEvent::Kind kind, int pointerId);
  static Pending KeyEvent(InputEvent::Kind kind, KeyCode key);

  std::multimap<int, Pending> script_;  // by frame; equal keys keep insertion order
  std::vector<Pending> next_;
  std::vector<Pending> afterNext_;
  std::map<int, Vector2> lastPosition_;
  std::set<int> pressed_;
};

}  // namespace engine
