/*
 * Shared support for the consent tests: views that give scripted answers, a registered counting
 * store, and the fixture that gives each test its own configuration folder. Views and store are
 * reached by name through the global type registry, as the real ones are. The fixture resets
 * shared state both before and after a test.
 */
#include "tests/framework/privacy/consent_test_support.h"

#include <fstream>
#include <utility>

#include "engine/core/type_registry.h"
#include "engine/platform/device/device_settings.h"
#include "framework/core/config_store.h"
#include "framework/core/log.h"

namespace consenttest {

class ScriptedViews::View final : public Velmora::Privacy::IConsentView {
 public:
  // The list is held by reference and belongs to ScriptedViews, so the record of what was shown
  // outlives each view, but no view may outlive its ScriptedViews.
  View(std::string name, ConsentType supported, Answer answer, std::vector<ShownView>& shown)
      : name_(std::move(name)), supported_(supported), answer_(std::move(answer)), shown_(shown) {}

  ConsentType SupportedConsentTypes() const override { return supported_; }
  engine::Task<ConsentViewResult> Show(std::vector<ConsentState> states) override {
    // Recorded before the answer runs, so a view that fails still counts as shown.
    shown_.push_back({name_, states});
    return answer_(states);
  }

 private:
  std::string name_;
  ConsentType supported_;
  Answer answer_;
  std::vector<ShownView>& shown_;
};

ScriptedViews::ScriptedViews() = default;

// The registered factories capture this object, so they must leave the global registry before it
// dies.
ScriptedViews::~ScriptedViews() {
  for (const std::string& name : names_) engine::TypeRegistry<Velmora::Privacy::IConsentView>::Global().Unregister(name);
}

void ScriptedViews::Add(const std::string& name, ConsentType supported, Answer answer) {
  names_.push_back(name);
  engine::TypeRegistry<Velmora::Privacy::IConsentView>::Global().Register(
      name, [this, name, supported, answer]() -> std::unique_ptr<Velmora::Privacy::IConsentView> {
        return std::make_unique<View>(name, supported, answer, shown_);
      });
}

ScriptedViews::Answer ScriptedViews::GrantAll() {
  return [](const std::vector<ConsentState>& states) {
    std::vector<ConsentState> granted = states;
    for (ConsentState& state : granted) state.consentStatus = ConsentStatus::Granted;
    return engine::Task<ConsentViewResult>::FromResult(ConsentViewResult(std::move(granted)));
  };
}

ScriptedViews::Answer ScriptedViews::Unchanged() {
  return [](const std::vector<ConsentState>& states) {
    return engine::Task<ConsentViewResult>::FromResult(ConsentViewResult(states));
  };
}

ScriptedViews::Answer ScriptedViews::Fail(std::string error) {
  return [error](const std::vector<ConsentState>&) {
    return engine::Task<ConsentViewResult>::FromResult(ConsentViewResult(error));
  };
}

namespace {
// Registers the store by name during static initialisation, before a test can ask for it.
const engine::TypeRegistration<Velmora::Privacy::IConsentStatusData, CountingStatusData> kCountingStore(
    CountingStatusData::kTypeName);
}

ConsentTest::ConsentTest() {
  // Made now, the process's logger reads the packaged node rather than this test's folder.
  (void)Velmora::Log::AutogenerateCategories();
  configRoot_ = world.dataDirectory() / "config";
  std::filesystem::create_directories(configRoot_);
  Velmora::Config::ConfigStore::SetRoot(configRoot_);
  // Drops device settings loaded for an earlier test.
  engine::DeviceSettings::Reload();
  CountingStatusData::Reset();
}

ConsentTest::~ConsentTest() {
  // Later code must not read from this test's folder.
  Velmora::Config::ConfigStore::UseDefaultRoot();
  engine::DeviceSettings::Reload();
  CountingStatusData::Reset();
}

void ConsentTest::WriteConfig(const std::string& key, const std::string& json) {
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // cache is cleared and read anew.
  std::ofstream(configRoot_ / (key + ".json")) << json;
  Velmora::Config::ConfigStore::ClearCache();
}

void ConsentTest::WriteDeviceSettings(const std::string& json) {
  // As with the configuration, the file is closed before the reload reads it.
  std::ofstream(engine::DeviceSettings::FilePath()) << json;
  engine::DeviceSettings::Reload();
}

}  // namespace consenttest
