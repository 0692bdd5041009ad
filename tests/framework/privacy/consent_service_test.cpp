/*
 * Runs the consent service against scripted views and a counting status store, and checks what is
 * asked, applied, announced, saved and logged. A test registers views, writes the configuration
 * with Configure, and calls Start, which listens for events and lets the device's
 * advertising-identifier answer arrive. A question then shows the views that serve the wanted
 * types, compares their answers with the states they were given, and applies what differs. The
 * store and its save counter are static, so answers survive from one service to the next within a
 * test.
 */
#include "framework/privacy/consent_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/framework/privacy/consent_test_support.h"

namespace consenttest {
namespace {

using engine::LogType;
using Velmora::Privacy::ConsentService;
using Event = std::pair<ConsentType, ConsentStatus>;

// These are flags: each names one type, and joining them with | gives a mask that stands for
// several.
constexpr ConsentType kPolicy = ConsentType::PrivacyPolicy;
constexpr ConsentType kAnalytics = ConsentType::Analytics;
constexpr ConsentType kProfiling = ConsentType::Profiling;
constexpr ConsentType kAdId = ConsentType::AdvertisingIdentifier;
constexpr ConsentType kOver16 = ConsentType::Over16YearsOld;

// Builds one configuration entry as JSON. The type is written as a number, so a mask such as
// kPolicy | kAnalytics fits in a single entry. The view name isn't escaped and must not contain
// quotes.
std::string Entry(ConsentType type, const std::string& view, bool automatic = false) {
  return R"({"consentType": )" + std::to_string(static_cast<int>(type)) + R"(, "consentViewTypeName": ")" + view +
         R"(", "askForConsentAutomatically": )" + (automatic ? "true" : "false") + "}";
}

class ConsentServiceTest : public ConsentTest {
 protected:
  // Members are destroyed in reverse order, so events would go before service_. Resetting here
  // ends the service while the list its listener writes to still exists.
  ~ConsentServiceTest() override { service_.reset(); }

  // Must run before Start. Empty entries with no management name give a service that has a store
  // but no views. The default store counts saves, which several tests check.
  void Configure(const std::vector<std::string>& entries, const std::string& management = "",
                 const std::string& store = CountingStatusData::kTypeName) {
    std::string list;
    for (const std::string& entry : entries) list += (list.empty() ? "" : ", ") + entry;
    WriteConfig("consent", R"({"consentTypeViewConfigurations": [)" + list + R"(], "consentManagementViewTypeName": ")" +
                               management + R"(", "consentStatusDataTypeName": ")" + store + R"("})");
  }

  // Starts a service and lets the device's advertising-identifier answer arrive.
  ConsentService& Start() {
    // An assignment builds the new service before it destroys the old one, so a test that starts
    // twice must reset service_ first to keep the two from overlapping.
    service_ = std::make_unique<ConsentService>();
    // Added before Initialize; otherwise events raised during the start would be missed.
    service_->ConsentStatusChanged().Add([this](ConsentType type, ConsentStatus status) {
      events.emplace_back(type, status);
    });
    service_->Initialize();
    world.Frames(5);
    return *service_;
  }

  // Events other than the device's advertising-identifier answer at start.
  std::vector<Event> AnswerEvents() const {
    std::vector<Event> answers;
    for (const Event& event : events) {
      if (event.first != kAdId) answers.push_back(event);
    }
    return answers;
  }

  // For questions whose views answer within two frames. GetResult would rethrow the exception of a
  // view that failed by throwing, so tests with throwing or waiting views call AskForConsentAsync
  // themselves.
  ConsentViewResult Ask(ConsentType type) {
    engine::Task<ConsentViewResult> question = service_->AskForConsentAsync(type);
    world.Frames(2);
    EXPECT_TRUE(Completed(question));
    return question.GetResult();
  }

  // Declared before service_, so the views are still there when the service is destroyed.
  ScriptedViews views;
  std::unique_ptr<ConsentService> service_;
  std::vector<Event> events;
};

TEST_F(ConsentServiceTest, ViewsAskInThePriorityOrderWhateverTheOrderOfTheConfiguration) {
  // Registration and configuration use the same order, which differs from the expected one, so
  // neither can produce the right result by chance.
  views.Add("AgeView", kOver16);
  views.Add("AdIdView", kAdId, ScriptedViews::Unchanged());
  views.Add("ProfilingView", kProfiling);
  views.Add("AnalyticsView", kAnalytics);
  views.Add("PolicyView", kPolicy);
  Configure({Entry(kOver16, "AgeView"), Entry(kAdId, "AdIdView"), Entry(kProfiling, "ProfilingView"),
             Entry(kAnalytics, "AnalyticsView"), Entry(kPolicy, "PolicyView")});
  ConsentService& service = Start();

  const ConsentViewResult result = Ask(ConsentType::All);
  // The streamed part is evaluated only if the assertion fails, so the optional error is read only
  // when there is one.
  ASSERT_FALSE(result.HasError()) << *result.Error();
  std::vector<std::string> order;
  for (const ShownView& shown : views.shown()) order.push_back(shown.view);
  EXPECT_EQ(order, (std::vector<std::string>{"PolicyView", "AnalyticsView", "ProfilingView", "AgeView", "AdIdView"}));
  EXPECT_EQ(views.shown()[0].states, (std::vector<ConsentState>{{kPolicy, ConsentStatus::Unknown}}));
  // The identifier is already Granted when its view is shown, because Start waited for the
  // device's answer. The other types begin as Unknown.
  EXPECT_EQ(views.shown()[4].states, (std::vector<ConsentState>{{kAdId, ConsentStatus::Granted}}));
  // Five views with one type each add up to the full mask.
  EXPECT_EQ(service.SupportedConsentTypes(), ConsentType::All);
  EXPECT_EQ(AnswerEvents(), (std::vector<Event>{{kPolicy, ConsentStatus::Granted},
                                                {kAnalytics, ConsentStatus::Granted},
                                                {kProfiling, ConsentStatus::Granted},
                                                {kOver16, ConsentStatus::Granted}}));
}

TEST_F(ConsentServiceTest, EntriesNamingOneViewShareItAndAnAnswerForTheWholeViewIsApplied) {
  views.Add("PolicyAndAnalytics", kPolicy | kAnalytics);
  Configure({Entry(kPolicy, "PolicyAndAnalytics"), Entry(kAnalytics, "PolicyAndAnalytics")});
  ConsentService& service = Start();
  // Two entries with the same view name become one view with the joined mask, so it is not shown
  // twice.
  ASSERT_EQ(service.ViewsInfo(),
            (std::vector<ConsentService::ConsentViewInfo>{{"PolicyAndAnalytics", kPolicy | kAnalytics}}));

  // Only the policy is asked for, but the view handles both types: it is shown with both, and the
  // answer for analytics is kept as well.
  const ConsentViewResult result = Ask(kPolicy);
  ASSERT_EQ(views.shown().size(), 1u);
  EXPECT_EQ(views.shown()[0].states,
            (std::vector<ConsentState>{{kPolicy, ConsentStatus::Unknown}, {kAnalytics, ConsentStatus::Unknown}}));
  // The states are optional, so their presence must be established before they are read.
  ASSERT_TRUE(result.ConsentsStates());
  EXPECT_EQ(result.ConsentsStates()->size(), 2u);
  EXPECT_EQ(service.GetConsentStatus(kAnalytics), ConsentStatus::Granted);
}

TEST_F(ConsentServiceTest, AFreshInstallIsAskedOnceAtStartAndEachGrantedTypeIsAnnouncedOnce) {
  views.Add("PolicyView", kPolicy | kAnalytics);
  // The two policy types share one automatic entry. The identifier's entry is not automatic, so it
  // adds nothing to the question at start.
  Configure({Entry(kPolicy | kAnalytics, "PolicyView", true), Entry(kAdId, "AdvertisingIdentifierConsentView")});
  ConsentService& service = Start();

  // The start launches this question by itself. The frames run in Start are enough for the
  // scripted view to answer it.
  ASSERT_TRUE(Completed(service.AutomaticQuestion()));
  ASSERT_EQ(views.shown().size(), 1u);
  EXPECT_EQ(views.shown()[0].states,
            (std::vector<ConsentState>{{kPolicy, ConsentStatus::Unknown}, {kAnalytics, ConsentStatus::Unknown}}));
  // The device's answer on the advertising identifier comes first, through the store.
  EXPECT_EQ(events, (std::vector<Event>{{kAdId, ConsentStatus::Granted},
                                        {kPolicy, ConsentStatus::Granted},
                                        {kAnalytics, ConsentStatus::Granted}}));
  // Two types changed but there was one save: saving is done once per question, after its changes
  // have been applied.
  EXPECT_EQ(CountingStatusData::saves, 1);
  EXPECT_EQ(world.log().Messages(LogType::Log),
            (std::vector<std::string>{
                "ConsentService AskForConsentAutomatically",
                "ConsentService AskForConsentAsync for type PrivacyPolicy, Analytics using view PolicyView.",
                "ConsentService AskForConsentAsync for type PrivacyPolicy, Analytics using view PolicyView. Result "
                "is \nPrivacyPolicy : Granted\nAnalytics : Granted",
                "ConsentService ApplyConsentStatusChange consent type 'PrivacyPolicy' status changed from 'Unknown' to "
                "'Granted'.",
                "ConsentService ApplyConsentStatusChange consent type 'Analytics' status changed from 'Unknown' to "
                "'Granted'."}));

  // The next launch finds every automatic type answered.
  service_.reset();
  // Only the service and the event list start afresh. The statuses remain in the static store, as
  // they would on a device between two launches.
  events.clear();
  Start();
  // Still the one view from the first launch; the second start shows none. The checks below add
  // that nothing is announced again, not even the device's unchanged answer, and nothing is saved.
  EXPECT_EQ(views.shown().size(), 1u);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(CountingStatusData::saves, 1);
}

TEST_F(ConsentServiceTest, TheAutomaticQuestionAsksOnlyTheAutomaticTypesStillUnknown) {
  views.Add("PolicyView", kPolicy | kAnalytics);
  views.Add("AgeView", kOver16);
  views.Add("ProfilingView", kProfiling);
  Configure({Entry(kPolicy | kAnalytics, "PolicyView", true), Entry(kOver16, "AgeView", true),
             Entry(kProfiling, "ProfilingView", false)});
  // Put into the store before the start, as an answer from an earlier launch. The automatic types
  // are policy, analytics and age; without the policy, analytics and age remain to be asked.
  CountingStatusData::statuses[kPolicy] = ConsentStatus::Granted;
  Start();

  ASSERT_EQ(views.shown().size(), 2u);
  // A view is shown with every type it serves, answered ones included.
  EXPECT_EQ(views.shown()[0],
            (ShownView{"PolicyView", {{kPolicy, ConsentStatus::Granted}, {kAnalytics, ConsentStatus::Unknown}}}));
  EXPECT_EQ(views.shown()[1], (ShownView{"AgeView", {{kOver16, ConsentStatus::Unknown}}}));
  // The view also returns Granted for the policy, but that equals the state it was given, so no
  // event follows. Profiling is missing because its entry isn't automatic.
  EXPECT_EQ(AnswerEvents(), (std::vector<Event>{{kAnalytics, ConsentStatus::Granted}, {kOver16, ConsentStatus::Granted}}));
}

TEST_F(ConsentServiceTest, WithoutAViewListTheStartAsksForEveryUnknownType) {
  // The list is null here, not empty: no entry marks a type as automatic, so the start wants each
  // type that is still Unknown. The advertising identifier is not among them, since the device has
  // answered it.
  WriteConfig("consent", R"({"consentTypeViewConfigurations": null, "consentStatusDataTypeName": "CountingStatusData"})");
  Start();
  // No view serves them, so the question is refused, naming every type it wanted.
  EXPECT_EQ(world.log().Messages(LogType::Error),
            (std::vector<std::string>{
                "ConsentService AskForConsentAsync unable to ask for consent of type 'PrivacyPolicy, Analytics, "
                "Profiling, Over16YearsOld'. Supported consent types are 'None'. Configure consent views for missing "
                "types in 'ConsentConfigNode'."}));
}

TEST_F(ConsentServiceTest, AViewAnsweringTheStatesItWasGivenChangesNothing) {
  // The view hands back its states as they were. A valid answer without differences is no error,
  // but it causes no event and no save.
  views.Add("PolicyView", kPolicy | kAnalytics, ScriptedViews::Unchanged());
  Configure({Entry(kPolicy | kAnalytics, "PolicyView")});
  ConsentService& service = Start();
  const ConsentViewResult result = Ask(kPolicy | kAnalytics);
  EXPECT_FALSE(result.HasError());
  EXPECT_TRUE(AnswerEvents().empty());
  EXPECT_EQ(CountingStatusData::saves, 0);
  EXPECT_EQ(service.GetConsentStatus(kPolicy), ConsentStatus::Unknown);
}

TEST_F(ConsentServiceTest, AskingForATypeNoViewServesIsRefused) {
  views.Add("PolicyView", kPolicy);
  Configure({Entry(kPolicy, "PolicyView")});
  Start();
  const ConsentViewResult result = Ask(kAnalytics);
  EXPECT_EQ(result.Error(), "Unable to ask for consent. Unsupported consent type.");
  // A refused question carries an error and no states, so callers must check before reading them.
  EXPECT_FALSE(result.ConsentsStates());
  // The refusal comes before a view is opened, and the log names both the wanted and the supported
  // types.
  EXPECT_TRUE(views.shown().empty());
  EXPECT_EQ(world.log().Messages(LogType::Error),
            (std::vector<std::string>{
                "ConsentService AskForConsentAsync unable to ask for consent of type 'Analytics'. Supported consent "
                "types are 'PrivacyPolicy'. Configure consent views for missing types in 'ConsentConfigNode'."}));
}

TEST_F(ConsentServiceTest, AViewThatCannotServeItsConfiguredTypesFailsTheQuestionUnshown) {
  views.Add("NarrowView", kPolicy);
  // The entry gives the view two types while the view itself can handle only the policy.
  Configure({Entry(kPolicy | kAnalytics, "NarrowView")});
  Start();
  // The view could have answered this very type, yet the question fails. The check covers the
  // whole configured mask: policy and analytics minus policy leaves analytics, which the error
  // names.
  const ConsentViewResult result = Ask(kPolicy);
  EXPECT_EQ(result.Error(), "Configuration error. Invalid consent type for view.");
  EXPECT_TRUE(views.shown().empty());
  EXPECT_EQ(world.log().Messages(LogType::Error),
            (std::vector<std::string>{
                "ConsentService AskForConsentAsync 'NarrowView' does not support consent types 'Analytics'. Asking "
                "for consent type 'PrivacyPolicy' failed. Fix configuration in 'ConsentConfigNode'."}));
}

TEST_F(ConsentServiceTest, AnUnknownViewNameIsLoggedAndLeavesItsTypesUnsupported) {
  views.Add("AnalyticsView", kAnalytics);
  // Three cases in one configuration: a name that doesn't exist, a valid one, and an empty one.
  Configure({Entry(kPolicy, "NoSuchView"), Entry(kAnalytics, "AnalyticsView"), Entry(kProfiling, "")},
            "NoSuchManager");
  ConsentService& service = Start();
  EXPECT_EQ(service.SupportedConsentTypes(), kAnalytics);
  // Two errors, for the missing view and the missing manager. The entry with the empty name is
  // passed over silently, and its type stays unsupported.
  EXPECT_EQ(world.log().Messages(LogType::Error),
            (std::vector<std::string>{"ConsentService consent view type 'NoSuchView' not found. Check 'ConsentConfigNode'.",
                                      "ConsentService consent view type 'NoSuchManager' not found. Check "
                                      "'ConsentConfigNode'."}));
  EXPECT_EQ(Ask(kPolicy).Error(), "Unable to ask for consent. Unsupported consent type.");
  engine::Task<ConsentViewResult> management = service.OpenConsentManagementAsync();
  // With no usable management view the task finishes at once with an error in its result; it does
  // not throw or wait.
  ASSERT_TRUE(Completed(management));
  EXPECT_EQ(management.GetResult().Error(), "Configuration consent view is not configured.");
}

TEST_F(ConsentServiceTest, WithoutItsConfigurationTheServiceLogsOnceAndRefusesEveryQuestion) {
  // Configure is not called, so there is neither a list of views nor a store.
  ConsentService& service = Start();
  EXPECT_EQ(world.log().Messages(LogType::Error),
            (std::vector<std::string>{"'ConsentConfigNode' is not set up. This is required for ConsentService to work."}));
  // Counts as initialized all the same, so code waiting for the service isn't held up by a missing
  // configuration.
  EXPECT_TRUE(service.IsInitialized());
  EXPECT_EQ(service.GetConsentStatus(kPolicy), ConsentStatus::Unknown);
  // Without a store the write has nowhere to go and is dropped quietly; the status read back is
  // still Unknown.
  service.SetConsentStatus(kPolicy, ConsentStatus::Granted);
  EXPECT_EQ(service.GetConsentStatus(kPolicy), ConsentStatus::Unknown);
  EXPECT_EQ(Ask(kPolicy).Error(), "Unable to ask for consent. Unsupported consent type.");
}

TEST_F(ConsentServiceTest, SetConsentStatusWritesEveryTypeOfTheMaskWithoutAnnouncingOrSaving) {
  // No views are needed, since setting a status directly asks no question.
  Configure({});
  ConsentService& service = Start();
  // The mask is split into its types: policy and analytics are each Denied, while profiling, which
  // is outside it, stays Unknown.
  service.SetConsentStatus(kPolicy | kAnalytics, ConsentStatus::Denied);
  EXPECT_EQ(service.GetConsentStatus(kPolicy), ConsentStatus::Denied);
  EXPECT_EQ(service.GetConsentStatus(kAnalytics), ConsentStatus::Denied);
  EXPECT_EQ(service.GetConsentStatus(kProfiling), ConsentStatus::Unknown);
  EXPECT_TRUE(AnswerEvents().empty());
  // Saving belongs to an answered question, so a status set this way has changed in the store
  // without a save.
  EXPECT_EQ(CountingStatusData::saves, 0);
}

class ConsentStatusOfAMask : public ConsentServiceTest, public ::testing::WithParamInterface<ConsentType> {};

TEST_P(ConsentStatusOfAMask, IsUnknownWithAWarning) {
  Configure({});
  ConsentService& service = Start();
  // The four types are Granted first, so an Unknown for policy and analytics together comes from
  // refusing the mask and not from missing answers.
  service.SetConsentStatus(kPolicy | kAnalytics | kProfiling | kOver16, ConsentStatus::Granted);
  EXPECT_EQ(service.GetConsentStatus(GetParam()), ConsentStatus::Unknown);
  EXPECT_EQ(world.log().Messages(LogType::Warning),
            (std::vector<std::string>{"ConsentService GetConsentStatus invalid 'consentType'. GetConsentStatus method "
                                      "does not support 'consentType' parameter in form of bitmask."}));
}

// None, All and a pair are not single types. The value 64 has one bit set and is refused with the
// same warning, so having a single bit is not enough.
INSTANTIATE_TEST_SUITE_P(Masks, ConsentStatusOfAMask,
                         ::testing::Values(ConsentType::None, ConsentType::All, kPolicy | kAnalytics,
                                           static_cast<ConsentType>(64)),
                         [](const ::testing::TestParamInfo<ConsentType>& info) {
                           // The number keeps the names unique and free of characters that gtest
                           // doesn't allow.
                           return "Mask" + std::to_string(static_cast<int>(info.param));
                         });

TEST_F(ConsentServiceTest, AnErrorOfALaterViewIsPassedBackAndNothingOfTheQuestionIsApplied) {
  views.Add("PolicyView", kPolicy);
  views.Add("AnalyticsView", kAnalytics, ScriptedViews::Fail("the player left"));
  Configure({Entry(kPolicy, "PolicyView"), Entry(kAnalytics, "AnalyticsView")});
  ConsentService& service = Start();
  // Views are asked one after the other: the policy is granted first, then the analytics view
  // fails.
  const ConsentViewResult result = Ask(kPolicy | kAnalytics);
  EXPECT_EQ(result.Error(), "the player left");
  // Both views were shown, so an answer for the policy did exist. It is still discarded, because
  // answers are applied only after the last view has succeeded.
  EXPECT_EQ(views.shown().size(), 2u);
  EXPECT_EQ(service.GetConsentStatus(kPolicy), ConsentStatus::Unknown);
  EXPECT_TRUE(AnswerEvents().empty());
  EXPECT_TRUE(world.log().Contains(LogType::Log,
                                   "ConsentService AskForConsentAsync for type Analytics using view AnalyticsView. "
                                   "Result is an error: 'the player left'."));
}

TEST_F(ConsentServiceTest, AViewThatThrowsFailsTheQuestionAndNothingIsApplied) {
  // The return type has to be spelled out: the body only throws, so it would otherwise be deduced
  // as void and not fit the view's signature.
  views.Add("BrokenView", kPolicy, [](const std::vector<ConsentState>&) -> engine::Task<ConsentViewResult> {
    throw std::runtime_error("the popup could not be built");
  });
  Configure({Entry(kPolicy, "BrokenView")});
  ConsentService& service = Start();
  // The exception doesn't leave this call; it is stored in the task and comes out at GetResult. A
  // faulted task counts as completed.
  engine::Task<ConsentViewResult> question = service.AskForConsentAsync(kPolicy);
  ASSERT_TRUE(Completed(question));
  EXPECT_TRUE(question.IsFaulted());
  EXPECT_THROW(question.GetResult(), std::runtime_error);
  EXPECT_EQ(service.GetConsentStatus(kPolicy), ConsentStatus::Unknown);
}

TEST_F(ConsentServiceTest, ConsentManagementShowsEveryTypeAndAppliesWhatChanged) {
  // Returns all the states it was given with one altered, as a settings page would after a single
  // switch was moved.
  views.Add("Manager", ConsentType::All, [](const std::vector<ConsentState>& states) {
    std::vector<ConsentState> answered = states;
    for (ConsentState& state : answered) {
      if (state.consentType == kAnalytics) state.consentStatus = ConsentStatus::Denied;
    }
    return engine::Task<ConsentViewResult>::FromResult(ConsentViewResult(std::move(answered)));
  });
  Configure({}, "Manager");
  ConsentService& service = Start();
  engine::Task<ConsentViewResult> management = service.OpenConsentManagementAsync();
  ASSERT_TRUE(Completed(management));
  ASSERT_EQ(views.shown().size(), 1u);
  // The manager gets all types at once, answered ones included. The identifier comes before the
  // age here, while separate questions put the age first.
  EXPECT_EQ(views.shown()[0].states,
            (std::vector<ConsentState>{{kPolicy, ConsentStatus::Unknown},
                                       {kAnalytics, ConsentStatus::Unknown},
                                       {kProfiling, ConsentStatus::Unknown},
                                       {kAdId, ConsentStatus::Granted},
                                       {kOver16, ConsentStatus::Unknown}}));
  // Five states came back, but only analytics differs from what was shown, so there is one event
  // and one save.
  EXPECT_EQ(AnswerEvents(), (std::vector<Event>{{kAnalytics, ConsentStatus::Denied}}));
  EXPECT_EQ(service.GetConsentStatus(kAnalytics), ConsentStatus::Denied);
  EXPECT_EQ(CountingStatusData::saves, 1);
}

TEST_F(ConsentServiceTest, TwoQuestionsAtOnceAreAnsweredEachByItsOwnView) {
  // Holds the unanswered questions. The view captures it by reference, so it must live as long as
  // the view can be asked.
  std::vector<engine::TaskCompletionSource<ConsentViewResult>> pending;
  views.Add("SlowView", kPolicy | kAnalytics, [&pending](const std::vector<ConsentState>&) {
    pending.emplace_back();
    return pending.back().task();
  });
  Configure({Entry(kPolicy | kAnalytics, "SlowView")});
  ConsentService& service = Start();
  engine::Task<ConsentViewResult> first = service.AskForConsentAsync(kPolicy);
  engine::Task<ConsentViewResult> second = service.AskForConsentAsync(kAnalytics);
  // The second question does not wait for the first or share its view, although one view name
  // serves both.
  ASSERT_EQ(pending.size(), 2u);

  // Answered in reverse order to show that a result reaches the question it belongs to; the first
  // one must still be waiting afterwards.
  pending[1].SetResult(ConsentViewResult({{kPolicy, ConsentStatus::Denied}, {kAnalytics, ConsentStatus::Denied}}));
  ASSERT_TRUE(Completed(second));
  EXPECT_FALSE(Completed(first));
  // The first question compares with what it saw when it asked, so its answer counts in full.
  pending[0].SetResult(ConsentViewResult({{kPolicy, ConsentStatus::Granted}, {kAnalytics, ConsentStatus::Denied}}));
  ASSERT_TRUE(Completed(first));
  // Both questions saw Unknown for both types when they asked. The later answer of Granted and
  // Denied therefore differs in both places, and analytics is announced as Denied a second time
  // although the store already held that.
  EXPECT_EQ(AnswerEvents(), (std::vector<Event>{{kPolicy, ConsentStatus::Denied},
                                                {kAnalytics, ConsentStatus::Denied},
                                                {kPolicy, ConsentStatus::Granted},
                                                {kAnalytics, ConsentStatus::Denied}}));
  // The answer applied last wins, not the question asked last: the policy goes from Denied to
  // Granted.
  EXPECT_EQ(service.GetConsentStatus(kPolicy), ConsentStatus::Granted);
}

}  // namespace
}  // namespace consenttest
