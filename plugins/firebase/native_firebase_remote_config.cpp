/*
 * Fetches configuration values from a file or a URL and tells the game the outcome by message.
 * fetch picks the source, FetchFromFile or FetchFromUrl obtains the text, ParseValues turns it
 * into values or an error, and Finish is the common end that stores, logs, records and answers.
 * The messages carry no data, so a receiver reads the values with getRemoteConfigs. mutex_ guards
 * the values, the interval, the last success time and the source.
 */
#include "plugins/firebase/native_firebase_remote_config.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/platform/http/http.h"
#include "engine/platform/json_reader.h"
#include "engine/platform/native/native_receivers.h"
#include "plugins/firebase/firebase_analytics.h"

namespace plugins {
namespace {

void Answer(const char* method) {
  engine::NativeReceivers::SendMessage(std::string(INativeFirebaseRemoteConfig::kReceiverObject), method, "");
}

// Remote values come from whoever edits the file or runs the server: a cap keeps a mistaken
// huge file from being read whole into memory.
constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

}  // namespace

const std::shared_ptr<NativeFirebaseRemoteConfig>& NativeFirebaseRemoteConfig::Shared() {
  static const std::shared_ptr<NativeFirebaseRemoteConfig> shared = std::make_shared<NativeFirebaseRemoteConfig>();
  return shared;
}

std::shared_ptr<INativeFirebaseRemoteConfig> NativeFirebaseRemoteConfig::getInstance() { return shared_from_this(); }

void NativeFirebaseRemoteConfig::initialize(int minimumFetchIntervalSeconds) {
  {
    std::lock_guard lock(mutex_);
    // A negative interval becomes 0, and with 0 the test in fetch does not hold back a new read.
    minimumFetchIntervalSeconds_ = minimumFetchIntervalSeconds < 0 ? 0 : minimumFetchIntervalSeconds;
  }
  Answer("OnInitializeSucceeded");
}

void NativeFirebaseRemoteConfig::fetch() {
  std::string url;
  {
    std::lock_guard lock(mutex_);
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    // With an interval of 3600 and a last success at 10 s, a fetch at 100 s sees 90 < 3600 and
    // answers from the stored values. Before the first success there is no time to compare with,
    // so the source is read.
    if (lastSuccessRealtime_ && now - *lastSuccessRealtime_ < minimumFetchIntervalSeconds_) {
      engine::Debug::Log("NativeFirebaseRemoteConfig: fetched less than " +
                         std::to_string(minimumFetchIntervalSeconds_) +
                         " s ago; answering the values already fetched");
      Answer("OnFetchSucceeded");
      return;
    }
    // The address is copied so that reading and parsing run without the lock, which Finish takes
    // again to store the values.
    url = sourceUrl_;
  }
  if (url.empty()) {
    FetchFromFile();
  } else {
    FetchFromUrl(url);
  }
}

std::vector<INativeFirebaseRemoteConfig::RemoteConfig> NativeFirebaseRemoteConfig::getRemoteConfigs() {
  std::lock_guard lock(mutex_);
  return values_;
}

void NativeFirebaseRemoteConfig::SetSourceUrl(std::string url) {
  std::lock_guard lock(mutex_);
  sourceUrl_ = std::move(url);
}

void NativeFirebaseRemoteConfig::Reset() {
  std::lock_guard lock(mutex_);
  values_.clear();
  minimumFetchIntervalSeconds_ = 0;
  lastSuccessRealtime_.reset();
  sourceUrl_.clear();
}

NativeFirebaseRemoteConfig::ParsedValues NativeFirebaseRemoteConfig::ParseValues(const std::string& text) {
  ParsedValues parsed;
  // The ordered parse keeps the members in the order in which the text lists them.
  const auto read = engine::JsonReader::ParseOrdered(text);
  if (!read.ok()) {
    parsed.error = read.error;
    return parsed;
  }
  if (!read.document->is_object()) {
    parsed.error = "the top level is not a JSON object";
    return parsed;
  }
  for (const auto& [key, value] : read.document->items()) {
    // Strings are taken out with get because dump would leave the JSON quotes around them. So "30"
    // is stored as 30 without quotes, the number 5 as 5 and true as true, while a null goes to
    // skipped.
    if (value.is_string()) {
      parsed.values.push_back({key, value.get<std::string>()});
    } else if (value.is_number() || value.is_boolean()) {
      parsed.values.push_back({key, value.dump()});
    } else {
      parsed.skipped.push_back(key);
    }
  }
  return parsed;
}

void NativeFirebaseRemoteConfig::FetchFromFile() {
  const std::filesystem::path path = std::filesystem::path(engine::Application::persistentDataPath()) / kFileName;
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    // A default ParsedValues has no error, so Finish treats this as a success and replaces earlier
    // values with an empty list.
    Finish(ParsedValues{}, path.string());
    return;
  }
  // The size is checked before the file is opened. A file of exactly 1048576 bytes is still read;
  // one byte more fails the fetch.
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  ParsedValues parsed;
  if (error) {
    parsed.error = "cannot be read: " + error.message();
  } else if (size > kMaxFileBytes) {
    parsed.error = "is larger than 1 MiB";
  } else {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    // A file that could not be opened is caught here as well, since its stream is already in a
    // failed state. An empty file sets the failure on the text stream instead, so it goes on to
    // ParseValues as empty text.
    if (!file) {
      parsed.error = "cannot be read";
    } else {
      parsed = ParseValues(text.str());
    }
  }
  Finish(parsed, path.string());
}

void NativeFirebaseRemoteConfig::FetchFromUrl(const std::string& url) {
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test. Another scheme ends as a failed fetch without a request being sent.
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
    Finish(ParsedValues{.error = "is not an http or https address"}, url);
    return;
  }
  // The request may finish after this object is gone; the weak pointer lets the completion notice
  // that and do nothing.
  std::weak_ptr<NativeFirebaseRemoteConfig> weak = weak_from_this();
  engine::Http::Send(engine::HttpRequest::Get(url))->OnCompleted([weak, url](const engine::HttpOperation& operation) {
    const std::shared_ptr<NativeFirebaseRemoteConfig> self = weak.lock();
    if (!self) return;
    if (!operation.isSuccess()) {
      self->Finish(ParsedValues{.error = "answered " + operation.errorText()}, url);
      return;
    }
    self->Finish(ParseValues(operation.response().text()), url);
  });
}

void NativeFirebaseRemoteConfig::Finish(const ParsedValues& parsed, const std::string& source) {
  // A failure returns before the success time is touched, so the minimum interval counts from the
  // last good fetch and does not delay a retry after a failed one.
  if (!parsed.error.empty()) {
    engine::Debug::LogWarning("NativeFirebaseRemoteConfig: the remote values at " + source + " " + parsed.error +
                              "; the fetch failed and the last values are kept");
    FirebaseAnalytics::Shared()->RecordRemoteConfigFetch(false, 0);
    Answer("OnFetchFailed");
    return;
  }
  for (const std::string& key : parsed.skipped) {
    engine::Debug::LogWarning("NativeFirebaseRemoteConfig: '" + key + "' at " + source +
                              " is not a text, number or boolean and is left out");
  }
  {
    // Values and success time change together under one lock, and before the answer goes out, so a
    // receiver that then calls getRemoteConfigs finds the new values.
    std::lock_guard lock(mutex_);
    values_ = parsed.values;
    lastSuccessRealtime_ = engine::Time::realtimeSinceStartupAsDouble();
  }
  engine::Debug::Log("NativeFirebaseRemoteConfig: fetched " + std::to_string(parsed.values.size()) + " values from " +
                     source);
  // This runs after mutex_ is released, because the analytics object takes its own mutex and
  // writes to a file.
  FirebaseAnalytics::Shared()->RecordRemoteConfigFetch(true, static_cast<int>(parsed.values.size()));
  Answer("OnFetchSucceeded");
}

}  // namespace plugins
