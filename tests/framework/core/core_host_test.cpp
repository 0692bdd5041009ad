#include "framework/core/core_host.h"

#include <gtest/gtest.h>

#include <thread>

#include "framework/core/thread_utility.h"

namespace {

using Velmora::Utility::ThreadUtility;

TEST(CoreHostTest, CallbacksQueuedFromOtherThreadsRunAtTheNextDispatch) {
  ThreadUtility::ResetDispatchStateForTests();
  Velmora::CoreHost host;
  int ran = 0;

  std::thread([&] { ThreadUtility::ExecuteOnMainThread([&] { ++ran; }); }).join();
  EXPECT_TRUE(ThreadUtility::IsMainThread());
  EXPECT_EQ(ran, 0);
  host.OnDispatch();
  EXPECT_EQ(ran, 1);
  host.OnDispatch();
  EXPECT_EQ(ran, 1);

  ThreadUtility::ResetDispatchStateForTests();
}

}  // namespace
