/*
 * Checks that the pool hands the block of an ended coroutine frame to the next frame of the same
 * size class, and that oversized blocks are not kept. Reuse is seen by comparing the two block
 * addresses.
 */
#include "engine/core/routine_frame_pool.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>

namespace {

namespace pool = engine::routine_frame_pool;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

struct ReuseCase {
  std::string name;
  std::size_t first = 0;   // bytes of the routine that ends
  std::size_t second = 0;  // bytes of the routine started next
  bool reused = false;
};

// GoogleTest finds this by name and prints the case name instead of raw bytes.
void PrintTo(const ReuseCase& c, std::ostream* out) { *out << c.name; }

class RoutineFramePoolTest : public ::testing::TestWithParam<ReuseCase> {};

TEST_P(RoutineFramePoolTest, AnEndedFramesBlockGoesToTheNextFrameOfItsSizeClassOnly) {
  if (!kPooled) GTEST_SKIP() << "frames come from the heap under AddressSanitizer";
  const ReuseCase& c = GetParam();
  void* first = pool::Allocate(c.first);
  pool::Release(first, c.first);
  void* second = pool::Allocate(c.second);
  EXPECT_EQ(second == first, c.reused);
  pool::Release(second, c.second);
}

// The sizes probe a class boundary: 192 ends one class, while 193 and 250 share the next.
INSTANTIATE_TEST_SUITE_P(Sizes, RoutineFramePoolTest,
                         ::testing::Values(ReuseCase{"SameSize", 200, 200, true}, ReuseCase{"SmallerInTheSameClass", 250, 193, true},
                                           ReuseCase{"NextClassUp", 192, 193, false}),
                         [](const auto& info) { return info.param.name; });

TEST(RoutineFramePool, AFrameLargerThanAnyClassGoesBackToTheHeap) {
  // Earlier tests may have left blocks in the pool, so the count is compared with itself and not
  // with zero.
  const std::size_t before = pool::keptBlocks();
  void* large = pool::Allocate(64 * 1024);
  pool::Release(large, 64 * 1024);
  EXPECT_EQ(pool::keptBlocks(), before);
}

}  // namespace
