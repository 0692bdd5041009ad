/*
 * Checks two facts read from the device: the two-letter region derived from a three-letter country
 * code, and whether a Facebook app is installed. The code conversion is tested from a table, and
 * the device facts by rewriting the settings file and reloading it.
 */
#include "sdk/device_region_mechanism.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/device/device_settings.h"
#include "sdk/whitelist_mechanism.h"
#include "tests/sdk/sdk_test_world.h"
#include "tests/support/test_files.h"

namespace Tarnwell::HyperCasual {
namespace {

struct RegionCase {
  const char* name;
  const char* alpha3;
  const char* alpha2;
};

class Alpha3ToAlpha2Test : public ::testing::TestWithParam<RegionCase> {};

TEST_P(Alpha3ToAlpha2Test, GivesTheTwoLetterCountryOrNothing) {
  EXPECT_EQ(DeviceRegionMechanism::Alpha3ToAlpha2(GetParam().alpha3), GetParam().alpha2);
}

// Lower case is accepted and comes out in upper case. A code that already has two letters is not
// passed through but gives an empty result, just as an unknown code does.
INSTANTIATE_TEST_SUITE_P(Codes, Alpha3ToAlpha2Test,
                         ::testing::Values(RegionCase{"Korea", "KOR", "KR"}, RegionCase{"Brazil", "BRA", "BR"},
                                           RegionCase{"LowerCase", "usa", "US"}, RegionCase{"Unknown", "ZZZ", ""},
                                           RegionCase{"TwoLetters", "KR", ""}, RegionCase{"Empty", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

using DeviceFactsTest = sdktest::SdkTest;

TEST_F(DeviceFactsTest, TheRegionComesFromTheDeviceAndFacebookCountsWhenOneOfItsAppsIsInstalled) {
  // One matching package is enough, and here it is the lite app.
  testsupport::WriteFile(world.dataDirectory() / "device_settings.json",
                         R"({"isoCountry": "KOR", "installedPackages": ["com.facebook.lite"]})");
  engine::DeviceSettings::Reload();
  EXPECT_EQ(DeviceRegionMechanism::GetDeviceLocalization(), "KR");
  EXPECT_TRUE(WhitelistMechanism::IsFbInstalled());

  // The second query follows a reload within the same test, so an answer kept from the first query
  // would make it fail.
  testsupport::WriteFile(world.dataDirectory() / "device_settings.json", R"({"installedPackages": ["com.other"]})");
  engine::DeviceSettings::Reload();
  EXPECT_FALSE(WhitelistMechanism::IsFbInstalled());
}

}  // namespace
}  // namespace Tarnwell::HyperCasual
