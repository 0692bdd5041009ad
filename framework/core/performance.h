#pragma once
// A named stopwatch for one-off measurements written to the log ("how long did the catalogue
// load take"). Main thread only: the table of running measurements is not guarded.
#include <string>
#include <string_view>

namespace Velmora::Diagnostics {

class Performance {
 public:
  // Starts measuring under `key`; a key already being measured is left running, and logged.
  static void StartExecution(std::string_view key);
  // Logs the seconds since StartExecution(key) and how many 60 FPS frames that is, then
  // forgets the key; a key not being measured is logged and ignored.
  static void EndExecution(std::string_view key);
};

}  // namespace Velmora::Diagnostics
