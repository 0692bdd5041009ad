#include "tests/support/test_world.h"

namespace testsupport {

TestWorld::TestWorld(TestWorldSettings settings) {
  auto clock = std::make_unique<engine::FixedFrameClock>(settings.frameSeconds);
  clock_ = clock.get();
  loop_ = std::make_unique<engine::EngineLoop>(std::move(clock));
}

TestWorld::~TestWorld() = default;

}  // namespace testsupport
