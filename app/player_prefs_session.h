#pragma once
// The preference store open in one folder for exactly the lifetime of a run: opened when the
// session is made, closed when it ends, also when setting up the game throws on the way.
#include <string>

#include "engine/platform/player_prefs.h"

namespace app {

class PlayerPrefsSession {
 public:
  explicit PlayerPrefsSession(const std::string& directory) { engine::PlayerPrefs::Open(directory); }
  ~PlayerPrefsSession() { engine::PlayerPrefs::Close(); }
  PlayerPrefsSession(const PlayerPrefsSession&) = delete;
  PlayerPrefsSession& operator=(const PlayerPrefsSession&) = delete;
};

}  // namespace app
