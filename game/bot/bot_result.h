#pragma once
// One decided stage as the bot saw it.
#include <string>

#include "game/common/stage_name.h"

namespace marudo {

struct BotResult {
  StageName stage = StageName::None;
  bool cleared = false;
  int attempt = 1;        // 1 for the first try since the stage was last cleared
  double seconds = 0.0;   // simulated seconds since the program started

  // "stage=Mugungwha result=clear attempt=1 seconds=23.45"
  std::string ToLine() const;
};

}  // namespace marudo
