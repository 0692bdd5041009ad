#pragma once
// What of the engine log a player's terminal shows: entries at or above the chosen level, and
// (below --verbose) each distinct line once, since the game repeats some warnings every scene
// change; the log file keeps every repeat. Replaces the engine's own stderr echo while it
// lives. Lines may come from any thread.
#include <memory>

#include "app/command_line.h"

namespace app {

class StderrLog {
 public:
  explicit StderrLog(LogLevel level);
  ~StderrLog();
  StderrLog(const StderrLog&) = delete;
  StderrLog& operator=(const StderrLog&) = delete;

 private:
  struct Filter;
  bool previousEcho_ = false;
  int sink_ = 0;
};

}  // namespace app
