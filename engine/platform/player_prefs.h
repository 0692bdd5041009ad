#pragma once
// Small persistent settings keyed by name, as the game code has always used them.
//
// Every Set and Delete is committed to <persistentDataPath>/PlayerPrefs.sqlite before it
// returns, in its own transaction, so a crash or kill never loses or tears a value; Save()
// therefore has nothing left to do. Every Get reads the store, so a value another copy of the
// game changed is seen at once.
//
// Faults never escape to the game: a corrupt store, or a store file that is empty (a fresh
// install has no file at all), is moved aside (kept, never deleted) and replaced by an empty
// one; a write that fails is logged and leaves the previous value in place; a store another
// program keeps locked, or that may not be written, is read but not written, with an error
// that names the reason; with no usable store at all the values live in memory for this run.
//
// Threads: meant for the main thread. A mutex still guards the store so a stray call from
// another thread cannot corrupt it.
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
 public:
  enum class PrefType { None, Int, Float, String };

  // A Set replaces the key's value whatever type it had.
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);

  // A missing key, or one holding another type, answers defaultValue.
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");

  static bool HasKey(std::string_view key);
  static PrefType TypeOf(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static void Save();

  // The store opens by itself on first use, in Application::persistentDataPath(). Hosts and
  // tests may open another folder instead; Close then Open reads the file again. After Close
  // the next use opens from Application::persistentDataPath() again.
  static void Open(const std::string& directory);
  static void Close();
};

}  // namespace engine
