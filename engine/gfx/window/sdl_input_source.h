#pragma once
// Mouse, touch and keyboard from SDL as the engine's raw input events.
//
// The left mouse button is pointer 0 (a touch, as on the phone the game was written for);
// the right and middle buttons are mouse buttons 1 and 2 at pointer 0's position. Fingers are
// pointers too: each new finger takes the lowest free id, so the first finger down is 0, the
// next 1. SDL's mouse events synthesized from touches are dropped, so a tap is one touch.
// Positions are drawable pixels with the origin at the bottom-left; a mouse position is the
// centre of the pixel area under the cursor.
//
// A window source attaches itself to the window's event pump and must be destroyed before
// the window. Main thread only.
#include <map>
#include <set>
#include <vector>

#include "engine/gfx/window/sdl_window.h"
#include "engine/input/input_source.h"

namespace engine {

class SdlInputSource : public IInputSource {
 public:
  // A detached source, fed through HandleEvent.
  SdlInputSource() = default;
  explicit SdlInputSource(SdlWindow& window);
  ~SdlInputSource() override;
  SdlInputSource(const SdlInputSource&) = delete;
  SdlInputSource& operator=(const SdlInputSource&) = delete;

  // Converts one SDL event; events the engine has no use for are ignored.
  void HandleEvent(const SDL_Event& event, const WindowMetrics& metrics);
  void Poll(int frameCount, std::vector<InputEvent>& out) override;

  // KeyCode::None for keys the engine has no code for.
  static KeyCode ToKeyCode(SDL_Keycode key);

 private:
  void HandleMouseButton(const SDL_MouseButtonEvent& button, bool down, const WindowMetrics& metrics);
  void HandleFinger(const SDL_TouchFingerEvent& finger, Uint32 type, const WindowMetrics& metrics);
  void HandleKey(const SDL_KeyboardEvent& key, bool down);

  SdlWindow* window_ = nullptr;
  Subscription subscription_;
  std::vector<InputEvent> pending_;
  std::map<SDL_FingerID, int> fingers_;  // SDL finger → engine pointer id
  std::set<KeyCode> heldKeys_;
};

}  // namespace engine
