/*
 * Drives the service registry with small fake services and checks what starts, what stops and in
 * which order. Fakes append lines to one process-wide journal, and the fixture adds the registry's
 * events to it, so a single comparison covers both. Order comes from type lists declared inside
 * the fakes, and an asynchronous fake holds up the start until its callback runs. The journal
 * outlives the registry, so it has to be cleared before a test reads it.
 */
#include "framework/core/service_registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/core/core.h"
#include "tests/support/log_capture.h"

namespace fwtest::services {

using Velmora::Initialization::IAsyncService;
using Velmora::Initialization::IService;
using Velmora::Initialization::ServiceList;

// What happened, in order, across the services of one test: "init Name", "deinit Name".
inline std::vector<std::string>& Journal() {
  // Handed out by reference so tests can also clear it. There is no lock, so services and events
  // have to run on one thread.
  static std::vector<std::string> journal;
  return journal;
}

// Base of the synchronous fakes. Both methods write the name and flip the flag, so an instance can
// be stopped and started again. Self makes the base a distinct type for each fake.
template <class Self>
class Recorded : public IService {
 public:
  explicit Recorded(std::string name) : name_(std::move(name)) {}
  bool IsInitialized() const override { return initialized_; }
  void Initialize() override {
    Journal().push_back("init " + name_);
    initialized_ = true;
  }
  void Deinitialize() override {
    Journal().push_back("deinit " + name_);
    initialized_ = false;
  }

 private:
  std::string name_;
  bool initialized_ = false;
};

// Has no tie to IService, so the registry can find a service by it only if the interface was
// listed at registration.
class IConsent {
 public:
  virtual ~IConsent() = default;
};
class IAssets {
 public:
  virtual ~IAssets() = default;
};

struct Consent final : Recorded<Consent>, IConsent {
  Consent() : Recorded("Consent") {}
};
struct Assets final : Recorded<Assets>, IAssets {
  Assets() : Recorded("Assets") {}
};
// Both lists name interfaces, not the concrete fakes, so the registry has to match them against
// the interfaces given when Consent and Assets were registered.
struct CrossPromo final : Recorded<CrossPromo> {
  using InitializeAfterServices = ServiceList<IConsent>;
  using RequiredServices = ServiceList<IAssets>;
  CrossPromo() : Recorded("CrossPromo") {}
};
struct Standalone final : Recorded<Standalone> {
  Standalone() : Recorded("Standalone") {}
};
// Left out of the registry by the tests, so that NeedsUnregistered asks for a type the registry
// does not know.
struct Unregistered final : Recorded<Unregistered> {
  Unregistered() : Recorded("Unregistered") {}
};
struct NeedsUnregistered final : Recorded<NeedsUnregistered> {
  using RequiredServices = ServiceList<Unregistered>;
  NeedsUnregistered() : Recorded("NeedsUnregistered") {}
};

// First, Second and Third form a loop: Second goes after First, Third after Second, and First
// requires Third. First has to be declared ahead because Second's list names it before its
// definition.
struct First;
struct Third;
struct Second final : Recorded<Second> {
  using InitializeAfterServices = ServiceList<First>;
  Second() : Recorded("Second") {}
};
struct Third final : Recorded<Third> {
  using InitializeAfterServices = ServiceList<Second>;
  Third() : Recorded("Third") {}
};
// This link uses RequiredServices while the other two use InitializeAfterServices, so the cycle
// test needs both kinds of list to count as ordering.
struct First final : Recorded<First> {
  using RequiredServices = ServiceList<Third>;
  First() : Recorded("First") {}
};

// Keeps its completion callback until the test calls Finish (a later frame, say).
struct Download final : IAsyncService {
  bool IsInitialized() const override { return initialized; }
  void InitializeAsync(std::function<void(bool)> completion) override {
    Journal().push_back("start Download");
    done = std::move(completion);
  }
  void Deinitialize() override { Journal().push_back("deinit Download"); }
  // The flag is set before the callback because the rest of the start-up runs inside done, and the
  // service should report its outcome by then. InitializeAsync must have run first; calling an
  // empty std::function throws std::bad_function_call.
  void Finish(bool success) {
    initialized = success;
    done(success);
  }
  bool initialized = false;
  std::function<void(bool)> done;
};

// Completes before InitializeAsync has returned, so the registry has to cope with a callback in
// the middle of its own call. The false that follows must not turn the started service into a
// failed one.
struct Immediate final : IAsyncService {
  bool IsInitialized() const override { return initialized; }
  void InitializeAsync(std::function<void(bool)> completion) override {
    Journal().push_back("init Immediate");
    initialized = true;
    completion(true);
    completion(false);  // only the first call counts
  }
  void Deinitialize() override {}
  bool initialized = false;
};

struct AfterDownload final : Recorded<AfterDownload> {
  using RequiredServices = ServiceList<Download>;
  AfterDownload() : Recorded("AfterDownload") {}
};

struct Throws final : IService {
  bool IsInitialized() const override { return false; }
  void Initialize() override { throw std::runtime_error("no network"); }
  void Deinitialize() override {}
};
// Throws the same exception as Throws and differs only in this static configuration, so comparing
// the two shows the effect of the flag alone.
struct ThrowsFatally final : IService {
  static constexpr Velmora::Initialization::ServiceInitializationConfiguration
      InitializationConfiguration{.FailCoreInitializationOnServiceInitializationFail = true};
  bool IsInitialized() const override { return false; }
  void Initialize() override { throw std::runtime_error("no network"); }
  void Deinitialize() override {}
};
// Fails the framework's start the first time (a network that is not up yet), starts later.
struct FailsFirstStart final : IService {
  static constexpr Velmora::Initialization::ServiceInitializationConfiguration
      InitializationConfiguration{.FailCoreInitializationOnServiceInitializationFail = true};
  bool IsInitialized() const override { return initialized; }
  void Initialize() override {
    Journal().push_back("init FailsFirstStart");
    // The post-increment makes the first call see 0 and throw, and the second see 1 and succeed.
    // The journal line is written before this, so both attempts show up. Deinitialize leaves the
    // counter alone, so a later restart does not fail again.
    if (attempts++ == 0) throw std::runtime_error("no network yet");
    initialized = true;
  }
  void Deinitialize() override {
    Journal().push_back("deinit FailsFirstStart");
    initialized = false;
  }
  int attempts = 0;
  bool initialized = false;
};
struct NeedsThrows final : Recorded<NeedsThrows> {
  using RequiredServices = ServiceList<Throws>;
  NeedsThrows() : Recorded("NeedsThrows") {}
};

}  // namespace fwtest::services

namespace {

using namespace fwtest::services;
using Velmora::Initialization::ServiceOrderError;
using Velmora::Initialization::ServiceRegistry;
using State = ServiceRegistry::State;
using ServiceState = ServiceRegistry::ServiceState;

class ServiceRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Removes lines left by an earlier test in the same process.
    Journal().clear();
    // The events are visited by address, and the address picks the name below. The five pointers
    // must have the same type, or the braced list would not compile in a range-for.
    for (auto* event : {&registry.WillInitialize, &registry.InitializationSucceeded,
                        &registry.InitializationFailed, &registry.WillDeinitialize,
                        &registry.Deinitialized}) {
      const char* name = event == &registry.WillInitialize            ? "WillInitialize"
                         : event == &registry.InitializationSucceeded ? "InitializationSucceeded"
                         : event == &registry.InitializationFailed    ? "InitializationFailed"
                         : event == &registry.WillDeinitialize        ? "WillDeinitialize"
                                                                      : "Deinitialized";
      // The captured pointer refers to a string literal, so it stays valid after the loop variable
      // is gone.
      event->Add([name] { Journal().push_back(std::string("event ") + name); });
    }
  }

  // GoogleTest builds a new fixture for each test, so services, state and subscriptions start
  // fresh; only the journal carries over.
  ServiceRegistry registry;
};

// CrossPromo is registered first but waits for Consent and Assets, so it starts last. Standalone
// depends on nothing and keeps its place between those two. Stopping runs through the actual start
// order backwards: CrossPromo, Assets, Standalone, Consent.
TEST_F(ServiceRegistryTest, ServicesStartInDependencyOrderOtherwiseInRegistrationOrder) {
  registry.RegisterService<CrossPromo>();
  registry.RegisterService<Consent, IConsent>();
  registry.RegisterService<Standalone>();
  registry.RegisterService<Assets, IAssets>();

  registry.Initialize();
  registry.Deinitialize();

  EXPECT_EQ(Journal(), (std::vector<std::string>{
                           "event WillInitialize", "init Consent", "init Standalone", "init Assets",
                           "init CrossPromo", "event InitializationSucceeded",
                           "event WillDeinitialize", "deinit CrossPromo", "deinit Assets",
                           "deinit Standalone", "deinit Consent", "event Deinitialized"}));
  EXPECT_EQ(registry.state(), State::NotInitialized);
}

TEST_F(ServiceRegistryTest, ServicesAreFoundByTheirTypeAndTheirInterfaces) {
  Consent& consent = registry.RegisterService<Consent, IConsent>();

  EXPECT_EQ(registry.GetService<Consent>(), &consent);
  // IConsent is a second base of Consent, so its address can differ from that of the whole object.
  // The lookup has to return the converted pointer, not the raw one.
  EXPECT_EQ(registry.GetService<IConsent>(), static_cast<IConsent*>(&consent));
  EXPECT_EQ(registry.GetService<IAssets>(), nullptr);
  // The comma operator runs both registrations in one statement, and the second repeats the type
  // Assets. The extra parentheses keep the macro from taking the commas as argument separators.
  EXPECT_THROW((registry.RegisterService<Assets, IAssets>(), registry.RegisterService<Assets>()),
               ServiceOrderError);
}

// Standalone is outside the loop and registered first, yet the journal must stay empty. The order
// is therefore worked out before a service starts and even before WillInitialize is raised, and
// the state stays NotInitialized instead of becoming Failed.
TEST_F(ServiceRegistryTest, ACycleIsAnErrorNamingItsServicesAndNothingStarts) {
  registry.RegisterService<Standalone>();
  registry.RegisterService<First>();
  registry.RegisterService<Second>();
  registry.RegisterService<Third>();

  try {
    registry.Initialize();
    // Reached only if nothing was thrown; FAIL returns from the test at once, so the checks
    // further down are skipped.
    FAIL() << "no error";
  } catch (const ServiceOrderError& error) {
    EXPECT_STREQ(error.what(),
                 "[Core] The services' ordering declarations form a cycle: "
                 "'fwtest::services::First' -> 'fwtest::services::Third' -> "
                 "'fwtest::services::Second' -> 'fwtest::services::First' (each starts after the "
                 "next). Remove one of these InitializeAfterServices or RequiredServices entries.");
  }
  EXPECT_TRUE(Journal().empty());
  EXPECT_EQ(registry.state(), State::NotInitialized);
}

TEST_F(ServiceRegistryTest, AMissingRequiredServiceIsAnErrorNamingBoth) {
  registry.RegisterService<NeedsUnregistered>();

  EXPECT_THROW(
      {
        try {
          registry.Initialize();
        } catch (const ServiceOrderError& error) {
          EXPECT_STREQ(error.what(),
                       "[Core] Service 'fwtest::services::NeedsUnregistered' requires "
                       "'fwtest::services::Unregistered', which is not registered. Register a "
                       "service of that type or remove it from RequiredServices.");
          // Rethrown so that EXPECT_THROW still sees the exception; without this it would report
          // that nothing was thrown.
          throw;
        }
      },
      ServiceOrderError);
  EXPECT_TRUE(Journal().empty());
}

TEST_F(ServiceRegistryTest, AnAsynchronousServiceHoldsTheStartUpUntilItCompletes) {
  Download& download = registry.RegisterService<Download>();
  registry.RegisterService<AfterDownload>();
  registry.RegisterService<Immediate>();

  registry.Initialize();
  EXPECT_EQ(registry.state(), State::Initializing);
  // Immediate does not depend on Download but is registered after it, and it waits too: one
  // pending service holds back all that follow it in the order.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"event WillInitialize", "start Download"}));

  // The remaining services start inside this call, so the state can be checked right after it
  // without waiting.
  download.Finish(true);
  EXPECT_EQ(registry.state(), State::Initialized);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"event WillInitialize", "start Download",
                                                 "init AfterDownload", "init Immediate",
                                                 "event InitializationSucceeded"}));
  // Immediate also reported false after its true, and that second answer must not have changed its
  // state.
  EXPECT_EQ(registry.StateOf(typeid(Immediate)), ServiceState::Initialized);
}

TEST_F(ServiceRegistryTest, AFailedAsynchronousServiceFailsItsDependantsAndTheRestGoOn) {
  testsupport::LogCapture log;
  Download& download = registry.RegisterService<Download>();
  registry.RegisterService<AfterDownload>();
  registry.RegisterService<Standalone>();
  registry.Initialize();

  download.Finish(false);
  // Calls the stored callback directly instead of Finish, so the service's own flag stays false.
  // The late success must not lift Download out of Failed.
  download.done(true);  // a second completion is ignored

  EXPECT_EQ(registry.StateOf(typeid(Download)), ServiceState::Failed);
  EXPECT_EQ(registry.StateOf(typeid(AfterDownload)), ServiceState::Failed);
  EXPECT_EQ(registry.StateOf(typeid(Standalone)), ServiceState::Initialized);
  // Two services failed, yet the registry counts as initialized, because neither is marked to fail
  // the whole start.
  EXPECT_EQ(registry.state(), State::Initialized);
  EXPECT_TRUE(log.Contains(engine::LogType::Error,
                           "[Core] Service 'fwtest::services::AfterDownload' failed to initialize "
                           "(its required service 'fwtest::services::Download' is not "
                           "initialized); the other services go on without it."));
}

TEST_F(ServiceRegistryTest, ACompletionAfterDeinitializeIsIgnored) {
  Download& download = registry.RegisterService<Download>();
  registry.RegisterService<Standalone>();
  registry.Initialize();
  registry.Deinitialize();
  // Drops the lines from the start and stop, so whatever appears afterwards comes from the late
  // completion.
  Journal().clear();

  // If the old start-up resumed, Standalone would now start and write to the journal. Using the
  // reference here relies on Deinitialize keeping the service objects, which are given up only by
  // ShutDown.
  download.Finish(true);

  EXPECT_TRUE(Journal().empty());
  EXPECT_EQ(registry.state(), State::NotInitialized);
}

// Expected outcome for one kind of throwing service: the registry's final state, the last journal
// line and the exact error logged.
struct ThrowRow {
  bool fatal;
  State finalState;
  const char* lastEvent;
  const char* logged;
};

class ServiceRegistryThrowTest : public ServiceRegistryTest,
                                 public ::testing::WithParamInterface<ThrowRow> {};

// The throwing service sits between two ordinary ones. Consent has started by the time it throws,
// and Standalone shows whether the start went on: it ends up Initialized in the ordinary case and
// NotStarted in the fatal one.
TEST_P(ServiceRegistryThrowTest, AThrowingServiceIsLoggedAndFailsCoreOnlyWhenMarkedTo) {
  const ThrowRow& row = GetParam();
  testsupport::LogCapture log;
  registry.RegisterService<Consent>();
  if (row.fatal) {
    registry.RegisterService<ThrowsFatally>();
  } else {
    registry.RegisterService<Throws>();
  }
  registry.RegisterService<Standalone>();

  registry.Initialize();

  EXPECT_EQ(registry.state(), row.finalState);
  EXPECT_EQ(Journal().back(), row.lastEvent);
  EXPECT_EQ(registry.StateOf(typeid(Standalone)),
            row.fatal ? ServiceState::NotStarted : ServiceState::Initialized);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, row.logged)) << log.Messages(engine::LogType::Error).size();
}

// Both messages give the same cause, with exception type and text, and differ in the ending, which
// says whether the other services continue.
INSTANTIATE_TEST_SUITE_P(
    Attribute, ServiceRegistryThrowTest,
    ::testing::Values(
        ThrowRow{false, State::Initialized, "event InitializationSucceeded",
                 "[Core] Service 'fwtest::services::Throws' failed to initialize (Initialize threw "
                 "std::runtime_error: no network); the other services go on without it."},
        ThrowRow{true, State::Failed, "event InitializationFailed",
                 "[Core] Service 'fwtest::services::ThrowsFatally' failed to initialize "
                 "(Initialize threw std::runtime_error: no network); it is marked to fail the "
                 "framework's initialization, so no further services start."}),
    [](const ::testing::TestParamInfo<ThrowRow>& info) { return std::string(info.param.fatal ? "Fatal" : "NotFatal"); });

// The first pass starts Consent, fails at FailsFirstStart and never reaches Standalone. The second
// pass leaves the running Consent alone, so "init Consent" appears once, and continues with the
// other two. Stopping then covers services from both passes, last started first.
TEST_F(ServiceRegistryTest, RetryingAFailedStartStartsOnlyTheServicesThatAreNotRunning) {
  testsupport::LogCapture log;
  registry.RegisterService<Consent, IConsent>();
  registry.RegisterService<FailsFirstStart>();
  registry.RegisterService<Standalone>();
  registry.Initialize();
  ASSERT_EQ(registry.state(), State::Failed);

  // Called straight from the Failed state with no Deinitialize between; stopping first would have
  // restarted Consent.
  registry.Initialize();
  registry.Deinitialize();

  EXPECT_EQ(Journal(), (std::vector<std::string>{
                           "event WillInitialize", "init Consent", "init FailsFirstStart",
                           "event InitializationFailed", "event WillInitialize", "init FailsFirstStart",
                           "init Standalone", "event InitializationSucceeded", "event WillDeinitialize",
                           "deinit Standalone", "deinit FailsFirstStart", "deinit Consent",
                           "event Deinitialized"}));
}

TEST_F(ServiceRegistryTest, ShutDownStopsAndForgetsEveryService) {
  registry.RegisterService<Consent, IConsent>();
  registry.Initialize();
  registry.ShutDown();

  // After ShutDown a lookup finds nothing, so references obtained from the registry earlier must
  // not be used any more.
  EXPECT_EQ(registry.GetService<IConsent>(), nullptr);
  EXPECT_EQ(Journal().back(), "event Deinitialized");
  EXPECT_NE(std::find(Journal().begin(), Journal().end(), "deinit Consent"), Journal().end());
}

// Uses the process-wide registry, not a fixture's own, so the test clears the journal itself and
// has to leave nothing registered behind.
TEST(CoreTest, TheProcessRegistryRunsRegisteredServices) {
  Journal().clear();
  int succeeded = 0;
  const auto subscription = Velmora::Core::InitializationSucceeded().Add([&] { ++succeeded; });
  Velmora::Core::RegisterService<Assets, IAssets>();

  Velmora::Core::Initialize();

  EXPECT_TRUE(Velmora::Core::IsInitialized());
  EXPECT_EQ(succeeded, 1);
  // A fatal assertion, so the test stops here if the service is missing instead of calling through
  // a null pointer below.
  ASSERT_NE(Velmora::Core::GetService<IAssets>(), nullptr);
  EXPECT_TRUE(Velmora::Core::GetService<Assets>()->IsInitialized());
  Velmora::Core::ShutDown();
  // The handler refers to the local counter, and the event belongs to the process-wide registry.
  // Left subscribed, it would write to a dead variable on a later start.
  Velmora::Core::InitializationSucceeded().Remove(subscription);
  EXPECT_EQ(Velmora::Core::GetService<IAssets>(), nullptr);
}

}  // namespace
