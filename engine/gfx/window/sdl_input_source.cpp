/*
 * Turns SDL events into engine input events and queues them until the next Poll. HandleEvent,
 * called by the window's event pump or directly, sorts each event to the mouse, finger or key
 * handler, which appends to pending_. The finger map and the held key set outlive a Poll, because
 * they pair each up with its earlier down.
 */
#include "engine/gfx/window/sdl_input_source.h"

namespace engine {
namespace {

// Takes the middle of the window point and flips y. With a window 100 high and a scale of 2, the
// top-left point (0, 0) becomes (1, 199).
Vector2 MousePosition(int x, int y, const WindowMetrics& metrics) {
  return Vector2((float(x) + 0.5f) * metrics.scaleX(), (float(metrics.windowHeight - y) - 0.5f) * metrics.scaleY());
}

// Finger coordinates come normalised to the window, top-left origin.
Vector2 FingerPosition(float x, float y, const WindowMetrics& metrics) {
  // A y of 0, the top edge, becomes the full drawable height; a y of 1 becomes 0.
  return Vector2(x * float(metrics.drawableWidth), (1.0f - y) * float(metrics.drawableHeight));
}

// Leaves the key field at its default, as HandleKey builds its own events.
InputEvent PointerEvent(InputEvent::Kind kind, int pointerId, int mouseButton, Vector2 position) {
  InputEvent event;
  event.kind = kind;
  event.pointerId = pointerId;
  event.mouseButton = mouseButton;
  event.position = position;
  return event;
}

// The map is ordered by SDL finger, not by id, so the ids are first gathered in a set. With 0 and
// 2 in use the result is 1.
int LowestFreeId(const std::map<SDL_FingerID, int>& fingers) {
  std::set<int> used;
  for (const auto& [finger, id] : fingers) used.insert(id);
  int id = 0;
  while (used.contains(id)) ++id;
  return id;
}

}  // namespace

// The listener captures this, so the object must stay at one address and unsubscribe before it
// dies.
SdlInputSource::SdlInputSource(SdlWindow& window) : window_(&window) {
  subscription_ = window.AddEventListener(
      [this](const SDL_Event& event, const WindowMetrics& metrics) { HandleEvent(event, metrics); });
}

SdlInputSource::~SdlInputSource() {
  // A detached source has no window and nothing to unsubscribe.
  if (window_ != nullptr) window_->RemoveEventListener(subscription_);
}

// Appends to out without clearing it, in order of arrival, and then empties the queue so that each
// event is delivered once. The frame number is not used.
void SdlInputSource::Poll(int, std::vector<InputEvent>& out) {
  out.insert(out.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

void SdlInputSource::HandleEvent(const SDL_Event& event, const WindowMetrics& metrics) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      HandleMouseButton(event.button, event.type == SDL_MOUSEBUTTONDOWN, metrics);
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      // Moves are reported whether or not a button is held, with the button field at 0.
      pending_.push_back(
          PointerEvent(InputEvent::Kind::PointerMove, 0, 0, MousePosition(event.motion.x, event.motion.y, metrics)));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      HandleFinger(event.tfinger, event.type, metrics);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(event.key, event.type == SDL_KEYDOWN);
      break;
    default:
      break;
  }
}

void SdlInputSource::HandleMouseButton(const SDL_MouseButtonEvent& button, bool down, const WindowMetrics& metrics) {
  if (button.which == SDL_TOUCH_MOUSEID) return;
  int mouseButton = 0;
  switch (button.button) {
    case SDL_BUTTON_LEFT: mouseButton = 0; break;
    case SDL_BUTTON_RIGHT: mouseButton = 1; break;
    case SDL_BUTTON_MIDDLE: mouseButton = 2; break;
    // Further buttons, such as the side ones, produce no event.
    default: return;
  }
  pending_.push_back(PointerEvent(down ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp, 0, mouseButton,
                                  MousePosition(button.x, button.y, metrics)));
}

void SdlInputSource::HandleFinger(const SDL_TouchFingerEvent& finger, Uint32 type, const WindowMetrics& metrics) {
  const Vector2 position = FingerPosition(finger.x, finger.y, metrics);
  auto known = fingers_.find(finger.fingerId);
  if (type == SDL_FINGERDOWN) {
    // A down for a finger already down means its up was lost; it keeps its id.
    if (known == fingers_.end()) known = fingers_.emplace(finger.fingerId, LowestFreeId(fingers_)).first;
    pending_.push_back(PointerEvent(InputEvent::Kind::PointerDown, known->second, 0, position));
    return;
  }
  // A motion or up with no recorded down is dropped, for instance when the finger landed before
  // this source was attached.
  if (known == fingers_.end()) return;
  if (type == SDL_FINGERMOTION) {
    pending_.push_back(PointerEvent(InputEvent::Kind::PointerMove, known->second, 0, position));
    return;
  }
  pending_.push_back(PointerEvent(InputEvent::Kind::PointerUp, known->second, 0, position));
  // Frees the id for the next finger, and must come after the event above has read it.
  fingers_.erase(known);
}

void SdlInputSource::HandleKey(const SDL_KeyboardEvent& key, bool down) {
  // SDL repeats the down event while a key is held; only the first one counts.
  if (key.repeat != 0) return;
  const KeyCode code = ToKeyCode(key.keysym.sym);
  if (code == KeyCode::None) return;
  // Lets through only real changes: insert reports false for a code already held, and erase
  // returns 0 for one that was not. Downs and ups of a code therefore alternate, starting with a
  // down.
  if (down ? !heldKeys_.insert(code).second : heldKeys_.erase(code) == 0) return;
  InputEvent event;
  event.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
  event.key = code;
  pending_.push_back(event);
}

// The direct cast leaves out 'A' to 'Z', since SDL names letter keys by their lower-case
// characters. Other keys go through the switch and then the two ranges below.
KeyCode SdlInputSource::ToKeyCode(SDL_Keycode key) {
  // Printable keys and a few controls carry the same ASCII value in both numberings.
  if ((key >= ' ' && key <= '@') || (key >= '[' && key <= 'z')) return static_cast<KeyCode>(key);
  switch (key) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_PAUSE: return KeyCode::Pause;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    // Handled apart from the other digits because SDL numbers keypad 0 after keypad 9.
    case SDLK_KP_0: return KeyCode::Keypad0;
    default: break;
  }
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
    // Relies on both numberings running without gaps from 1 to 9: keypad 5 is Keypad1 + 4.
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (key - SDLK_KP_1));
  }
  if (key >= SDLK_F1 && key <= SDLK_F12) {
    // Needs F1 to F12 to be consecutive in KeyCode as well; F3 is F1 + 2. SDL's codes for F13 and
    // up lie elsewhere and give None.
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  }
  return KeyCode::None;
}

}  // namespace engine
