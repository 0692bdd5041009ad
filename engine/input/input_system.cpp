/*
 * Turns the raw events of the registered sources into one stable snapshot per frame. BeginFrame
 * clears the one-frame flags, puts deferred events ahead of freshly polled ones, applies each
 * event or defers it again, and finally rebuilds the touch list. The queries only read the
 * resulting records, mouse buttons and keys. Each held item remembers the source that pressed it,
 * so removing a source can queue the matching releases, which take effect in the next BeginFrame.
 */
#include "engine/input/input_system.h"

#include <algorithm>
#include <string>

#include "engine/core/debug.h"

namespace engine {
namespace {

InputSystem* g_current = nullptr;

// A source sending many presses of one pointer per frame would otherwise grow the deferred
// queue without bound; this is far beyond what a person or a sane bot produces.
constexpr std::size_t kMaxCarried = 1024;

// The kind keeps equal ids apart: pointer 1, mouse button 1 and a key whose value is 1 are three
// separate channels.
constexpr int kPointerChannel = 0;
constexpr int kMouseButtonChannel = 1;
constexpr int kKeyChannel = 2;

bool IsMouseKey(KeyCode key) { return key >= KeyCode::Mouse0 && key <= KeyCode::Mouse2; }
// Relies on Mouse0 to Mouse2 having consecutive values, so that Mouse2 gives index 2 into mouse_.
int MouseButtonOf(KeyCode key) { return static_cast<int>(key) - static_cast<int>(KeyCode::Mouse0); }

bool IsPointerKind(InputEvent::Kind kind) {
  return kind == InputEvent::Kind::PointerDown || kind == InputEvent::Kind::PointerMove ||
         kind == InputEvent::Kind::PointerUp || kind == InputEvent::Kind::PointerCancel;
}

bool IsRelease(InputEvent::Kind kind) {
  return kind == InputEvent::Kind::PointerUp || kind == InputEvent::Kind::PointerCancel;
}

}  // namespace

InputSystem::~InputSystem() {
  // Destroying a system that is not current must leave the current one in place.
  if (g_current == this) g_current = nullptr;
}

InputSystem* InputSystem::Current() { return g_current; }
void InputSystem::SetCurrent(InputSystem* system) { g_current = system; }

void InputSystem::AddSource(IInputSource* source) {
  if (source == nullptr) throw std::invalid_argument("InputSystem::AddSource: source is null");
  const bool known = std::any_of(sources_.begin(), sources_.end(), [&](const Source& s) { return s.source == source; });
  if (!known) sources_.push_back(Source{source, nullptr});
}

void InputSystem::AddOwned(std::unique_ptr<IInputSource> source) {
  // Read before the move, which leaves the unique_ptr null.
  IInputSource* raw = source.get();
  sources_.push_back(Source{raw, std::move(source)});
}

void InputSystem::RemoveSource(IInputSource* source) {
  const auto it = std::find_if(sources_.begin(), sources_.end(), [&](const Source& s) { return s.source == source; });
  if (it == sources_.end()) return;
  // Must come before the erase, which destroys an owned source and drops its entry.
  ReleaseHeldBy(source);
  sources_.erase(it);
}

void InputSystem::SetSource(IInputSource* source) {
  if (source == nullptr) throw std::invalid_argument("InputSystem::SetSource: source is null");
  // Keep the source's held state when it is already ours; it is not going away.
  std::vector<IInputSource*> others;
  // Collected first because RemoveSource erases from sources_, which would invalidate this loop's
  // iterators.
  for (const auto& s : sources_) {
    if (s.source != source) others.push_back(s.source);
  }
  for (IInputSource* other : others) RemoveSource(other);
  AddSource(source);
}

void InputSystem::RemoveAllSources() {
  while (!sources_.empty()) RemoveSource(sources_.back().source);
}

// Queues a release for everything the source still holds instead of changing the state at once, so
// the current frame's snapshot stays as scripts have already seen it. The queued events carry a
// null source, so the filter on carried_ cannot drop them if the same source is added and removed
// again before the next frame.
void InputSystem::ReleaseHeldBy(const IInputSource* source) {
  // Deferred events of the source go first. If a press was applied and its release is still
  // waiting, that release is dropped here and the cancel below takes its place.
  std::erase_if(carried_, [&](const Tagged& tagged) { return tagged.source == source; });
  // No release will come from this source any more; a leftover entry would swallow the next press
  // that uses the same pointer id.
  std::erase_if(ignoredPointers_, [&](const auto& entry) { return entry.second == source; });

  for (auto& record : records_) {
    if (record.owner != source || record.end) continue;
    InputEvent cancel;
    cancel.kind = InputEvent::Kind::PointerCancel;
    cancel.pointerId = record.pointerId;
    cancel.position = record.position;
    carried_.push_back(Tagged{cancel, nullptr});
    // With the owner cleared, a second removal before the next frame does not queue another
    // cancel.
    record.owner = nullptr;
  }
  // Starts at 1 because button 0 is released together with pointer 0, through the cancel queued
  // above.
  for (int button = 1; button < kMouseButtons; ++button) {
    Button& state = mouse_[button];
    if (state.owner != source || !state.held) continue;
    InputEvent up;
    up.kind = InputEvent::Kind::PointerUp;
    up.mouseButton = button;
    // Applying the event writes mousePosition_, so it has to carry the present position or the
    // mouse would jump.
    up.position = mousePosition_;
    carried_.push_back(Tagged{up, nullptr});
    state.owner = nullptr;
  }
  for (auto& [key, state] : keys_) {
    if (state.owner != source || !state.held) continue;
    InputEvent up;
    up.kind = InputEvent::Kind::KeyUp;
    up.key = key;
    carried_.push_back(Tagged{up, nullptr});
    state.owner = nullptr;
  }
}

// Ended touches and released keys stay for exactly one snapshot so that scripts can see the end;
// they are dropped here. Held ones stay and lose only their one-frame flags.
void InputSystem::StartFrame() {
  std::erase_if(records_, [](const TouchRecord& record) { return record.end.has_value(); });
  for (auto& record : records_) record.began = false;
  for (auto& button : mouse_) button.down = button.up = false;
  std::erase_if(keys_, [](const auto& entry) { return !entry.second.held; });
  for (auto& [key, state] : keys_) state.down = state.up = false;
}

void InputSystem::BeginFrame(int frameCount) {
  frameCount_ = frameCount;
  StartFrame();

  // Deferred events are older than anything polled now, so they go to the front of the queue.
  std::vector<Tagged> queue = std::move(carried_);
  // A moved-from vector has unspecified contents, and the loop below appends to it.
  carried_.clear();
  std::vector<InputEvent> polled;
  for (std::size_t i = 0; i < sources_.size(); ++i) {
    IInputSource* source = sources_[i].source;
    polled.clear();
    source->Poll(frameCount, polled);
    for (const auto& event : polled) queue.push_back(Tagged{event, source});
  }

  // Once a channel is in this list, its later events are all deferred, moves included, which keeps
  // their order. Down, up, down, up of one pointer in frame 1 therefore plays out as down in frame
  // 1, up in 2, down in 3 and up in 4.
  std::vector<Channel> changed;
  for (Tagged tagged : queue) {
    // A mouse button read as a key arrives as that button's pointer event.
    if ((tagged.event.kind == InputEvent::Kind::KeyDown || tagged.event.kind == InputEvent::Kind::KeyUp) &&
        IsMouseKey(tagged.event.key)) {
      const bool down = tagged.event.kind == InputEvent::Kind::KeyDown;
      tagged.event.kind = down ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp;
      tagged.event.mouseButton = MouseButtonOf(tagged.event.key);
      tagged.event.pointerId = 0;
      // Key events have no position of their own, so the press lands where pointer 0 was last
      // seen. If the event is deferred, it is carried in its converted form and keeps this
      // position.
      tagged.event.position = mousePosition_;
      tagged.event.key = KeyCode::None;
    }
    // Computed after the conversion, so that Mouse0 as a key and the primary button of pointer 0
    // share one channel.
    const Channel channel = ChannelOf(tagged.event);
    if (std::find(changed.begin(), changed.end(), channel) != changed.end()) {
      carried_.push_back(tagged);
      continue;
    }
    // Events without effect, such as a repeated down or a move, leave the channel open for a real
    // change later in the same frame.
    if (Apply(tagged)) changed.push_back(channel);
  }

  if (carried_.size() > kMaxCarried) {
    if (!warnedCarryOverflow_) {
      Debug::LogWarning("InputSystem: over " + std::to_string(kMaxCarried) +
                        " input events are waiting for later frames, dropping the oldest; a source sends "
                        "several presses of one pointer or key per frame and should coalesce them");
      warnedCarryOverflow_ = true;
    }
    // With 1030 events waiting, the first 6 are erased and the newest 1024 stay in order.
    carried_.erase(carried_.begin(), carried_.end() - static_cast<std::ptrdiff_t>(kMaxCarried));
  }

  BuildTouches();
}

InputSystem::Channel InputSystem::ChannelOf(const InputEvent& event) {
  if (!IsPointerKind(event.kind)) return Channel{kKeyChannel, static_cast<int>(event.key)};
  // A move belongs to the pointer whichever button is held.
  if (event.kind != InputEvent::Kind::PointerMove && event.mouseButton != 0) {
    return Channel{kMouseButtonChannel, event.mouseButton};
  }
  return Channel{kPointerChannel, event.pointerId};
}

// Must split events the same way as ChannelOf; otherwise a change would be booked on a channel
// other than the one it altered.
bool InputSystem::Apply(const Tagged& tagged) {
  const InputEvent& event = tagged.event;
  if (!IsPointerKind(event.kind)) return ApplyKey(tagged);
  if (event.kind == InputEvent::Kind::PointerMove || event.mouseButton == 0) return ApplyPointer(tagged);
  return ApplyMouseButton(tagged);
}

bool InputSystem::ApplyPointer(const Tagged& tagged) {
  const InputEvent& event = tagged.event;
  const int pointerId = event.pointerId;

  // Checked before anything else, so an ignored pointer 0 does not move the mouse either. Its
  // release only lifts the ban and returns false, so a new press later in the same frame is
  // considered at once.
  if (const auto ignored = ignoredPointers_.find(pointerId); ignored != ignoredPointers_.end()) {
    if (IsRelease(event.kind)) ignoredPointers_.erase(ignored);
    return false;
  }

  TouchRecord* record = FindRecord(pointerId);
  // A touch that ended earlier in this frame no longer counts as active, so one finger may lift
  // and another land within the same frame even in single-touch mode.
  if (event.kind == InputEvent::Kind::PointerDown && record == nullptr && !multiTouchEnabled_ && HasActiveTouch()) {
    ignoredPointers_[pointerId] = tagged.source;
    return false;
  }
  // Also runs for moves without a touch, which is how hovering updates the mouse position.
  if (pointerId == 0) mousePosition_ = event.position;

  switch (event.kind) {
    case InputEvent::Kind::PointerDown: {
      // A second down without an up in between: the source lost the up; keep the touch going.
      if (record != nullptr) {
        record->position = event.position;
        return false;
      }
      TouchRecord added;
      added.pointerId = pointerId;
      added.position = added.reportedPosition = event.position;
      added.began = true;
      added.owner = tagged.source;
      records_.push_back(added);
      // Pointer 0 drives mouse button 0 in step with its touch; both must change together here and
      // in the release below.
      if (pointerId == 0) {
        mouse_[0].held = mouse_[0].down = true;
        mouse_[0].owner = tagged.source;
      }
      return true;
    }
    // Returning false lets any number of moves fold into the last position within one frame.
    case InputEvent::Kind::PointerMove:
      if (record != nullptr) record->position = event.position;
      return false;
    case InputEvent::Kind::PointerUp:
    case InputEvent::Kind::PointerCancel:
      if (record == nullptr) return false;
      record->position = event.position;
      // The record stays in the list with its end phase so that BuildTouches can report it;
      // StartFrame removes it next frame.
      record->end = event.kind == InputEvent::Kind::PointerUp ? TouchPhase::Ended : TouchPhase::Canceled;
      if (pointerId == 0) {
        mouse_[0].held = false;
        mouse_[0].up = true;
        mouse_[0].owner = nullptr;
      }
      return true;
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp:
      break;
  }
  return false;
}

bool InputSystem::ApplyMouseButton(const Tagged& tagged) {
  const InputEvent& event = tagged.event;
  // Button 0 never gets here, but negative numbers do, so both bounds are needed before indexing
  // mouse_.
  if (event.mouseButton < 0 || event.mouseButton >= kMouseButtons) {
    if (!warnedBadMouseButton_) {
      Debug::LogWarning("InputSystem: ignoring pointer events for mouse button " + std::to_string(event.mouseButton) +
                        "; sources report buttons 0 (primary), 1 (secondary) or 2 (middle) only");
      warnedBadMouseButton_ = true;
    }
    return false;
  }
  if (event.pointerId == 0) mousePosition_ = event.position;

  Button& button = mouse_[event.mouseButton];
  if (event.kind == InputEvent::Kind::PointerDown) {
    if (button.held) return false;
    button.held = button.down = true;
    button.owner = tagged.source;
    return true;
  }
  // Up and cancel have the same effect here, since a button has no canceled state.
  if (!button.held) return false;
  button.held = false;
  button.up = true;
  button.owner = nullptr;
  return true;
}

bool InputSystem::ApplyKey(const Tagged& tagged) {
  const InputEvent& event = tagged.event;
  if (event.key == KeyCode::None) return false;
  if (event.kind == InputEvent::Kind::KeyDown) {
    Button& key = keys_[event.key];
    // Repeated downs of a held key change nothing, so keyboard auto-repeat does not set the down
    // flag again.
    if (key.held) return false;
    key.held = key.down = true;
    key.owner = tagged.source;
    return true;
  }
  // Looked up with find so that a stray key-up does not create an entry.
  const auto it = keys_.find(event.key);
  if (it == keys_.end() || !it->second.held) return false;
  it->second.held = false;
  it->second.up = true;
  it->second.owner = nullptr;
  return true;
}

// Publishes one Touch per record, in record order. A touch last reported at (10, 10) and now at
// (14, 7) gets the delta (4, -3) and the phase Moved.
void InputSystem::BuildTouches() {
  touches_.clear();
  for (auto& record : records_) {
    Touch touch;
    touch.fingerId = record.pointerId;
    touch.position = record.position;
    if (record.began) {
      touch.phase = TouchPhase::Began;
    } else {
      touch.deltaPosition = record.position - record.reportedPosition;
      // Exact: any motion at all is a move, however small.
      const bool moved = touch.deltaPosition.x != 0.0f || touch.deltaPosition.y != 0.0f;
      // An end outranks motion, though the delta of the last movement is still filled in.
      touch.phase = record.end ? *record.end : (moved ? TouchPhase::Moved : TouchPhase::Stationary);
    }
    // Updated only after the delta is taken, as the starting point for the next frame.
    record.reportedPosition = record.position;
    touches_.push_back(touch);
  }
}

// The pointer is good only until records_ next grows or shrinks.
InputSystem::TouchRecord* InputSystem::FindRecord(int pointerId) {
  const auto it = std::find_if(records_.begin(), records_.end(),
                               [&](const TouchRecord& record) { return record.pointerId == pointerId; });
  return it != records_.end() ? &*it : nullptr;
}

bool InputSystem::HasActiveTouch() const {
  return std::any_of(records_.begin(), records_.end(), [](const TouchRecord& record) { return !record.end; });
}

bool InputSystem::GetMouseButtonDown(int button) const {
  return button >= 0 && button < kMouseButtons && mouse_[button].down;
}
bool InputSystem::GetMouseButton(int button) const {
  return button >= 0 && button < kMouseButtons && mouse_[button].held;
}
bool InputSystem::GetMouseButtonUp(int button) const {
  return button >= 0 && button < kMouseButtons && mouse_[button].up;
}

bool InputSystem::GetKeyDown(KeyCode key) const {
  // Mouse keys have no entry in keys_, because BeginFrame turns their events into pointer events.
  if (IsMouseKey(key)) return GetMouseButtonDown(MouseButtonOf(key));
  const auto it = keys_.find(key);
  return it != keys_.end() && it->second.down;
}
bool InputSystem::GetKey(KeyCode key) const {
  if (IsMouseKey(key)) return GetMouseButton(MouseButtonOf(key));
  const auto it = keys_.find(key);
  return it != keys_.end() && it->second.held;
}
bool InputSystem::GetKeyUp(KeyCode key) const {
  if (IsMouseKey(key)) return GetMouseButtonUp(MouseButtonOf(key));
  const auto it = keys_.find(key);
  return it != keys_.end() && it->second.up;
}

bool InputSystem::anyKey() const {
  // The held flag has to be tested, since a key released this frame is still in keys_.
  return std::any_of(std::begin(mouse_), std::end(mouse_), [](const Button& b) { return b.held; }) ||
         std::any_of(keys_.begin(), keys_.end(), [](const auto& entry) { return entry.second.held; });
}
bool InputSystem::anyKeyDown() const {
  return std::any_of(std::begin(mouse_), std::end(mouse_), [](const Button& b) { return b.down; }) ||
         std::any_of(keys_.begin(), keys_.end(), [](const auto& entry) { return entry.second.down; });
}

}  // namespace engine
