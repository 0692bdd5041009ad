#include "engine/core/engine_loop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/frame_clock.h"

namespace {

using namespace engine;

// Notes its calls; may remove or add another system when it is called.
class NotingSystem final : public IEngineSystem {
 public:
  NotingSystem(std::string name, std::vector<std::string>& trace) : name_(std::move(name)), trace_(trace) {}

  void OnFrameStart() override { Act("start"); }
  void OnFixedStep(float) override { Act("step"); }

  EngineLoop* loop = nullptr;
  IEngineSystem* removes = nullptr;
  IEngineSystem* adds = nullptr;

 private:
  void Act(const std::string& hook) {
    trace_.push_back(name_ + "." + hook);
    if (removes != nullptr) loop->RemoveSystem(removes);
    if (adds != nullptr) loop->AddSystem(adds);
    removes = adds = nullptr;
  }

  std::string name_;
  std::vector<std::string>& trace_;
};

// The loop walks its systems without copying them, so changes made from inside a walk must
// still land as a copy would have had them, minus calls into a system already taken out.
TEST(EngineLoopSystemsTest, ASystemRemovedDuringAWalkIsNotCalledAndOneAddedWaitsForTheNextWalk) {
  std::vector<std::string> trace;
  EngineLoop loop(std::make_unique<FixedFrameClock>(0.02));
  NotingSystem a("a", trace), b("b", trace), c("c", trace);
  a.loop = &loop;
  loop.AddSystem(&a);
  loop.AddSystem(&b);
  a.removes = &b;
  a.adds = &c;

  loop.RunFrame();
  EXPECT_EQ(trace, (std::vector<std::string>{"a.start", "a.step", "c.step"}));

  trace.clear();
  loop.RunFrame();
  EXPECT_EQ(trace, (std::vector<std::string>{"a.start", "c.start", "a.step", "c.step"}));

  // Removed and added back within one walk: called once, in its new place.
  trace.clear();
  a.removes = &c;
  a.adds = &c;
  loop.RunFrame();
  EXPECT_EQ(trace, (std::vector<std::string>{"a.start", "a.step", "c.step"}));
}

}  // namespace
