#include "app/player_prefs_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "tests/support/test_world.h"

namespace app {
namespace {

TEST(PlayerPrefsSession, ClosesTheStoreWhenTheRunThrowsOnItsWay) {
  testsupport::TestWorld world{{.dataDirectory = true}};
  const std::filesystem::path runFolder = world.dataDirectory() / "run";
  std::filesystem::create_directories(runFolder);

  try {
    const PlayerPrefsSession prefs(runFolder.string());
    engine::PlayerPrefs::SetInt("1Money_LOCAL", 250);
    throw std::runtime_error("building the game failed");
  } catch (const std::runtime_error&) {
  }

  // Closed: the next use opens the store of the configured data folder, which never saw it.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("1Money_LOCAL"));
  engine::PlayerPrefs::Open(runFolder.string());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("1Money_LOCAL"), 250) << "written through before the close";
}

}  // namespace
}  // namespace app
