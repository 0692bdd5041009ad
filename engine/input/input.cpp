/*
 * Forwards game code's input queries to whichever InputSystem is current at the moment of the
 * call. The lookup is repeated on each call and nothing is cached, so a change of current system
 * takes effect with the next read. Only SetMultiTouchEnabled writes to the system; the other calls
 * leave its snapshot as it is.
 */
#include "engine/input/input.h"

#include <stdexcept>
#include <string>

#include "engine/input/input_system.h"

namespace engine {
namespace {

// The list is static because touches() hands out a reference; a local or temporary vector would be
// gone before the caller could read it.
const std::vector<Touch>& NoTouches() {
  static const std::vector<Touch> none;
  return none;
}

}  // namespace

int Input::touchCount() {
  const InputSystem* system = InputSystem::Current();
  return system != nullptr ? system->touchCount() : 0;
}

Touch Input::GetTouch(int index) {
  const auto& all = touches();
  // With two touches, 0 and 1 pass while -1 and 2 throw. Without a current system the list is
  // empty, so even index 0 throws.
  if (index < 0 || index >= static_cast<int>(all.size())) {
    throw std::out_of_range("Input::GetTouch: index " + std::to_string(index) + " is out of range; touchCount is " +
                            std::to_string(all.size()));
  }
  return all[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::touches() {
  const InputSystem* system = InputSystem::Current();
  // Both branches yield a reference to a const vector, so the conditional copies nothing.
  return system != nullptr ? system->touches() : NoTouches();
}

bool Input::GetMouseButtonDown(int button) {
  const InputSystem* system = InputSystem::Current();
  return system != nullptr && system->GetMouseButtonDown(button);
}

bool Input::GetMouseButton(int button) {
  const InputSystem* system = InputSystem::Current();
  return system != nullptr && system->GetMouseButton(button);
}

bool Input::GetMouseButtonUp(int button) {
  const InputSystem* system = InputSystem::Current();
  return system != nullptr && system->GetMouseButtonUp(button);
}

Vector3 Input::mousePosition() {
  const InputSystem* system = InputSystem::Current();
  return system != nullptr ? system->mousePosition() : Vector3();
}

bool Input::GetKeyDown(KeyCode key) {
  const InputSystem* system = InputSystem::Current();
  return system != nullptr && system->GetKeyDown(key);
}

bool Input::GetKey(KeyCode key) {
  const InputSystem* system = InputSystem::Current();
  return system != nullptr && system->GetKey(key);
}

bool Input::GetKeyUp(KeyCode key) {
  const InputSystem* system = InputSystem::Current();
  return system != nullptr && system->GetKeyUp(key);
}

bool Input::anyKey() {
  const InputSystem* system = InputSystem::Current();
  return system != nullptr && system->anyKey();
}

bool Input::anyKeyDown() {
  const InputSystem* system = InputSystem::Current();
  return system != nullptr && system->anyKeyDown();
}

bool Input::multiTouchEnabled() {
  const InputSystem* system = InputSystem::Current();
  return system != nullptr && system->multiTouchEnabled();
}

void Input::SetMultiTouchEnabled(bool enabled) {
  if (InputSystem* system = InputSystem::Current()) system->SetMultiTouchEnabled(enabled);
}

}  // namespace engine
