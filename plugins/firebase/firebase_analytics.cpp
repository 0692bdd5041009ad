/*
 * Turns analytics calls into JSON lines in a file and into records in memory. The logging methods
 * build their line, then take mutex_, add the record and call AppendLine, so file and memory keep
 * the same order; a remote config fetch goes to the file alone. The two id requests work the other
 * way round: they find or create a value under the lock and send it as a message after releasing
 * it. AppendLine and AppInstanceIdFor do not lock, so their callers must hold mutex_.
 */
#include "plugins/firebase/firebase_analytics.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/debug.h"
#include "engine/platform/application.h"
#include "engine/platform/native/native_receivers.h"

namespace plugins {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr std::size_t kAppInstanceIdDigits = 32;

// Widening 0.1f to double gives 0.10000000149011612; going through the float's shortest
// decimal form writes what the caller put in.
double AsWritten(float value) {
  // Infinity and NaN have no decimal digits to go through, so they are only widened.
  if (!std::isfinite(value)) return static_cast<double>(value);
  char text[32];
  // Without a format or precision, to_chars writes the shortest text that reads back as the same
  // float, at most about 15 characters, so 32 is ample. Reading that text as a double turns 0.1f
  // into 0.1.
  const auto printed = std::to_chars(std::begin(text), std::end(text), value);
  double widened = static_cast<double>(value);
  std::from_chars(std::begin(text), printed.ptr, widened);
  return widened;
}

Json ToJson(const engine::NativeBundle::Value& value) {
  return std::visit(
      [](const auto& held) -> Json {
        using T = std::decay_t<decltype(held)>;
        // Only float needs the detour; the other kinds convert to JSON directly and keep their
        // type.
        if constexpr (std::is_same_v<T, float>) {
          return Json(AsWritten(held));
        } else {
          return Json(held);
        }
      },
      value);
}

std::string Dump(const Json& json) {
  // Parameter texts come from game data; a stray invalid byte must not cost the event.
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string RandomHex(std::size_t digits) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::random_device device;
  std::uniform_int_distribution<int> nibble(0, 15);
  std::string out;
  out.reserve(digits);
  for (std::size_t i = 0; i < digits; ++i) out.push_back(kDigits[nibble(device)]);
  return out;
}

bool IsAppInstanceId(std::string_view text) {
  // The length is checked first, so an empty or cut-off file is refused before its characters are
  // looked at. Upper-case hex digits pass as well, though RandomHex writes lower case.
  if (text.size() != kAppInstanceIdDigits) return false;
  for (char c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::string Trimmed(std::string text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  // Text that is empty or all white space has no first character to keep; past this point
  // find_last_not_of is sure to find one.
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace

const std::shared_ptr<FirebaseAnalytics>& FirebaseAnalytics::Shared() {
  static const std::shared_ptr<FirebaseAnalytics> shared = std::make_shared<FirebaseAnalytics>();
  return shared;
}

std::string FirebaseAnalytics::EventLine(const std::string& name,
                                         const std::optional<engine::NativeBundle>& parameters) {
  Json line;
  line["event"] = name;
  if (parameters) {
    // Starting from an explicit object makes an empty bundle come out as {}; a default Json value
    // would be written as null.
    Json params = Json::object();
    // The ordered JSON type keeps keys as they are inserted. If a key came twice, it would keep
    // its first place and take the last value.
    for (const auto& entry : parameters->entries()) params[entry.key] = ToJson(entry.value);
    line["params"] = std::move(params);
  }
  return Dump(line);
}

void FirebaseAnalytics::logEvent(const std::string& name, const std::optional<engine::NativeBundle>& parameters) {
  // The line is built before the lock is taken, so other threads wait only for the record and the
  // file write.
  const std::string line = EventLine(name, parameters);
  std::lock_guard lock(mutex_);
  events_.Add(RecordedEvent{name, parameters});
  AppendLine(line);
}

void FirebaseAnalytics::setConsent(bool hasConsent) {
  Json line;
  line["consent"] = hasConsent;
  std::lock_guard lock(mutex_);
  consents_.Add(hasConsent);
  AppendLine(Dump(line));
}

void FirebaseAnalytics::RecordRemoteConfigFetch(bool succeeded, int values) {
  Json line;
  line["remote_config_fetch"] = succeeded ? "succeeded" : "failed";
  line["values"] = values;
  std::lock_guard lock(mutex_);
  AppendLine(Dump(line));
}

void FirebaseAnalytics::setUserProperty(const std::string& name, const std::string& value) {
  Json line;
  line["user_property"] = name;
  line["value"] = value;
  std::lock_guard lock(mutex_);
  userProperties_.Add(RecordedUserProperty{name, value});
  AppendLine(Dump(line));
}

void FirebaseAnalytics::getAppInstanceId() {
  std::string id;
  {
    // The block ends the lock before the message goes out, so the mutex is not held while the
    // receiver code runs. The same holds for the token below.
    std::lock_guard lock(mutex_);
    id = AppInstanceIdFor(engine::Application::persistentDataPath());
  }
  engine::NativeReceivers::SendMessage(std::string(kReceiverObject), "AppInstanceIdReceived", std::move(id));
}

void FirebaseAnalytics::getFirebaseInstallationAuthToken() {
  std::string token;
  {
    std::lock_guard lock(mutex_);
    // An empty string marks that no token exists yet. The first request makes one and later
    // requests in this process repeat it.
    if (installationAuthToken_.empty()) installationAuthToken_ = "desktop-fis-" + RandomHex(kAppInstanceIdDigits);
    token = installationAuthToken_;
  }
  engine::NativeReceivers::SendMessage(std::string(kReceiverObject), "FirebaseInstallationAuthTokenReceived",
                                       std::move(token));
}

std::vector<FirebaseAnalytics::RecordedEvent> FirebaseAnalytics::RecordedEvents() const {
  std::lock_guard lock(mutex_);
  return events_.Entries();
}

std::vector<FirebaseAnalytics::RecordedUserProperty> FirebaseAnalytics::RecordedUserProperties() const {
  std::lock_guard lock(mutex_);
  return userProperties_.Entries();
}

std::vector<bool> FirebaseAnalytics::RecordedConsents() const {
  std::lock_guard lock(mutex_);
  return consents_.Entries();
}

void FirebaseAnalytics::ClearRecorded() {
  std::lock_guard lock(mutex_);
  // Only the three records are emptied; the remembered instance ids and the token stay, so later
  // requests still give the same answers.
  events_.Clear();
  userProperties_.Clear();
  consents_.Clear();
}

void FirebaseAnalytics::AppendLine(const std::string& line) {
  const fs::path path = fs::path(engine::Application::persistentDataPath()) / kEventsFileName;
  std::ofstream file(path, std::ios::binary | std::ios::app);
  if (file) {
    file << line << '\n';
    // Flushing here brings a write error to light before the stream is tested below, which covers
    // a failed open and a failed write alike.
    file.flush();
  }
  if (!file) {
    engine::Debug::LogError("FirebaseAnalytics: could not append to " + path.string() +
                            "; the event is kept in memory only. Make the persistent data folder writable "
                            "(or pass another one with --data-dir)");
  }
}

std::string FirebaseAnalytics::AppInstanceIdFor(const std::string& folder) {
  const fs::path path = fs::path(folder) / kAppInstanceIdFileName;
  {
    std::ifstream file(path, std::ios::binary);
    if (file) {
      std::string stored((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      stored = Trimmed(std::move(stored));
      // A valid stored id wins over one remembered in memory. The trimming lets the newline
      // written after the id, or one added by an editor, pass the length check.
      if (IsAppInstanceId(stored)) return stored;
      engine::Debug::LogWarning("FirebaseAnalytics: " + path.string() +
                                " does not hold a 32-digit hex app instance id; a new one replaces it");
    }
  }
  // An unwritable folder still gets one id for the whole run.
  auto remembered = appInstanceIds_.find(folder);
  // This is reached when the file is missing or its content was refused, and it comes before a new
  // id is made so that repeated requests in one run agree.
  if (remembered != appInstanceIds_.end()) return remembered->second;

  std::string id = RandomHex(kAppInstanceIdDigits);
  // Truncating removes refused content, so that none of it is left behind the new id.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << id << '\n';
  out.flush();
  if (!out) {
    engine::Debug::LogError("FirebaseAnalytics: could not store the app instance id in " + path.string() +
                            "; it changes on the next run. Make the persistent data folder writable");
  }
  // The id is remembered whether or not the write worked. Ids are kept per folder, so moving the
  // data folder leads to a separate one.
  appInstanceIds_[folder] = id;
  return id;
}

}  // namespace plugins
