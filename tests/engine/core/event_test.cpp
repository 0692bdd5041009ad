/*
 * Covers two registries of callables: Event, whose handlers may be added and removed through
 * Subscription tokens even during a raise, and TypeRegistry, which builds objects from a name. The
 * type registry is global, so an entry registered inside a test is taken out again there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/type_registry.h"
#include "tests/support/log_capture.h"

using namespace engine;

TEST(EventTest, AHandlerMayRemoveItselfAndOthersWhileRaised) {
  Event<int> event;
  std::vector<std::string> calls;
  // Declared ahead of the first handler so that its lambda can capture it; the value is filled in
  // before the first Invoke.
  Subscription second;
  Subscription first = event.Add([&](int v) {
    calls.push_back("first " + std::to_string(v));
    event.Remove(first);
    event.Remove(second);  // removed during the raise: not called in it
  });
  second = event.Add([&](int v) { calls.push_back("second " + std::to_string(v)); });
  event.Add([&](int v) { calls.push_back("third " + std::to_string(v)); });
  event.Invoke(1);
  event.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "third 1", "third 2"}));
  event.Remove(first);  // unknown token: ignored
  EXPECT_EQ(event.size(), 1u);
}

TEST(EventTest, AnEmptyHandlerIsRefusedWithOneErrorAndTheOthersStillRun) {
  testsupport::LogCapture log;
  Event<> event;
  int calls = 0;
  event.Add([&] { ++calls; });
  // A refused handler yields a Subscription that tests false and leaves the size at 2, so Invoke
  // never meets an empty function.
  const Subscription refused = event.Add(Event<>::Handler{});
  event.Add([&] { ++calls; });
  EXPECT_FALSE(refused);
  EXPECT_EQ(event.size(), 2u);
  EXPECT_NO_THROW(event.Invoke());
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(log.Messages(LogType::Error).size(), 1u);
}

namespace {
struct View {
  virtual ~View() = default;
  virtual std::string Kind() const = 0;
};
struct PopupView : View {
  std::string Kind() const override { return "popup"; }
};
struct BannerView : View {
  std::string Kind() const override { return "banner"; }
};
// Registers PopupView during static initialization, before the test asks for it by name.
const TypeRegistration<View, PopupView> kPopup("PopupView");
}  // namespace

TEST(TypeRegistryTest, CreatesByNameAndAnswersNoneForUnknownNames) {
  auto& registry = TypeRegistry<View>::Global();
  registry.Register("BannerView", [] { return std::make_unique<BannerView>(); });
  EXPECT_EQ(registry.Create("PopupView")->Kind(), "popup");
  EXPECT_EQ(registry.Create("BannerView")->Kind(), "banner");
  // An unknown name gives null, so callers have to check before dereferencing.
  EXPECT_EQ(registry.Create("Missing"), nullptr);
  const auto names = registry.Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "PopupView"), 1);
  registry.Unregister("BannerView");
  EXPECT_FALSE(registry.Contains("BannerView"));
}
