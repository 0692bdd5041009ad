/*
 * Formats one decided stage as a single line of key=value fields, with the seconds rounded to two
 * decimals.
 */
#include "game/bot/bot_result.h"

#include <cstdio>

namespace marudo {

std::string BotResult::ToLine() const {
  char seconds_[32];
  std::snprintf(seconds_, sizeof(seconds_), "%.2f", seconds);
  return "stage=" + std::string(ToString(stage)) + " result=" + (cleared ? "clear" : "fail") +
         " attempt=" + std::to_string(attempt) + " seconds=" + seconds_;
}

}  // namespace marudo
