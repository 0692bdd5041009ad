/*
 * Checks which legal addresses an application gets for the device's language, and which culture
 * and region are derived from the device's locale. Tests write the device settings or install a
 * device without a locale, run SystemLocaleProvider::Initialize, and then read the results. The
 * metadata service takes its addresses from a config node at its own Initialize, so node and
 * locale have to be ready before that. Where the device gives nothing usable, the runtime's system
 * locale fills in.
 */
#include "framework/privacy/application_metadata_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/platform/application.h"
#include "engine/platform/device/system_services.h"
#include "framework/privacy/system_locale_provider.h"
#include "tests/framework/privacy/consent_test_support.h"

namespace consenttest {
namespace {

using Velmora::Metadata::ApplicationMetadataService;
using Velmora::Metadata::Region;
using Velmora::Metadata::SystemLocaleProvider;

class MetadataTest : public ConsentTest {
 protected:
  // The locale provider and the application's system locale are static and outlive a test. Without
  // this, the test that reads the culture before Initialize could see what an earlier test left
  // behind.
  ~MetadataTest() override {
    SystemLocaleProvider::Reset();
    engine::Application::SetSystemLocaleForTests("", "");
  }

  // Settings are written first because Initialize is what takes them up. Both strings go into the
  // JSON without escaping, so they must not contain quotes or backslashes.
  void DeviceLanguage(const std::string& language, const std::string& country) {
    WriteDeviceSettings(R"({"locale": {"language": ")" + language + R"(", "country": ")" + country + R"("}})");
    SystemLocaleProvider::Initialize();
  }
};

// German appears twice, first as "DE" and later as "de". A device reporting "de" must get the
// first entry, which shows that the comparison ignores case and that a later duplicate doesn't
// win.
constexpr const char* kLocalized = R"({
  "privacyPolicyUrl": "https://pennow.example/privacy", "termsOfServiceUrl": "https://pennow.example/terms",
  "localizedUrls": [
    {"isoLanguageCode": "DE", "privacyPolicyUrl": "https://pennow.example/de/datenschutz", "termsOfServiceUrl": "https://pennow.example/de/agb"},
    {"isoLanguageCode": "fr", "privacyPolicyUrl": "https://pennow.example/fr/confidentialite", "termsOfServiceUrl": "https://pennow.example/fr/conditions"},
    {"isoLanguageCode": "de", "privacyPolicyUrl": "https://pennow.example/de/second", "termsOfServiceUrl": "https://pennow.example/de/second"}
  ]})";

struct AddressCase {
  // Becomes the end of the test's name, so it has to be unique and made of letters, digits or
  // underscores.
  const char* name;
  const char* language;
  const char* privacy;
  const char* terms;
};

// WithParamInterface is added separately because the fixture already derives from the gtest base
// class through ConsentTest.
class AddressesByDeviceLanguage : public MetadataTest, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(AddressesByDeviceLanguage, AreTheFirstEntryForTheLanguageOrElseTheDefaults) {
  WriteConfig("core_applicationMetadata", kLocalized);
  // The country is left empty, so the choice rests on the language alone.
  DeviceLanguage(GetParam().language, "");
  ApplicationMetadataService service;
  service.Initialize();
  EXPECT_EQ(service.GetPrivacyPolicyUrl(), GetParam().privacy);
  EXPECT_EQ(service.GetTermsOfServiceUrl(), GetParam().terms);
  // The node has no such identifier; it must be the same whichever addresses were chosen.
  EXPECT_EQ(service.StoreApplicationIdentifier(), "com.StudioPennow.Marudo3D");
}

// Italian has no entry and so takes the two default addresses.
INSTANTIATE_TEST_SUITE_P(
    Languages, AddressesByDeviceLanguage,
    ::testing::Values(
        AddressCase{"German", "de", "https://pennow.example/de/datenschutz", "https://pennow.example/de/agb"},
        AddressCase{"French", "fr", "https://pennow.example/fr/confidentialite", "https://pennow.example/fr/conditions"},
        AddressCase{"Italian", "it", "https://pennow.example/privacy", "https://pennow.example/terms"}),
    [](const ::testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

TEST_F(MetadataTest, WithoutLocalizedAddressesOrWithoutTheNodeTheDefaultsOrNothingAreUsed) {
  DeviceLanguage("de", "DE");
  // No node has been written yet: Initialize must get through and leave both addresses empty.
  ApplicationMetadataService absent;
  absent.Initialize();
  EXPECT_EQ(absent.GetPrivacyPolicyUrl(), "");
  EXPECT_EQ(absent.GetTermsOfServiceUrl(), "");

  WriteConfig("core_applicationMetadata", R"({"privacyPolicyUrl": "https://pennow.example/privacy"})");
  ApplicationMetadataService service;
  service.Initialize();
  // The device is German, but the node has no localized list at all, so the default address is
  // used.
  EXPECT_EQ(service.GetPrivacyPolicyUrl(), "https://pennow.example/privacy");
}

TEST_F(MetadataTest, TheDeviceLocaleGivesTheCultureAndTheRegion) {
  DeviceLanguage("pt", "BR");
  EXPECT_EQ(SystemLocaleProvider::CultureInfo().name(), "pt-BR");
  EXPECT_EQ(SystemLocaleProvider::RegionInfo(), Region{"BR"});
}

TEST_F(MetadataTest, AnUnknownCountryKeepsTheCurrentRegionAndTheLanguageAlone) {
  // The runtime locale is set first, so the fallback is in place when DeviceLanguage runs
  // Initialize.
  engine::Application::SetSystemLocaleForTests("en", "GB");
  DeviceLanguage("pt", "ZZ");
  // Only the country is dropped: "pt" with "ZZ" becomes "pt", while the region falls back to GB
  // from the runtime.
  EXPECT_EQ(SystemLocaleProvider::CultureInfo().name(), "pt");
  EXPECT_EQ(SystemLocaleProvider::RegionInfo(), Region{"GB"});
}

TEST_F(MetadataTest, AnUnknownLanguageKeepsTheCurrentCultureInsteadOfFailing) {
  engine::Application::SetSystemLocaleForTests("en", "GB");
  DeviceLanguage("qqq", "BR");
  // Here the whole culture falls back to en-GB and isn't mixed with the device's country. The
  // region is decided on its own and still becomes BR.
  EXPECT_EQ(SystemLocaleProvider::CultureInfo().name(), "en-GB");
  EXPECT_EQ(SystemLocaleProvider::RegionInfo(), Region{"BR"});
}

TEST_F(MetadataTest, BeforeInitializeTheCultureIsInvariant) {
  engine::Application::SetSystemLocaleForTests("en", "GB");
  // DeviceLanguage is not called, so Initialize has not run. The culture is invariant even though
  // the runtime has a locale, while the region already follows the runtime.
  EXPECT_TRUE(SystemLocaleProvider::CultureInfo().IsInvariant());
  EXPECT_EQ(SystemLocaleProvider::RegionInfo(), Region{"GB"});
}

// A device that reports no default locale at all.
class NoLocaleDevice final : public engine::ISystemServicesProvider {
 public:
  // The empty optional is the answer this test is about; it differs from a locale with an empty
  // language or country. The other overrides return fixed values.
  std::optional<engine::DeviceLocale> GetDefaultLocale() override { return std::nullopt; }
  bool IsPackageInstalled(std::string_view) override { return false; }
  std::optional<engine::DeviceIntent> GetLaunchIntentForPackage(std::string_view) override { return std::nullopt; }
  engine::DeviceDisplayMetrics GetDisplayMetrics() override { return {}; }
  bool IsGooglePlayServicesAvailable() override { return true; }
  std::string GetDeviceIsoCountry() override { return {}; }
  std::string GetSystemProperty(std::string_view) override { return {}; }
  void OpenWifiSettings() override {}
};

TEST_F(MetadataTest, WithoutADeviceLocaleTheRuntimesCultureAndRegionAreUsed) {
  engine::Application::SetSystemLocaleForTests("ko", "KR");
  engine::SystemServices::SetProvider(std::make_shared<NoLocaleDevice>());
  SystemLocaleProvider::Initialize();
  // Replaced straight after Initialize, so the fake device doesn't stay installed for later tests.
  engine::SystemServices::SetProvider(nullptr);
  EXPECT_EQ(SystemLocaleProvider::CultureInfo().name(), "ko-KR");
  EXPECT_EQ(SystemLocaleProvider::RegionInfo(), Region{"KR"});
}

}  // namespace
}  // namespace consenttest
