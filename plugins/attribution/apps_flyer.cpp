/*
 * Stands in for the attribution SDK by logging and recording its calls, and answers a start with
 * conversion data built from the device settings. initSDK must come before startSDK, because it
 * supplies the object that the delayed answer is sent to. One mutex guards that name and the
 * recorded calls.
 */
#include "plugins/attribution/apps_flyer.h"

#include <filesystem>
#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/debug.h"
#include "engine/core/main_thread_dispatcher.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/platform/device/device_settings.h"
#include "engine/platform/native/native_receivers.h"

namespace plugins {
namespace {

// Joins a 13-digit number and 12 further digits with a dash: each part has seven digits, and the
// second is cut to five.
std::string NewId() {
  std::random_device device;
  const auto part = [&device] { return std::to_string(1000000 + device() % 9000000); };
  return std::to_string(1700000000000ULL + device() % 100000000ULL) + "-" + part() + part().substr(0, 5);
}

}  // namespace

const std::shared_ptr<AppsFlyer>& AppsFlyer::Shared() {
  static const std::shared_ptr<AppsFlyer> shared = std::make_shared<AppsFlyer>();
  return shared;
}

std::string AppsFlyer::MaskedKey(const std::string& key) {
  // A key of four characters or fewer would be shown whole by the tail rule, so it becomes stars:
  // "abc" gives "***", while "abcdef" gives "...cdef".
  if (key.size() <= 4) return std::string(key.size(), '*');
  return "..." + key.substr(key.size() - 4);
}

void AppsFlyer::initSDK(const std::string& devKey, const std::string& appId, const std::string& callbackObject) {
  {
    // The inner block releases the lock before Note, which takes the same mutex.
    std::lock_guard lock(mutex_);
    callbackObject_ = callbackObject;
  }
  Note("initSDK " + appId + " key " + MaskedKey(devKey));
}

void AppsFlyer::setCustomerUserId(const std::string& id) { Note("setCustomerUserId " + id); }

void AppsFlyer::startSDK() {
  Note("startSDK");
  const engine::DeviceAttribution attribution = engine::DeviceSettings::Current().attribution;
  const std::string data = ConversionData(attribution.mediaSource, attribution.campaign);
  std::string target;
  {
    std::lock_guard lock(mutex_);
    target = callbackObject_;
  }
  engine::MainThreadDispatcher* dispatcher = engine::MainThreadDispatcher::Current();
  if (dispatcher == nullptr || target.empty()) {
    engine::Debug::LogWarning("AppsFlyer: started without an engine loop or a callback object; no conversion data will arrive");
    return;
  }
  const double at = engine::Time::realtimeSinceStartupAsDouble() + attribution.delaySeconds.value_or(kDefaultAnswerSeconds);
  // The lambda holds copies, since the locals are gone when it runs; a later Reset or initSDK does
  // not redirect an answer already posted.
  dispatcher->PostAtRealtime(at, [target, data] {
    engine::NativeReceivers::SendMessage(target, "onConversionDataSuccess", data);
  });
}

std::string AppsFlyer::getAppsFlyerId() {
  const std::filesystem::path path = std::filesystem::path(engine::Application::persistentDataPath()) / kIdFileName;
  std::string id;
  {
    std::ifstream file(path);
    // A missing or empty file leaves id empty, which leads to a new one being made and stored
    // below.
    std::getline(file, id);
  }
  if (!id.empty()) return id;
  id = NewId();
  std::ofstream file(path, std::ios::trunc);
  file << id << '\n';
  // A file that could not be opened also ends up here; the new id is still returned.
  if (!file) engine::Debug::LogWarning("AppsFlyer: cannot keep the id in " + path.string() + "; it is new on every run");
  return id;
}

void AppsFlyer::setAdditionalData(const std::map<std::string, std::string>& data) {
  std::string text;
  // The map iterates in key order, so the text does not depend on insertion order: a=1 and b=2
  // give "a=1,b=2".
  for (const auto& [key, value] : data) text += (text.empty() ? "" : ",") + key + "=" + value;
  Note("setAdditionalData " + text);
}

void AppsFlyer::updateServerUninstallToken(const std::string& token) { Note("updateServerUninstallToken " + token); }

std::vector<std::string> AppsFlyer::RecordedCalls() const {
  std::lock_guard lock(mutex_);
  return calls_.Entries();
}

// Clears the callback object too, so initSDK is needed again before a start can be answered.
void AppsFlyer::Reset() {
  std::lock_guard lock(mutex_);
  calls_.Clear();
  callbackObject_.clear();
}

std::string AppsFlyer::ConversionData(const std::string& mediaSource, const std::string& campaign) {
  nlohmann::ordered_json data;
  // An empty media source means organic, and a campaign given without a source is left out.
  if (mediaSource.empty()) {
    data["af_status"] = "Organic";
  } else {
    data["af_status"] = "Non-organic";
    data["media_source"] = mediaSource;
    if (!campaign.empty()) data["campaign"] = campaign;
  }
  data["is_first_launch"] = true;
  // The replace handler substitutes invalid UTF-8 in the settings' text, where the default one
  // would throw.
  return data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void AppsFlyer::Note(std::string call) {
  engine::Debug::Log("AppsFlyer: " + call);
  std::lock_guard lock(mutex_);
  calls_.Add(std::move(call));
}

}  // namespace plugins
