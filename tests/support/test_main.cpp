#include <gtest/gtest.h>

#include "engine/core/debug.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Log texts are behaviour and tests capture them; the stderr echo would only be noise.
  engine::Debug::SetStderrEnabled(false);
  return RUN_ALL_TESTS();
}
