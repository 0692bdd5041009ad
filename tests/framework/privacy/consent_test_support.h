#pragma once
// What the consent tests share: a deterministic world with a fresh data folder and its own
// configuration folder, consent views whose answers a test scripts (registered by name like
// the real ones, so the service creates them from its configuration), and a status store that
// counts its saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "framework/privacy/consent_state.h"
#include "framework/privacy/i_consent_status_data.h"
#include "framework/privacy/i_consent_view.h"
#include "tests/support/test_world.h"

namespace consenttest {

using Velmora::Privacy::ConsentState;
using Velmora::Privacy::ConsentStatus;
using Velmora::Privacy::ConsentType;
using Velmora::Privacy::ConsentViewResult;

// One show of a scripted view: which view, with which states.
struct ShownView {
  std::string view;
  std::vector<ConsentState> states;
  friend bool operator==(const ShownView&, const ShownView&) = default;
};

// Views named by the test, each with its supported types and its answer. The default answer
// grants everything it was shown; an answer that never completes is a TaskCompletionSource
// the test keeps.
class ScriptedViews {
 public:
  using Answer = std::function<engine::Task<ConsentViewResult>(const std::vector<ConsentState>&)>;

  ScriptedViews();
  ~ScriptedViews();
  ScriptedViews(const ScriptedViews&) = delete;
  ScriptedViews& operator=(const ScriptedViews&) = delete;

  void Add(const std::string& name, ConsentType supported, Answer answer = GrantAll());
  const std::vector<ShownView>& shown() const { return shown_; }

  static Answer GrantAll();
  static Answer Unchanged();
  static Answer Fail(std::string error);

 private:
  class View;
  std::vector<std::string> names_;
  std::vector<ShownView> shown_;
};

// An in-memory store for every type but the advertising identifier, registered as
// "CountingStatusData".
class CountingStatusData final : public Velmora::Privacy::IConsentStatusData {
 public:
  static constexpr const char* kTypeName = "CountingStatusData";
  static inline std::map<ConsentType, ConsentStatus> statuses;
  static inline int saves = 0;
  static void Reset() {
    statuses.clear();
    saves = 0;
  }

  engine::Task<void> WaitForInitialization() override { return engine::CompletedTask(); }
  ConsentStatus GetConsentStatus(ConsentType type) override {
    const auto found = statuses.find(type);
    return found != statuses.end() ? found->second : ConsentStatus::Unknown;
  }
  void SetConsentStatus(ConsentType type, ConsentStatus status) override { statuses[type] = status; }
  engine::Task<bool> SaveConsentStatuses() override {
    ++saves;
    return engine::Task<bool>::FromResult(true);
  }
};

// A world with a fresh data folder (preferences), a configuration folder of its own and the
// default device: the advertising identifier answers, tracking enabled, a frame after asked.
class ConsentTest : public ::testing::Test {
 protected:
  ConsentTest();
  ~ConsentTest() override;

  // Writes "<key>.json" into the configuration folder.
  void WriteConfig(const std::string& key, const std::string& json);
  // Writes the device settings file and makes the next read see it.
  void WriteDeviceSettings(const std::string& json);

  testsupport::TestWorld world{{.frameSeconds = 1.0 / 60.0, .dataDirectory = true}};
  std::filesystem::path configRoot_;
};

template <class T>
bool Completed(const engine::Task<T>& task) {
  return task.valid() && task.IsCompleted();
}

}  // namespace consenttest
