/*
 * Tests where consent statuses are kept and where the advertising identifier's status comes from.
 * One group drives the preference store, directly and through ConsentStatusController; another
 * drives the data service store, first against a fake service and at the end against the
 * framework's own one started by Core. The rest change the device settings or the platform source
 * and check what the controller or the source then reports. Platform answers arrive only as frames
 * run, so a test that needs one calls world.Frames first. Logs are compared as whole lists, so an
 * extra or repeated message also fails.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/type_registry.h"
#include "engine/platform/device/advertising_id_provider.h"
#include "engine/platform/player_prefs.h"
#include "framework/core/core.h"
#include "framework/data/data_service.h"
#include "framework/privacy/consent_status_controller.h"
#include "framework/privacy/consent_status_data_utility.h"
#include "framework/privacy/data_service_access.h"
#include "framework/privacy/data_service_consent_status_data.h"
#include "framework/privacy/platform_advertising_identifier_status_data.h"
#include "framework/privacy/preferences_consent_status_data.h"
#include "tests/framework/privacy/consent_test_support.h"

namespace consenttest {
namespace {

using engine::LogType;
using engine::PlayerPrefs;
using Velmora::Privacy::ConsentStatusController;
using Velmora::Privacy::ConsentStatusDataUtility;
using Velmora::Privacy::DataServiceAccess;
using Velmora::Privacy::DataServiceConsentStatusData;
using Velmora::Privacy::IAdvertisingIdentifierStatusData;
using Velmora::Privacy::IConsentDataService;
using Velmora::Privacy::PlatformAdvertisingIdentifierStatusData;
using Velmora::Privacy::PreferencesConsentStatusData;

constexpr ConsentType kAdId = ConsentType::AdvertisingIdentifier;
constexpr const char* kPreferences = PreferencesConsentStatusData::kTypeName;

using StorageTest = ConsentTest;

// The -1 passed to GetInt is a fallback that no status uses, so a missing key can't be mistaken
// for a stored 0. Granted is stored as 1 and Denied as 2. Profiling is never set, so it has no key
// at all and reads as Unknown.
TEST_F(StorageTest, ThePreferenceStoreKeepsOneIntegerPerTypeUnderItsKey) {
  PreferencesConsentStatusData store;
  store.SetConsentStatus(ConsentType::PrivacyPolicy, ConsentStatus::Granted);
  store.SetConsentStatus(ConsentType::Analytics, ConsentStatus::Denied);
  store.SetConsentStatus(ConsentType::Over16YearsOld, ConsentStatus::Granted);
  EXPECT_EQ(PlayerPrefs::GetInt("consent_status_PrivacyPolicy", -1), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("consent_status_Analytics", -1), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("consent_status_Over16YearsOld", -1), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("consent_status_Profiling"));
  EXPECT_EQ(store.GetConsentStatus(ConsentType::Profiling), ConsentStatus::Unknown);
  EXPECT_EQ(store.GetConsentStatus(ConsentType::Analytics), ConsentStatus::Denied);
  EXPECT_EQ(ConsentStatusDataUtility::GetConsentStatusPrefKey(kAdId), "consent_status_AdvertisingIdentifier");

  // Preferences need no loading and no slow write: both tasks are already complete when returned,
  // without a frame being run.
  EXPECT_TRUE(Completed(store.WaitForInitialization()));
  const engine::Task<bool> saved = store.SaveConsentStatuses();
  ASSERT_TRUE(Completed(saved));
  EXPECT_TRUE(saved.GetResult());
}

class AStoredValueThatIsNoStatus : public StorageTest, public ::testing::WithParamInterface<int> {};

// Integers outside 0 to 2 must not be cast into a status. With 99 stored, the read gives Unknown
// and logs one warning that names the key and the value.
TEST_P(AStoredValueThatIsNoStatus, ReadsAsUnknownWithAWarningSoThePlayerIsAskedAgain) {
  PlayerPrefs::SetInt("consent_status_Analytics", GetParam());
  PreferencesConsentStatusData store;
  EXPECT_EQ(store.GetConsentStatus(ConsentType::Analytics), ConsentStatus::Unknown);
  EXPECT_EQ(world.log().Messages(LogType::Warning),
            (std::vector<std::string>{"PreferencesConsentStatusData: 'consent_status_Analytics' holds " +
                                      std::to_string(GetParam()) +
                                      ", which is no consent status (0 Unknown, 1 Granted, 2 Denied); reading it as "
                                      "Unknown, so the player is asked again"}));
}

// GoogleTest allows only letters, digits and underscores in these names, so the sign is spelled
// out: -1 becomes "Minus1", while 99 stays "99".
INSTANTIATE_TEST_SUITE_P(Values, AStoredValueThatIsNoStatus, ::testing::Values(3, -1, 99),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param < 0 ? "Minus" + std::to_string(-info.param) : std::to_string(info.param);
                         });

TEST_F(StorageTest, StatusesPersistAcrossARestartOnTheSameDataFolder) {
  {
    // The inner scope destroys this controller before the preferences are closed, as a real exit
    // would.
    ConsentStatusController controller(kPreferences);
    controller.SetConsentStatus(ConsentType::PrivacyPolicy, ConsentStatus::Granted);
    controller.SetConsentStatus(ConsentType::Analytics, ConsentStatus::Denied);
    // Lets the platform's answer arrive and be stored, which the last check after the restart
    // depends on.
    world.Frames(3);
    EXPECT_EQ(controller.GetConsentStatus(kAdId), ConsentStatus::Granted);
  }
  // Closing and reopening on the same folder makes the second controller depend on what outlived
  // the first session.
  PlayerPrefs::Close();
  PlayerPrefs::Open(world.dataDirectory().string());

  ConsentStatusController restarted(kPreferences);
  EXPECT_EQ(restarted.GetConsentStatus(ConsentType::PrivacyPolicy), ConsentStatus::Granted);
  EXPECT_EQ(restarted.GetConsentStatus(ConsentType::Analytics), ConsentStatus::Denied);
  EXPECT_EQ(restarted.GetConsentStatus(ConsentType::Profiling), ConsentStatus::Unknown);
  // No frame has run since this controller was made, so the platform can't have answered yet: this
  // Granted is the stored one.
  EXPECT_EQ(restarted.GetConsentStatus(kAdId), ConsentStatus::Granted);
}

// A bad store name leaves the controller usable but without a store. A status that is set is
// dropped, so it still reads Unknown, and saving completes at once with false instead of hanging
// or throwing.
TEST_F(StorageTest, AnUnknownStoreNameIsLoggedAndEveryOtherTypeReadsUnknown) {
  ConsentStatusController controller("NoSuchStore");
  EXPECT_FALSE(controller.HasStore());
  EXPECT_EQ(world.log().Messages(LogType::Error),
            (std::vector<std::string>{"ConsentStatusController could not create instance of 'NoSuchStore'. Consent "
                                      "statuses won't be saved. Check 'ConsentConfigNode'"}));
  controller.SetConsentStatus(ConsentType::Analytics, ConsentStatus::Granted);
  EXPECT_EQ(controller.GetConsentStatus(ConsentType::Analytics), ConsentStatus::Unknown);
  const engine::Task<bool> saved = controller.SaveConsentStatuses();
  ASSERT_TRUE(Completed(saved));
  EXPECT_FALSE(saved.GetResult());
}

// Expected both as the exception's text and as a log line, so the two checks below share it. The
// dollar signs are part of the literal message.
constexpr const char* kNoDataModule =
    "DataServiceConsentStatusData requires Data module that is not installed. Either install Data module or change "
    "'$consentStatusDataTypeName' in '$ConsentConfigNode'.";

TEST_F(StorageTest, TheDataServiceStoreCannotBeMadeWithoutTheDataService) {
  try {
    // Without a data service the constructor itself throws, so a store that exists had a service
    // when it was made.
    DataServiceConsentStatusData store;
    FAIL() << "made without a data service";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), kNoDataModule);
  }

  // The controller turns the same exception into log lines: first the exception's own text, then
  // its general error about the store name. The list below fixes that order.
  ConsentStatusController controller(DataServiceConsentStatusData::kTypeName);
  EXPECT_FALSE(controller.HasStore());
  EXPECT_EQ(world.log().Messages(LogType::Error),
            (std::vector<std::string>{kNoDataModule,
                                      "ConsentStatusController could not create instance of "
                                      "'DataServiceConsentStatusData'. Consent statuses won't be saved. Check "
                                      "'ConsentConfigNode'"}));
}

// A data service with containers of int properties, loaded when the test says so.
class FakeDataService final : public IConsentDataService {
 public:
  std::string DefaultLocalContainerKey() const override { return defaultContainer; }
  bool IsContainerInitialized(const std::string& key) const override { return initialized.contains(key); }
  engine::Event<std::string>& ContainerInitialized() override { return containerInitialized; }
  // Container and property are joined by a slash, as in "player/consent_status_Analytics". A
  // missing property gives nullopt and not 0, so the store can tell "never set" from a stored
  // number.
  std::optional<int> GetInt(const std::string& container, const std::string& property) override {
    const auto found = properties.find(container + "/" + property);
    if (found == properties.end()) return std::nullopt;
    return found->second;
  }
  void SetInt(const std::string& container, const std::string& property, int value) override {
    properties[container + "/" + property] = value;
  }
  // The container is recorded even when the save is told to fail, so a test can check both the
  // request and its result. The task is already complete when returned.
  engine::Task<bool> Save(const std::string& container) override {
    saved.push_back(container);
    return engine::Task<bool>::FromResult(saveSucceeds);
  }

  // The key is marked as initialised before the event fires, so a listener that asks
  // IsContainerInitialized from its handler gets true.
  void Load(const std::string& key) {
    initialized.insert(key);
    containerInitialized.Invoke(key);
  }

  std::string defaultContainer = "player";
  std::set<std::string> initialized;
  std::map<std::string, int> properties;
  std::vector<std::string> saved;
  // The result that later Save calls report; properties keep their values either way.
  bool saveSucceeds = true;
  engine::Event<std::string> containerInitialized;
};

// Puts the fake behind DataServiceAccess for the length of one test.
class DataServiceStoreTest : public StorageTest {
 protected:
  DataServiceStoreTest() {
    // The lambda reads the flag whenever it is called, so a test can build a store first and then
    // make the service vanish by clearing it.
    DataServiceAccess::Connect([this]() -> IConsentDataService* { return connected ? &service : nullptr; });
  }
  // The connected lambda holds this fixture's address, so it is removed here, before the members
  // it reads are destroyed.
  ~DataServiceStoreTest() override { DataServiceAccess::Connect(nullptr); }

  FakeDataService service;
  bool connected = true;
};

TEST_F(DataServiceStoreTest, StatusesAreIntPropertiesOfTheDefaultContainerSavedByTheService) {
  DataServiceConsentStatusData store;
  store.SetConsentStatus(ConsentType::Analytics, ConsentStatus::Denied);
  EXPECT_EQ(service.properties.at("player/consent_status_Analytics"), 2);
  EXPECT_EQ(store.GetConsentStatus(ConsentType::Analytics), ConsentStatus::Denied);
  EXPECT_EQ(store.GetConsentStatus(ConsentType::PrivacyPolicy), ConsentStatus::Unknown);

  // The service's failure must come back as the result of the save. The store adds no log entry of
  // its own, which the last line checks.
  service.saveSucceeds = false;
  const engine::Task<bool> saved = store.SaveConsentStatuses();
  ASSERT_TRUE(Completed(saved));
  EXPECT_FALSE(saved.GetResult());
  EXPECT_EQ(service.saved, (std::vector<std::string>{"player"}));
  EXPECT_TRUE(world.log().entries().empty());
}

TEST_F(DataServiceStoreTest, WaitingEndsWhenTheServiceReportsThisContainerLoaded) {
  DataServiceConsentStatusData store;
  const engine::Task<void> waiting = store.WaitForInitialization();
  // The event fires for whichever container was loaded, so the store has to compare keys:
  // "settings" must leave the wait open, and only "player" ends it.
  service.Load("settings");
  EXPECT_FALSE(Completed(waiting));
  service.Load("player");
  EXPECT_TRUE(Completed(waiting));
  // A handler left behind would still be called after the store is gone.
  EXPECT_TRUE(service.containerInitialized.empty()) << "the store unsubscribed";
  EXPECT_TRUE(Completed(store.WaitForInitialization())) << "an initialised container needs no wait";
}

TEST_F(DataServiceStoreTest, WithoutADefaultContainerReadsAreUnknownAndWritesDoNothing) {
  DataServiceConsentStatusData store;
  // Cleared after the store was built, which shows that the key is asked for at each use and not
  // kept from construction.
  service.defaultContainer.clear();
  store.SetConsentStatus(ConsentType::Analytics, ConsentStatus::Granted);
  EXPECT_EQ(store.GetConsentStatus(ConsentType::Analytics), ConsentStatus::Unknown);
  EXPECT_TRUE(service.properties.empty());
  const std::string error =
      "DataServiceConsentStatusData requires 'DefaultLocalContainerKey' to be set. Setting/Getting status of consents "
      "will not work.";
  // One error for the write and one for the read: the message is repeated on every call, not just
  // logged once.
  EXPECT_EQ(world.log().Messages(LogType::Error), (std::vector<std::string>{error, error}));
}

TEST_F(DataServiceStoreTest, AServiceThatIsGoneIsReportedAtEveryReadAndWrite) {
  DataServiceConsentStatusData store;
  // The constructor needs a service, so the connection is cut only after the store exists. From
  // then on a write is dropped and a read gives Unknown, each with its own error and no exception.
  connected = false;
  store.SetConsentStatus(ConsentType::Analytics, ConsentStatus::Granted);
  EXPECT_EQ(store.GetConsentStatus(ConsentType::Analytics), ConsentStatus::Unknown);
  const std::string error =
      "IDataService not found. Make sure Data module is installed when using 'DataServiceConsentStatusData'.";
  EXPECT_EQ(world.log().Messages(LogType::Error), (std::vector<std::string>{error, error}));
}

// One device setup and the status it must lead to. The name doubles as the test's suffix, so it
// has to be a valid identifier part.
struct DeviceCase {
  const char* name;
  const char* settings;
  ConsentStatus expected;
  // A refused request decides inside the source's construction, before anyone could listen.
  bool announced = true;
};

class TheAdvertisingIdentifierStatus : public StorageTest, public ::testing::WithParamInterface<DeviceCase> {};

// Checks the same outcome in three places: the controller's status, the stored integer and the
// events. For TrackingLimited that means Denied, a stored 2 and a single event.
TEST_P(TheAdvertisingIdentifierStatus, FollowsTheDeviceAndIsStoredUnderItsKey) {
  WriteDeviceSettings(GetParam().settings);
  ConsentStatusController controller(kPreferences);
  std::vector<std::pair<ConsentType, ConsentStatus>> events;
  // The listener can be added only once the controller exists, so it misses whatever was decided
  // during construction.
  controller.ConsentStatusChanged.Add([&](ConsentType type, ConsentStatus status) { events.emplace_back(type, status); });
  const engine::Task<void> initialized = controller.WaitForInitialization();
  world.Frames(3);
  ASSERT_TRUE(Completed(initialized));
  EXPECT_EQ(controller.GetConsentStatus(kAdId), GetParam().expected);
  EXPECT_EQ(PlayerPrefs::GetInt("consent_status_AdvertisingIdentifier", -1), static_cast<int>(GetParam().expected));
  using Announced = std::vector<std::pair<ConsentType, ConsentStatus>>;
  // Where nothing is announced the list must be empty, though the status is still Denied and
  // stored.
  const Announced expected = GetParam().announced ? Announced{{kAdId, GetParam().expected}} : Announced{};
  EXPECT_EQ(events, expected);
}

// Only a device with tracking allowed counts as Granted. A limit, missing services or an
// unsupported identifier all end in Denied. The first three cases leave out the last field and so
// keep its default of true.
INSTANTIATE_TEST_SUITE_P(
    Devices, TheAdvertisingIdentifierStatus,
    ::testing::Values(DeviceCase{"TrackingAllowed", R"({"limitAdTracking": false})", ConsentStatus::Granted},
                      DeviceCase{"TrackingLimited", R"({"limitAdTracking": true})", ConsentStatus::Denied},
                      DeviceCase{"NoPlayServices", R"({"googleServicesAvailable": false})", ConsentStatus::Denied},
                      DeviceCase{"NoIdentifierOnThisPlatform", R"({"advertisingIdSupported": false})",
                                 ConsentStatus::Denied, false}),
    [](const ::testing::TestParamInfo<DeviceCase>& info) { return std::string(info.param.name); });

TEST_F(StorageTest, LimitingAdTrackingBetweenTwoLaunchesTurnsTheStoredGrantIntoOneDenial) {
  // Stands for the grant left by an earlier launch; it has to be written before the controller is
  // made.
  PlayerPrefs::SetInt("consent_status_AdvertisingIdentifier", 1);
  WriteDeviceSettings(R"({"limitAdTracking": true})");
  ConsentStatusController controller(kPreferences);
  std::vector<ConsentStatus> events;
  controller.ConsentStatusChanged.Add([&](ConsentType type, ConsentStatus status) {
    EXPECT_EQ(type, kAdId);
    events.push_back(status);
  });
  EXPECT_EQ(controller.GetConsentStatus(kAdId), ConsentStatus::Granted) << "until the platform answers";
  // More frames than the three other tests wait for, so a second event for the same change would
  // show up in the list.
  world.Frames(5);
  EXPECT_EQ(events, (std::vector<ConsentStatus>{ConsentStatus::Denied}));
  EXPECT_EQ(controller.GetConsentStatus(kAdId), ConsentStatus::Denied);
}

TEST_F(StorageTest, TheAppCannotSetTheAdvertisingIdentifierStatus) {
  ConsentStatusController controller(kPreferences);
  world.Frames(3);
  // Start-up may have logged something, so the log is emptied to leave only the warning caused by
  // the call below.
  world.log().Clear();
  controller.SetConsentStatus(kAdId, ConsentStatus::Denied);
  EXPECT_EQ(controller.GetConsentStatus(kAdId), ConsentStatus::Granted);
  EXPECT_EQ(world.log().Messages(LogType::Warning),
            (std::vector<std::string>{"You can't set advertising identifier consent status. This action will have no "
                                      "effect!"}));
}

TEST_F(StorageTest, ReadingTheStatusWithNothingStoredAsksThePlatformAgain) {
  PlatformAdvertisingIdentifierStatusData source;
  world.Frames(3);
  PlayerPrefs::DeleteKey("consent_status_AdvertisingIdentifier");
  // This read does two things: it returns Unknown for the missing key and starts a new request. It
  // must come before WaitForInitialization, because the first request was already answered and
  // only the new one makes the wait below incomplete.
  EXPECT_EQ(source.GetConsentStatus(), ConsentStatus::Unknown);
  const engine::Task<void> answered = source.WaitForInitialization();
  EXPECT_FALSE(Completed(answered));
  world.Frames(3);
  EXPECT_TRUE(Completed(answered));
  EXPECT_EQ(source.GetConsentStatus(), ConsentStatus::Granted);
}

// A platform that answers every request twice, at once.
class StutteringSource final : public engine::IAdvertisingIdSource {
 public:
  // Both callbacks run before the method returns. The first answer would make the status Granted
  // and the second, with false, would make it Denied, so a source that listened to both would end
  // up on the wrong one.
  bool RequestAdvertisingIdentifierAsync(Callback callback) override {
    ++requests;
    callback("id", true, "");
    callback("id", false, "");
    return true;
  }
  int requests = 0;
};

TEST_F(StorageTest, APlatformAnsweringTwiceCountsOnlyItsFirstAnswer) {
  auto platform = std::make_shared<StutteringSource>();
  engine::AdvertisingIdProvider::SetSource(platform);
  {
    // Scoped so that the source is gone before the platform is taken away below.
    PlatformAdvertisingIdentifierStatusData source;
    std::vector<ConsentStatus> events;
    source.ConsentStatusChanged.Add([&](ConsentStatus status) { events.push_back(status); });
    // The platform answers inside the request, yet a listener added after construction still hears
    // the result, because it is passed on in a later frame.
    world.Frames(3);
    EXPECT_EQ(platform->requests, 1);
    EXPECT_EQ(events, (std::vector<ConsentStatus>{ConsentStatus::Granted}));
    EXPECT_EQ(source.GetConsentStatus(), ConsentStatus::Granted);
  }
  // The provider is shared by the whole process, so the fake must not stay in it for later tests.
  engine::AdvertisingIdProvider::SetSource(nullptr);
}

TEST_F(StorageTest, WithoutAPlatformSourceTheAdvertisingIdentifierStaysUnknown) {
  // This registry is global and the controller finds its source through it. The entry is removed
  // before the controller is made and put back at the end, or later tests would find no source.
  auto& sources = engine::TypeRegistry<IAdvertisingIdentifierStatusData>::Global();
  sources.Unregister(PlatformAdvertisingIdentifierStatusData::kTypeName);
  {
    ConsentStatusController controller(kPreferences);
    EXPECT_FALSE(controller.HasAdvertisingIdentifierSource());
    // With no source there is nothing to wait for, so the task is complete from the start instead
    // of staying open for ever.
    EXPECT_TRUE(Completed(controller.WaitForInitialization()));
    EXPECT_EQ(controller.GetConsentStatus(kAdId), ConsentStatus::Unknown);
    EXPECT_EQ(world.log().Messages(LogType::Warning),
              (std::vector<std::string>{"ConsentStatusController could not find implementation of "
                                        "'IAdvertisingIdentifierStatusData' for current platform. Status of "
                                        "AdvertisingIdentifier consent will stay Unknown."}));
  }
  sources.Register(PlatformAdvertisingIdentifierStatusData::kTypeName,
                   [] { return std::make_unique<PlatformAdvertisingIdentifierStatusData>(); });
}

}  // namespace
}  // namespace consenttest

namespace consenttest {
namespace {

// The store over the framework's own data service, found through Core as the game starts it.
TEST_F(StorageTest, TheDataServiceStoreKeepsStatusesInTheRegisteredDataServicesDefaultContainer) {
  // The service has to be registered before Core is initialised, because the store finds it
  // through Core.
  Velmora::Core::RegisterService<Velmora::Data::DataService, Velmora::Data::IDataService>();
  Velmora::Core::Initialize();
  // Start-up may take several frames. The limit of ten turns a start-up that never finishes into a
  // failed assertion instead of an endless loop.
  for (int frame = 0; frame < 10 && !Velmora::Core::IsInitialized(); ++frame) world.Frame();
  ASSERT_TRUE(Velmora::Core::IsInitialized());

  {
    DataServiceConsentStatusData store;
    EXPECT_TRUE(Completed(store.WaitForInitialization()));
    store.SetConsentStatus(ConsentType::Analytics, ConsentStatus::Granted);
    const engine::Task<bool> saved = store.SaveConsentStatuses();
    ASSERT_TRUE(Completed(saved));
    EXPECT_TRUE(saved.GetResult());
  }
  // The data service's default container ends up in the preferences under the same key that the
  // preference store uses.
  EXPECT_EQ(PlayerPrefs::GetInt("consent_status_Analytics", -1), 1);
  // A second store reads the status back, so the value lives in the service and not in the first
  // store object.
  DataServiceConsentStatusData again;
  EXPECT_EQ(again.GetConsentStatus(ConsentType::Analytics), ConsentStatus::Granted);
  EXPECT_EQ(again.GetConsentStatus(ConsentType::Profiling), ConsentStatus::Unknown);
  Velmora::Core::ShutDown();

  EXPECT_THROW(DataServiceConsentStatusData{}, std::runtime_error) << "no data service once Core forgot it";
}

}  // namespace
}  // namespace consenttest
