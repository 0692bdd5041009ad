#pragma once
// A framework started the way the program starts it, on a configuration written by the test:
// a fresh data folder with the preference store, the "localization" node in a temporary
// configuration folder, the device's language set by the test, and Core with the data
// service (when asked) and the localisation service. Restart() stops the framework and
// starts it again on the same data folder, as a second run of the game would.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/render/text/font.h"
#include "framework/localization/localization_service.h"
#include "tests/support/test_world.h"

namespace fwtest::localization {

// {"name": ..., "translatedName": ..., "cultureInfoName": ...} entries for the node.
nlohmann::json Languages(const std::vector<std::string>& names);

// The packaged Latin font on its own: no Hangul, Arabic or kana (unlike the default font).
std::shared_ptr<engine::Font> LatinOnlyFont(const std::string& name = "Latin Only");

class LocalizationFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The node as a JSON object (written to <root>/localization.json).
  void WriteNode(const nlohmann::json& node);
  void WriteNodeText(const std::string& text);
  // ISO codes, as the device reports them ("ko", "KR").
  void SetDevice(const std::string& language, const std::string& country = "");

  Velmora::Localization::LocalizationService& Start(bool withDataService = true);
  Velmora::Localization::LocalizationService& Restart(bool withDataService = true);
  void Stop();

  testsupport::TestWorld& world() { return *world_; }
  testsupport::LogCapture& log() { return world_->log(); }
  const std::filesystem::path& configRoot() const { return configRoot_; }

 private:
  std::unique_ptr<testsupport::TestWorld> world_;
  std::filesystem::path configRoot_;
};

}  // namespace fwtest::localization
