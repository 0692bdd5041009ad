#pragma once
// The player's persistent data, read and written through the preference store on every
// access (no copy in memory). Keys are a number prefix and a name; raising a prefix abandons
// the old values. A value of the wrong type under one of these keys reads as the default and
// is logged as a warning.
#include <string>
#include <string_view>

namespace marudo {

class DataManager {
 public:
  static constexpr int LOCALNUMBER_MONEY = 1;
  static constexpr int LOCALNUMBER_STANDARD = 2;

  static std::string MoneyKey();                  // "1Money_LOCAL"
  static std::string RecentStageUniqueStrKey();   // "RecentStageUniqueStr_LOCAL"
  static std::string BigStageIndexKey();          // "2BigStageIndex_LOCAL"
  static std::string StageIndexKey();             // "2StageIndex_LOCAL"
  static std::string GameTurnOnCountKey();        // "2GameTurnOnCount_LOCAL"

  static int Money_LOCAL();
  static void SetMoney_LOCAL(int value);
  // Empty when nothing was stored.
  static std::string RecentStageUniqueStr_LOCAL();
  static void SetRecentStageUniqueStr_LOCAL(std::string_view value);
  static int BigStageIndex_LOCAL();
  static void SetBigStageIndex_LOCAL(int value);
  static int StageIndex_LOCAL();
  static void SetStageIndex_LOCAL(int value);
  static int GameTurnOnCount_LOCAL();
  static void SetGameTurnOnCount_LOCAL(int value);
  static bool IsFirstPlayForThisGame_LOCAL() { return GameTurnOnCount_LOCAL() == 0; }

  // Writes the money and shows it where the scene displays money (UIManager's money text).
  static void SetMoneyAndRefresh(int targetMoney);
  static void AddMoneyAndRefresh(int moneyToGet);

  // Typed reads shared with the settings: the default for a missing key, and the default with
  // a warning for a key holding another type.
  static int ReadInt(std::string_view key, int defaultValue);
  static std::string ReadString(std::string_view key, std::string_view defaultValue);
};

}  // namespace marudo
