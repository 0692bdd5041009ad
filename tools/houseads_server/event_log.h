#pragma once
// The server's record of what the game did: one compact JSON object per line, appended and
// flushed as each request is answered, so a test or a tester can read the file while the
// server still runs. Every line has "time" (UTC, milliseconds) and "event" ("queue",
// "impression" or "click"); the rest depends on the event (see house_ads_server.h).
//
// The lines are also kept in memory for in-process tests. Threads: any.
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace houseads {

class EventLog {
 public:
  // Appends to the file, creating it and its folder; an empty path keeps the lines in memory
  // only. Throws std::runtime_error when the file cannot be opened.
  explicit EventLog(const std::filesystem::path& file);

  // `line` must be an object; "time" is put first.
  void Append(const nlohmann::ordered_json& line);

  std::vector<nlohmann::ordered_json> Lines() const;
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  mutable std::mutex mutex_;
  std::ofstream out_;
  std::vector<nlohmann::ordered_json> lines_;
};

}  // namespace houseads
