#pragma once
// A frame loop with the HTTP system in it and a local server, for tests that wait on real
// transfers. Real network takes wall time, so waiting sleeps between frames instead of
// asserting on time.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/platform/http/http_operation.h"
#include "engine/platform/http/http_system.h"
#include "tests/support/local_http_server.h"
#include "tests/support/test_world.h"

namespace http_test {

class HttpTestFixture : public ::testing::Test {
 protected:
  static constexpr int kFrameLimit = 20000;

  HttpTestFixture() { world.loop().AddSystem(&http); }

  bool FramesUntil(const std::function<bool()>& done) {
    for (int frame = 0; frame < kFrameLimit; ++frame) {
      if (done()) return true;
      world.Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  std::shared_ptr<engine::HttpOperation> Finish(std::shared_ptr<engine::HttpOperation> operation) {
    EXPECT_TRUE(FramesUntil([&] { return operation->isDone(); })) << operation->url() << " never ended";
    return operation;
  }

  // Declared first so it outlives the client's kept-alive connections.
  testsupport::LocalHttpServer server;
  testsupport::TestWorld world;
  engine::HttpSystem http;
};

}  // namespace http_test
