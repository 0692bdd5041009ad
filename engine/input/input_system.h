#pragma once
// The per-frame input state. BeginFrame polls every source and folds the raw events into a
// snapshot that stays fixed for the whole frame, as on the phone the game was written for:
// every script sees the same touches and buttons whichever order it runs in.
//
// A channel (one pointer, one mouse button, one key) changes state at most once per frame.
// Events after that change wait for the next frame, so a press and release inside one frame
// still shows as Began (down) in this frame and Ended (up) in the next, and no tap is lost.
//
// Pointer 0 is both the first finger and the mouse: its primary-button presses are a touch and
// mouse button 0 at once. Pointer events with mouseButton 1 or 2 drive only those buttons.
// Sources share one pointer id space. Main thread only.
#include <concepts>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/vector3.h"
#include "engine/input/input_source.h"
#include "engine/input/key_code.h"
#include "engine/input/touch.h"

namespace engine {

class InputSystem {
 public:
  static constexpr int kMouseButtons = 3;

  InputSystem() = default;
  ~InputSystem();
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  // Non-owning: the source must outlive the system or be removed first. Adding one twice is
  // ignored. Sources are polled in the order added and must not add or remove sources from
  // their Poll.
  void AddSource(IInputSource* source);
  template <std::derived_from<IInputSource> T>
  T& AddSource(std::unique_ptr<T> source) {
    if (!source) throw std::invalid_argument("InputSystem::AddSource: source is null");
    T& added = *source;
    AddOwned(std::move(source));
    return added;
  }
  // Whatever the source still holds (pointers, buttons, keys) is released in the next frame,
  // touches as Canceled; an owned source is destroyed.
  void RemoveSource(IInputSource* source);
  // Replaces every source with this one.
  void SetSource(IInputSource* source);
  template <std::derived_from<IInputSource> T>
  T& SetSource(std::unique_ptr<T> source) {
    if (!source) throw std::invalid_argument("InputSystem::SetSource: source is null");
    RemoveAllSources();
    return AddSource(std::move(source));
  }
  std::size_t sourceCount() const { return sources_.size(); }

  void BeginFrame(int frameCount);
  int frameCount() const { return frameCount_; }

  // Valid until the next BeginFrame; ordered by the time each finger went down.
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }

  // Buttons outside 0..2 read as never pressed.
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButton(int button) const;
  bool GetMouseButtonUp(int button) const;
  // Last position of pointer 0, hovering or pressed; z is 0.
  Vector3 mousePosition() const { return Vector3(mousePosition_.x, mousePosition_.y, 0.0f); }

  // Mouse0..Mouse2 read the mouse buttons, and key events for them press those buttons at the
  // current mouse position.
  bool GetKeyDown(KeyCode key) const;
  bool GetKey(KeyCode key) const;
  bool GetKeyUp(KeyCode key) const;
  // Keys and mouse buttons alike, as in the original engine.
  bool anyKey() const;
  bool anyKeyDown() const;

  // When off, a finger going down while another is on the screen is ignored until it lifts;
  // fingers already down stay.
  bool multiTouchEnabled() const { return multiTouchEnabled_; }
  void SetMultiTouchEnabled(bool enabled) { multiTouchEnabled_ = enabled; }

  // Set by the engine host for the lifetime of the game loop; null when none. A system being
  // destroyed while current clears it.
  static InputSystem* Current();
  static void SetCurrent(InputSystem* system);

  // Makes a system current for a scope and restores the previous one on exit.
  class ScopedCurrent {
   public:
    explicit ScopedCurrent(InputSystem& system) : previous_(Current()) { SetCurrent(&system); }
    ~ScopedCurrent() { SetCurrent(previous_); }
    ScopedCurrent(const ScopedCurrent&) = delete;
    ScopedCurrent& operator=(const ScopedCurrent&) = delete;

   private:
    InputSystem* previous_;
  };

 private:
  struct Tagged {
    InputEvent event;
    const IInputSource* source = nullptr;  // compared only, never dereferenced; null if made here
  };
  struct Button {
    bool held = false;
    bool down = false;  // went down this frame
    bool up = false;    // went up this frame
    const IInputSource* owner = nullptr;
  };
  struct TouchRecord {
    int pointerId = 0;
    Vector2 position;
    Vector2 reportedPosition;  // position in the previous snapshot
    bool began = false;        // went down this frame
    std::optional<TouchPhase> end;  // Ended or Canceled this frame; the record goes next frame
    const IInputSource* owner = nullptr;
  };
  // What may change state once per frame: a pointer, a mouse button or a key.
  struct Channel {
    int kind = 0;
    int id = 0;
    friend bool operator==(Channel, Channel) = default;
  };

  struct Source {
    IInputSource* source = nullptr;
    std::unique_ptr<IInputSource> owned;
  };

  void AddOwned(std::unique_ptr<IInputSource> source);
  void RemoveAllSources();
  void ReleaseHeldBy(const IInputSource* source);

  void StartFrame();
  // Each returns true when the event changed its channel's state.
  bool Apply(const Tagged& tagged);
  bool ApplyPointer(const Tagged& tagged);
  bool ApplyMouseButton(const Tagged& tagged);
  bool ApplyKey(const Tagged& tagged);
  static Channel ChannelOf(const InputEvent& event);
  void BuildTouches();
  TouchRecord* FindRecord(int pointerId);
  bool HasActiveTouch() const;

  std::vector<Source> sources_;
  std::vector<Tagged> carried_;  // events deferred to the next frame, oldest first
  std::vector<TouchRecord> records_;  // ordered by the time each finger went down
  std::map<int, const IInputSource*> ignoredPointers_;  // single-touch mode: fingers held but unseen
  Button mouse_[kMouseButtons];
  std::map<KeyCode, Button> keys_;
  std::vector<Touch> touches_;
  Vector2 mousePosition_;
  int frameCount_ = 0;
  bool multiTouchEnabled_ = true;
  bool warnedBadMouseButton_ = false;
  bool warnedCarryOverflow_ = false;
};

}  // namespace engine
