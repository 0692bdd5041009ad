/*
 * Checks the static Input functions, which read whatever InputSystem is current at the time of the
 * call. The tests install a system with ScopedCurrent, feed it through a scripted source and
 * compare the answers; the scope's end makes the current system null again, as the first test
 * requires.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/input/input_system.h"
#include "engine/input/scripted_input_source.h"

namespace engine {
namespace {

// Without a system the queries give neutral answers, so callers need no check of their own.
// GetTouch is the exception and throws, as there is no touch it could return.
TEST(Input, ReadsNothingWithoutACurrentSystem) {
  ASSERT_EQ(InputSystem::Current(), nullptr);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(Input::touches().empty());
  EXPECT_FALSE(Input::GetMouseButtonDown(0) || Input::GetMouseButton(0) || Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(0, 0, 0));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space) || Input::GetKey(KeyCode::Space) || Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::anyKey() || Input::anyKeyDown());
  EXPECT_FALSE(Input::multiTouchEnabled());
  EXPECT_TRUE(Input::touchSupported());
  EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
  Input::SetMultiTouchEnabled(false);  // nothing to set; must not crash
}

TEST(Input, ReadsTheCurrentSystem) {
  InputSystem system;
  InputSystem::ScopedCurrent current(system);
  auto& source = system.AddSource(std::make_unique<ScriptedInputSource>());
  source.PressAt(1, {4, 5});
  source.PressAt(1, {6, 7}, 1);
  source.KeyDownAt(1, KeyCode::F1);
  system.BeginFrame(1);

  EXPECT_EQ(Input::touchCount(), 2);
  // Comparing addresses shows that the list is the system's own and not a copy.
  EXPECT_EQ(&Input::touches(), &system.touches());
  const Touch second = Input::GetTouch(1);
  EXPECT_EQ(second.fingerId, 1);
  EXPECT_EQ(second.position, Vector2(6, 7));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(4, 5, 0));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::F1));
  EXPECT_TRUE(Input::GetKey(KeyCode::F1));
  EXPECT_TRUE(Input::anyKeyDown());

  EXPECT_TRUE(Input::multiTouchEnabled());
  Input::SetMultiTouchEnabled(false);
  EXPECT_FALSE(system.multiTouchEnabled());

  system.BeginFrame(2);
  // KeyDownAt put the release one frame after the press. The pointer was never released, so only
  // its down flag has ended.
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::F1));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
}

TEST(Input, GetTouchOutOfRangeNamesItselfAndTheCount) {
  InputSystem system;
  InputSystem::ScopedCurrent current(system);
  auto& source = system.AddSource(std::make_unique<ScriptedInputSource>());
  source.PressAt(1, {0, 0});
  system.BeginFrame(1);

  // With one touch, 1 is the first index past the end and -1 checks the lower bound.
  for (int index : {1, -1}) {
    try {
      Input::GetTouch(index);
      ADD_FAILURE() << "index " << index << " did not throw";
    } catch (const std::out_of_range& error) {
      EXPECT_EQ(std::string(error.what()),
                "Input::GetTouch: index " + std::to_string(index) + " is out of range; touchCount is 1");
    }
  }
}

}  // namespace
}  // namespace engine
