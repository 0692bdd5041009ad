/*
 * Keeps each logged event in memory and, if a path was given, also as one line of JSON in a file.
 * Append stamps a line with the time and stores it in both places under one mutex, so they hold
 * the same order; Lines hands out a copy under that mutex.
 */
#include "tools/houseads_server/event_log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace houseads {
namespace {

std::string UtcNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The remainder keeps the part below a second: 1700000000123 ms gives 123.
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return text;
}

}  // namespace

EventLog::EventLog(const std::filesystem::path& file) : file_(file) {
  // With no path the log lives in memory only, and the stream stays closed.
  if (file_.empty()) return;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path());
  // Append mode keeps the lines of earlier runs.
  out_.open(file_, std::ios::binary | std::ios::app);
  if (!out_) {
    throw std::runtime_error("houseads: cannot open the event log " + file_.string() +
                             " for appending; pass a writable path with --log");
  }
}

void EventLog::Append(const nlohmann::ordered_json& line) {
  // Put in first so that the time leads each line, since ordered_json keeps insertion order.
  nlohmann::ordered_json stamped = {{"time", UtcNow()}};
  for (const auto& [key, value] : line.items()) stamped[key] = value;
  // Texts from requests may hold broken UTF-8; the log keeps a readable replacement.
  const std::string text = stamped.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  std::lock_guard lock(mutex_);
  lines_.push_back(std::move(stamped));
  if (out_.is_open()) {
    out_ << text << '\n';
    // Flushed per line so the file can be read while the server still runs.
    out_.flush();
  }
}

std::vector<nlohmann::ordered_json> EventLog::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

}  // namespace houseads
