#pragma once
// The faults found while one node is read, held back until the node is shared. Logging may
// create the logger, and the logger's creation reads the "logger" node: a fault logged while
// that node is still being read would make the store read it a second time (and report the
// fault twice).
#include <string>
#include <utility>
#include <vector>

namespace Velmora::Config {

class ConfigReport {
 public:
  void Error(std::string text) { entries_.emplace_back(true, std::move(text)); }
  void Warning(std::string text) { entries_.emplace_back(false, std::move(text)); }

  // Logs what was gathered, in order, and forgets it.
  void Flush();

  bool empty() const { return entries_.empty(); }

 private:
  // true: an error; false: a warning.
  std::vector<std::pair<bool, std::string>> entries_;
};

}  // namespace Velmora::Config
