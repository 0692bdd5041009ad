/*
 * Checks that work queued from another thread waits until CoreHost's OnDispatch, and that
 * constructing a CoreHost fills the path and batch-mode values that other threads then read. Both
 * tests end by resetting ThreadUtility's dispatch state, which is static and would otherwise carry
 * over into later tests.
 */
#include "framework/core/core_host.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/platform/application.h"
#include "framework/core/platform_application.h"
#include "framework/core/thread_utility.h"

namespace {

using Velmora::Utility::ThreadUtility;

TEST(CoreHostTest, CallbacksQueuedFromOtherThreadsRunAtTheNextDispatch) {
  ThreadUtility::ResetDispatchStateForTests();
  Velmora::CoreHost host;
  int ran = 0;

  // Joining first proves that the callback is already queued, so a count of 0 means it is waiting
  // for the dispatch.
  std::thread([&] { ThreadUtility::ExecuteOnMainThread([&] { ++ran; }); }).join();
  EXPECT_TRUE(ThreadUtility::IsMainThread());
  EXPECT_EQ(ran, 0);
  host.OnDispatch();
  EXPECT_EQ(ran, 1);
  host.OnDispatch();
  EXPECT_EQ(ran, 1);

  ThreadUtility::ResetDispatchStateForTests();
}

TEST(CoreHostTest, MakingTheHostCachesTheRuntimePathsForOtherThreads) {
  Velmora::Platform::Application::SetPersistentDataPath("");
  Velmora::Platform::Application::SetDataPath("");
  // Seeding the opposite of the real flag means a later match can only come from the host's
  // constructor.
  Velmora::Platform::Application::SetIsBatchMode(!engine::Application::isBatchMode());

  Velmora::CoreHost host;

  std::string persistent;
  std::string data;
  bool batch = false;
  std::thread([&] {
    persistent = Velmora::Platform::Application::PersistentDataPath();
    data = Velmora::Platform::Application::DataPath();
    batch = Velmora::Platform::Application::IsBatchMode();
  }).join();
  EXPECT_FALSE(persistent.empty());
  EXPECT_EQ(persistent, engine::Application::persistentDataPath());
  EXPECT_EQ(data, engine::Application::dataPath());
  EXPECT_EQ(batch, engine::Application::isBatchMode());
  ThreadUtility::ResetDispatchStateForTests();
}

}  // namespace
