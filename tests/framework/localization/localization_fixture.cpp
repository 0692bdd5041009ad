/*
 * Sets up and clears away the surroundings of each localisation test. SetUp creates the world, a
 * configuration folder of its own and an English device; the test then writes its node and calls
 * Start(), which registers the services and initialises Core. The configuration root, device
 * locale, culture and Core belong to the whole process, so TearDown has to put them back for the
 * next test. Node and device have to be set before Start(), since the service chooses its language
 * there.
 */
#include "tests/framework/localization/localization_fixture.h"

#include <atomic>
#include <fstream>

#include <unistd.h>

#include "engine/platform/application.h"
#include "framework/core/config_store.h"
#include "framework/core/core.h"
#include "framework/core/log.h"
#include "framework/core/text_utility_culture.h"
#include "framework/data/data_service.h"

namespace fwtest::localization {

using Velmora::Core;

nlohmann::json Languages(const std::vector<std::string>& names) {
  // An explicit array, so that an empty list of names gives [] and not null.
  nlohmann::json list = nlohmann::json::array();
  for (const std::string& name : names) {
    list.push_back({{"name", name}, {"translatedName", name},
                    {"cultureInfoName", std::string(Velmora::Localization::Language::KnownCultureName(name))}});
  }
  return list;
}


std::shared_ptr<engine::Font> LatinOnlyFont(const std::string& name) {
  const auto path =
      std::filesystem::path(engine::Application::packagedFilesPath()) / "resources" / "fonts" / "Arial.ttf";
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration. A file that
  // cannot be opened gives no bytes, and the callers check the returned font for null.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return engine::Font::LoadFromMemory(std::move(bytes), name);
}

void LocalizationFixture::SetUp() {
  // The process's logger reads the packaged logger node before the root moves.
  (void)Velmora::Log::AutogenerateCategories();
  world_ = std::make_unique<testsupport::TestWorld>(testsupport::TestWorldSettings{.dataDirectory = true});
  // The process id keeps test processes running side by side apart, and the counter the tests
  // within one process.
  static std::atomic<int> counter{0};
  configRoot_ = std::filesystem::temp_directory_path() /
                ("fwloc_config_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  std::filesystem::create_directories(configRoot_);
  Velmora::Config::ConfigStore::SetRoot(configRoot_);
  SetDevice("en", "US");
}

void LocalizationFixture::TearDown() {
  // The services stop first, while their configuration folder and the world still exist; the world
  // goes last.
  Stop();
  Velmora::Config::ConfigStore::UseDefaultRoot();
  engine::Application::SetSystemLocaleForTests("", "");
  Velmora::Utility::Culture::SetCurrentCulture(std::nullopt);
  // With an error code remove_all reports a failure instead of throwing, so a leftover folder does
  // not fail the test.
  std::error_code ignored;
  std::filesystem::remove_all(configRoot_, ignored);
  world_.reset();
}

void LocalizationFixture::WriteNode(const nlohmann::json& node) { WriteNodeText(node.dump(2)); }

void LocalizationFixture::WriteNodeText(const std::string& text) {
  std::ofstream(configRoot_ / "localization.json", std::ios::binary) << text;
  // Without this a node read earlier could be served from the cache instead of the new file.
  Velmora::Config::ConfigStore::ClearCache();
}

void LocalizationFixture::SetDevice(const std::string& language, const std::string& country) {
  engine::Application::SetSystemLocaleForTests(language, country);
}

Velmora::Localization::LocalizationService& LocalizationFixture::Start(bool withDataService) {
  // Registered ahead of the localisation service, and both before Initialize(). Without it a
  // chosen language is not kept for the next run.
  if (withDataService) Core::RegisterService<Velmora::Data::DataService, Velmora::Data::IDataService>();
  auto& service = Core::RegisterService<Velmora::Localization::LocalizationService,
                                        Velmora::Localization::ILocalizationService>();
  Core::Initialize();
  return service;
}

Velmora::Localization::LocalizationService& LocalizationFixture::Restart(bool withDataService) {
  Stop();
  Velmora::Config::ConfigStore::ClearCache();
  return Start(withDataService);
}

void LocalizationFixture::Stop() { Core::ShutDown(); }

}  // namespace fwtest::localization
