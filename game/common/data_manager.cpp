/*
 * Reads and writes the player's values in the preference store, each under a key built here. The
 * getters go through ReadInt or ReadString, which check the stored type first, so a missing or
 * mistyped entry yields the default; the setters write straight to the store. The two refreshing
 * money calls also pass the new amount to the scene's money display.
 */
#include "game/common/data_manager.h"

#include <string>

#include "engine/core/debug.h"
#include "engine/platform/player_prefs.h"
#include "game/common/money_display.h"

namespace marudo {
namespace {

using engine::PlayerPrefs;

std::string_view TypeName(PlayerPrefs::PrefType type) {
  switch (type) {
    case PlayerPrefs::PrefType::Int: return "an int";
    case PlayerPrefs::PrefType::Float: return "a float";
    case PlayerPrefs::PrefType::String: return "a string";
    case PlayerPrefs::PrefType::None: break;
  }
  return "nothing";
}

// Only logs: the mistyped entry stays in the store, so later reads of it warn again until a write
// replaces it.
void WarnWrongType(std::string_view key, PlayerPrefs::PrefType found, std::string_view expected,
                   std::string_view defaultText) {
  engine::Debug::LogWarning("DataManager: the preference '" + std::string(key) + "' holds " +
                            std::string(TypeName(found)) + ", not " + std::string(expected) +
                            "; reading the default " + std::string(defaultText) +
                            " (the next write of this value replaces it)");
}

}  // namespace

std::string DataManager::MoneyKey() { return std::to_string(LOCALNUMBER_MONEY) + "Money_LOCAL"; }
// Carries no number prefix, so raising either LOCALNUMBER constant leaves this entry readable.
std::string DataManager::RecentStageUniqueStrKey() { return "RecentStageUniqueStr_LOCAL"; }
std::string DataManager::BigStageIndexKey() { return std::to_string(LOCALNUMBER_STANDARD) + "BigStageIndex_LOCAL"; }
std::string DataManager::StageIndexKey() { return std::to_string(LOCALNUMBER_STANDARD) + "StageIndex_LOCAL"; }
std::string DataManager::GameTurnOnCountKey() {
  return std::to_string(LOCALNUMBER_STANDARD) + "GameTurnOnCount_LOCAL";
}

int DataManager::ReadInt(std::string_view key, int defaultValue) {
  const PlayerPrefs::PrefType type = PlayerPrefs::TypeOf(key);
  // A missing key is the normal state before the first write, so it gives the default without a
  // warning.
  if (type == PlayerPrefs::PrefType::None) return defaultValue;
  if (type != PlayerPrefs::PrefType::Int) {
    WarnWrongType(key, type, "an int", std::to_string(defaultValue));
    return defaultValue;
  }
  return PlayerPrefs::GetInt(key, defaultValue);
}

std::string DataManager::ReadString(std::string_view key, std::string_view defaultValue) {
  const PlayerPrefs::PrefType type = PlayerPrefs::TypeOf(key);
  if (type == PlayerPrefs::PrefType::None) return std::string(defaultValue);
  if (type != PlayerPrefs::PrefType::String) {
    WarnWrongType(key, type, "a string", "\"" + std::string(defaultValue) + "\"");
    return std::string(defaultValue);
  }
  return PlayerPrefs::GetString(key, defaultValue);
}

int DataManager::Money_LOCAL() { return ReadInt(MoneyKey(), 0); }
void DataManager::SetMoney_LOCAL(int value) { PlayerPrefs::SetInt(MoneyKey(), value); }

std::string DataManager::RecentStageUniqueStr_LOCAL() { return ReadString(RecentStageUniqueStrKey(), ""); }
void DataManager::SetRecentStageUniqueStr_LOCAL(std::string_view value) {
  PlayerPrefs::SetString(RecentStageUniqueStrKey(), value);
}

int DataManager::BigStageIndex_LOCAL() { return ReadInt(BigStageIndexKey(), 0); }
void DataManager::SetBigStageIndex_LOCAL(int value) { PlayerPrefs::SetInt(BigStageIndexKey(), value); }

int DataManager::StageIndex_LOCAL() { return ReadInt(StageIndexKey(), 0); }
void DataManager::SetStageIndex_LOCAL(int value) { PlayerPrefs::SetInt(StageIndexKey(), value); }

int DataManager::GameTurnOnCount_LOCAL() { return ReadInt(GameTurnOnCountKey(), 0); }
void DataManager::SetGameTurnOnCount_LOCAL(int value) { PlayerPrefs::SetInt(GameTurnOnCountKey(), value); }

// Stores before showing, so the amount is kept even in a scene that has no money display.
void DataManager::SetMoneyAndRefresh(int targetMoney) {
  SetMoney_LOCAL(targetMoney);
  if (MoneyDisplay* display = MoneyDisplay::Instance()) display->ShowMoney(targetMoney);
}

// Reads the stored amount afresh: with 100 stored, adding 50 writes and shows 150. A missing or
// mistyped amount counts as 0, so the same call then stores 50.
void DataManager::AddMoneyAndRefresh(int moneyToGet) { SetMoneyAndRefresh(Money_LOCAL() + moneyToGet); }

}  // namespace marudo
