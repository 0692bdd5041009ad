/*
 * Tests of the PlayerPrefs key-value store, run against a real SQLite file in a temp folder. The
 * fixture opens the store on that folder before each test and closes it afterwards; since the
 * store is shared by the whole process, a test that wants other files in place has to close it
 * first. Values are checked through the getters, through a close and reopen that forces a read
 * from disk, or through a second raw SQLite connection. The later tests damage, lock or block the
 * file and then check both the values that remain and the exact number of errors logged.
 */
#include "engine/platform/player_prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/application.h"
#include "tests/engine/platform/scoped_temp_dir.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/log_capture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using platform_test::ScopedTempDir;
using PrefType = PlayerPrefs::PrefType;

// A file that can't be opened reads as an empty string, so a missing file and a zero-byte one look
// the same to callers.
std::string ReadAll(const fs::path& file) {
  std::ifstream stream(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the caller goes on to open it.
void WriteAll(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Counts messages, not occurrences: a message that holds the text twice still adds one.
int CountContaining(const testsupport::LogCapture& log, LogType type, const std::string& text) {
  int count = 0;
  for (const auto& message : log.Messages(type)) count += message.find(text) != std::string::npos ? 1 : 0;
  return count;
}

// A second connection to the store, as another copy of the game would have.
class RawDatabase {
 public:
  explicit RawDatabase(const std::string& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK); }
  ~RawDatabase() { sqlite3_close(db_); }
  // The object owns its connection, and a copy would close the same handle twice.
  RawDatabase(const RawDatabase&) = delete;
  RawDatabase& operator=(const RawDatabase&) = delete;

  // Accepts several statements separated by semicolons. SQLite allocates the error text, so it is
  // released here after the failure message has used it; on success the pointer stays null and
  // freeing it does nothing.
  void Exec(const std::string& sql) {
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << sql;
    sqlite3_free(error);
  }
  // The first column of the first row as text, or "(none)".
  std::string Text(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
    std::string out = "(none)";
    // Steps once, so further rows are ignored. A row whose column is SQL NULL gives "(null)",
    // which keeps it apart from a query without rows.
    if (sqlite3_step(statement) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      out = text ? text : "(null)";
    }
    // The column text belongs to the statement and dies with it, so it was copied into out first.
    // Finalizing also ends the read and lets sqlite3_close succeed later.
    sqlite3_finalize(statement);
    return out;
  }

 private:
  sqlite3* db_ = nullptr;
};

class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { PlayerPrefs::Open(dir.path().string()); }
  void TearDown() override { PlayerPrefs::Close(); }

  // Closing drops what the process holds, so reads after this show what really reached the file.
  void Reopen() {
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir.path().string());
  }
  // Lists the main files of earlier rescues. The -wal and -shm companions are left out so that one
  // rescue counts once; the order is whatever the directory iterator gives, so callers must not
  // rely on it.
  std::vector<fs::path> AsideFiles() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("PlayerPrefs.sqlite.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
        found.push_back(entry.path());
      }
    }
    return found;
  }

  ScopedTempDir dir;
  // Built from dir, so it must stay declared after it: members are initialized in declaration
  // order.
  const std::string file = dir / "PlayerPrefs.sqlite";
};

TEST_F(PlayerPrefsTest, EachTypeReadsBackWhatWasSet) {
  PlayerPrefs::SetInt("max", INT_MAX);
  PlayerPrefs::SetInt("min", INT_MIN);
  PlayerPrefs::SetFloat("tenth", 0.1f);
  // SQLite turns a bound NaN into NULL, which makes this a value that a plain column round trip
  // would lose. The check below uses isnan because NaN never equals itself.
  PlayerPrefs::SetFloat("nan", std::nanf(""));
  PlayerPrefs::SetString("name", "\xED\x95\x9C\xEA\xB8\x80 player");
  // The explicit length 3 keeps the NUL and the b; built from the bare literal, the string would
  // end after the a.
  PlayerPrefs::SetString("embedded", std::string("a\0b", 3));
  PlayerPrefs::SetString("", "empty key");
  PlayerPrefs::SetString("blank", "");

  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "from memory" : "after reopening");
    EXPECT_EQ(PlayerPrefs::GetInt("max"), INT_MAX);
    EXPECT_EQ(PlayerPrefs::GetInt("min"), INT_MIN);
    EXPECT_EQ(PlayerPrefs::GetFloat("tenth"), 0.1f);
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
    EXPECT_EQ(PlayerPrefs::GetString("name"), "\xED\x95\x9C\xEA\xB8\x80 player");
    EXPECT_EQ(PlayerPrefs::GetString("embedded"), std::string("a\0b", 3));
    EXPECT_EQ(PlayerPrefs::GetString(""), "empty key");
    EXPECT_EQ(PlayerPrefs::GetString("blank", "default"), "");
    EXPECT_EQ(PlayerPrefs::TypeOf("blank"), PrefType::String);
    // The reopen after the first pass makes the second one read the same values from the file.
    Reopen();
  }
}

// A getter doesn't convert between types: the string "12" is not parsed for GetInt, and the int 5
// is not widened for GetFloat. TypeOf is the way to tell a wrong type from a missing key.
TEST_F(PlayerPrefsTest, MissingOrWrongTypedKeysAnswerTheDefault) {
  PlayerPrefs::SetInt("int", 5);
  PlayerPrefs::SetFloat("float", 2.5f);
  PlayerPrefs::SetString("string", "12");

  EXPECT_EQ(PlayerPrefs::GetInt("missing", 7), 7);
  EXPECT_EQ(PlayerPrefs::GetInt("float", 7), 7);
  EXPECT_EQ(PlayerPrefs::GetInt("string", 7), 7);
  EXPECT_EQ(PlayerPrefs::GetFloat("int", 1.5f), 1.5f);
  EXPECT_EQ(PlayerPrefs::GetFloat("string", 1.5f), 1.5f);
  EXPECT_EQ(PlayerPrefs::GetString("int", "d"), "d");
  EXPECT_EQ(PlayerPrefs::GetString("float"), "");

  EXPECT_EQ(PlayerPrefs::TypeOf("int"), PrefType::Int);
  EXPECT_EQ(PlayerPrefs::TypeOf("float"), PrefType::Float);
  EXPECT_EQ(PlayerPrefs::TypeOf("string"), PrefType::String);
  EXPECT_EQ(PlayerPrefs::TypeOf("missing"), PrefType::None);
}

// A key holds one value of one type, so the int 3 is gone once the string is set, and GetInt falls
// back to its default of -1 instead of finding the old number.
TEST_F(PlayerPrefsTest, SettingAnotherTypeReplacesTheValue) {
  PlayerPrefs::SetInt("key", 3);
  PlayerPrefs::SetString("key", "three");
  Reopen();
  EXPECT_EQ(PlayerPrefs::TypeOf("key"), PrefType::String);
  EXPECT_EQ(PlayerPrefs::GetString("key"), "three");
  EXPECT_EQ(PlayerPrefs::GetInt("key", -1), -1);
}

TEST_F(PlayerPrefsTest, DeletionsReachTheDisk) {
  PlayerPrefs::SetInt("kept", 1);
  PlayerPrefs::SetInt("gone", 2);
  EXPECT_TRUE(PlayerPrefs::HasKey("gone"));
  PlayerPrefs::DeleteKey("gone");
  // Deleting an unknown key must leave the other entries alone; "kept" is read back after the
  // reopen to show it.
  PlayerPrefs::DeleteKey("never there");
  EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
  Reopen();
  EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
  EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);

  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("kept"));
  Reopen();
  EXPECT_FALSE(PlayerPrefs::HasKey("kept"));
}

// A separate connection sees committed data only, so finding the rows here proves that each setter
// finished its transaction.
TEST_F(PlayerPrefsTest, EverySetIsCommittedBeforeItReturns) {
  PlayerPrefs::SetString("code", "007");
  PlayerPrefs::SetFloat("volume", 3.0f);
  // Read by another connection while the store is still open and Save was never called.
  RawDatabase raw(file);
  EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 'code'"), "007");
  // The storage class matters as well as the text: a column with numeric affinity would turn '007'
  // into 7 and 3.0 into an integer, and the original type or digits would be lost.
  EXPECT_EQ(raw.Text("SELECT typeof(value) FROM prefs WHERE key = 'code'"), "text");
  EXPECT_EQ(raw.Text("SELECT typeof(value) FROM prefs WHERE key = 'volume'"), "real");
}

TEST_F(PlayerPrefsTest, TextThatLooksNumericStaysText) {
  PlayerPrefs::SetString("code", "007");
  PlayerPrefs::SetString("real", "1.50");
  Reopen();
  EXPECT_EQ(PlayerPrefs::TypeOf("code"), PrefType::String);
  EXPECT_EQ(PlayerPrefs::GetString("code"), "007");
  EXPECT_EQ(PlayerPrefs::GetString("real"), "1.50");
  EXPECT_EQ(PlayerPrefs::GetInt("code", -1), -1);
}

// With the store closed, the first setter has to open it by itself, in the folder configured as
// persistentDataPath. The explicit Open that follows names the same folder and must find that
// value.
TEST_F(PlayerPrefsTest, OpensLazilyInTheApplicationDataFolder) {
  PlayerPrefs::Close();
  Application::Configure({.persistentDataPath = dir / "lazy"});
  PlayerPrefs::SetInt("first", 1);
  EXPECT_TRUE(fs::exists(dir / "lazy/PlayerPrefs.sqlite"));
  PlayerPrefs::Open(dir / "lazy");
  EXPECT_EQ(PlayerPrefs::GetInt("first"), 1);
}

TEST_F(PlayerPrefsTest, CallsFromSeveralThreadsAllLand) {
  constexpr int kThreads = 4;
  constexpr int kKeysEach = 50;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop changes it while the threads run.
    threads.emplace_back([t] {
      for (int i = 0; i < kKeysEach; ++i) {
        const std::string key = "t" + std::to_string(t) + "k" + std::to_string(i);
        // With 50 keys a thread, the step of 1000 keeps values from different threads apart:
        // thread 2 writes 2007 under "t2k7", so a mixed-up write shows as a wrong number.
        PlayerPrefs::SetInt(key, t * 1000 + i);
        EXPECT_EQ(PlayerPrefs::GetInt(key, -1), t * 1000 + i);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // Safe to close the store only after the joins, when no worker can still be calling it.
  Reopen();
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kKeysEach; ++i) {
      EXPECT_EQ(PlayerPrefs::GetInt("t" + std::to_string(t) + "k" + std::to_string(i), -1), t * 1000 + i);
    }
  }
}

// Ways a store file can be unusable; each must be moved aside untouched.
struct Damage {
  const char* name;
  // Creates the damaged file at the given path. It runs while the store is closed and no file
  // exists there.
  void (*make)(const std::string& file);
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Damage;
// without it a failure would print the struct as raw bytes.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

// The bytes start with 11, 48, 85, which is not the header SQLite expects, so the file can't be
// taken for a database at all.
void GarbageBytes(const std::string& file) {
  std::string bytes;
  for (int i = 0; i < 8192; ++i) bytes += static_cast<char>((i * 37 + 11) & 0xff);
  WriteAll(file, bytes);
}

// A valid database whose prefs table has other columns. SQLite opens it without complaint, so the
// store has to notice the mismatch by looking at the schema.
void WrongSchema(const std::string& file) {
  RawDatabase raw(file);
  raw.Exec("CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('a', x'01')");
}

// Here the header and schema are intact but half the pages are missing. The 2000 rows hold 200 hex
// characters each, about 400 KB, so the cut removes a large part of the data.
void TruncatedDatabase(const std::string& file) {
  {
    // The inner scope closes the connection before the file is cut; a later close could otherwise
    // write to it again.
    RawDatabase raw(file);
    raw.Exec("CREATE TABLE prefs(key TEXT NOT NULL PRIMARY KEY, type INTEGER NOT NULL, value) WITHOUT ROWID");
    raw.Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
             "INSERT INTO prefs SELECT 'key' || i, 3, hex(randomblob(100)) FROM n");
  }
  fs::resize_file(file, fs::file_size(file) / 2);
}

// The file exists without a database in it, unlike a fresh install, where there is no file.
void EmptyFile(const std::string& file) { WriteAll(file, ""); }

class PlayerPrefsDamageTest : public PlayerPrefsTest, public ::testing::WithParamInterface<Damage> {};

// The fixture has already created a healthy store, so it is closed and deleted before the damaged
// file is made. The bytes are read before Open, to compare them with the file moved aside.
TEST_P(PlayerPrefsDamageTest, ADamagedStoreIsMovedAsideAndReplacedByAnEmptyOne) {
  PlayerPrefs::Close();
  fs::remove(file);
  GetParam().make(file);
  const std::string original = ReadAll(file);

  testsupport::LogCapture log;
  PlayerPrefs::Open(dir.path().string());
  EXPECT_EQ(CountContaining(log, LogType::Error, file + " is damaged"), 1);

  const auto aside = AsideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadAll(aside[0]), original);
  // The error has to name the new path, so that a player's old data can be found again.
  EXPECT_EQ(CountContaining(log, LogType::Error, aside[0].string()), 1);

  // "a" is the row from WrongSchema and "key1" comes from TruncatedDatabase; neither may be
  // salvaged into the new store.
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_FALSE(PlayerPrefs::HasKey("key1"));
  PlayerPrefs::SetInt("fresh", 4);
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 4);
  // Still one file: the replacement was accepted on the reopen and not moved aside in turn.
  EXPECT_EQ(AsideFiles().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damages, PlayerPrefsDamageTest,
                         ::testing::Values(Damage{"GarbageBytes", GarbageBytes}, Damage{"WrongSchema", WrongSchema},
                                           Damage{"TruncatedDatabase", TruncatedDatabase},
                                           Damage{"EmptyFile", EmptyFile}),
                         [](const auto& info) { return std::string(info.param.name); });

// The folder itself doesn't exist yet, so Open has to create it along with the database, and none
// of this may be logged.
TEST_F(PlayerPrefsTest, AFreshInstallIsNotAnEmptyStore) {
  PlayerPrefs::Close();
  const fs::path fresh = dir / "fresh";
  testsupport::LogCapture log;

  PlayerPrefs::Open(fresh.string());
  PlayerPrefs::SetInt("first", 1);

  EXPECT_TRUE(log.entries().empty());
  // Checked while the store is open: a zero-byte main file counts as damage, so another copy
  // starting now must not find one.
  EXPECT_GT(fs::file_size(fresh / "PlayerPrefs.sqlite"), 0u);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fresh)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  // The -shm and -wal files belong to an open connection in WAL mode. An exact list also shows
  // that no temporary or moved-aside file is left behind.
  EXPECT_EQ(names, (std::vector<std::string>{"PlayerPrefs.sqlite", "PlayerPrefs.sqlite-shm", "PlayerPrefs.sqlite-wal"}));
}

// Getters must follow changes made by another connection without a reopen. The raw rows also pin
// the stored type numbers, 1 for an int and 3 for a string, which existing files depend on.
TEST_F(PlayerPrefsTest, WhatAnotherCopyOfTheGameChangedIsReadAtOnce) {
  PlayerPrefs::SetInt("score", 1);
  PlayerPrefs::SetString("name", "mine");
  RawDatabase other(file);

  other.Exec("INSERT OR REPLACE INTO prefs VALUES('score', 1, 42)");
  other.Exec("INSERT OR REPLACE INTO prefs VALUES('fresh', 3, 'theirs')");
  other.Exec("DELETE FROM prefs WHERE key = 'name'");

  EXPECT_EQ(PlayerPrefs::GetInt("score"), 42);
  EXPECT_EQ(PlayerPrefs::GetString("fresh"), "theirs");
  EXPECT_EQ(PlayerPrefs::TypeOf("fresh"), PrefType::String);
  EXPECT_FALSE(PlayerPrefs::HasKey("name"));
}

// Copies of the game started together on one data folder, as forked processes (the store is
// one per process). Each one must get a writable store and keep what it wrote.
TEST_F(PlayerPrefsTest, CopiesStartedTogetherOnOneFolderAllGetAWritableStore) {
  // An SQLite connection must not be carried across a fork, so the parent closes its store first.
  PlayerPrefs::Close();
  constexpr int kCopies = 4;
  constexpr int kRounds = 10;
  for (int round = 0; round < kRounds; ++round) {
    // A new folder each round makes the copies compete again to create the folder, the file and
    // the table.
    const fs::path folder = dir / ("round" + std::to_string(round));
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> children;
    for (int copy = 0; copy < kCopies; ++copy) {
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      // The child closes its own write end first, as the read below sees end of file only when no
      // process holds one open. It leaves through _exit, so it neither runs the rest of the test
      // nor deletes the parent's temp folder.
      if (child == 0) {
        ::close(go[1]);
        char start = 0;
        // Blocks until the parent closes the last write end. End of file returns 0, which is the
        // start signal; a negative result is a real failure.
        if (::read(go[0], &start, 1) < 0) ::_exit(3);
        bool faulted = false;
        // The sink refers to a local variable, so it is removed before the child ends. A logged
        // fault wins over a lost value in the exit code.
        const int sink = Debug::AddSink([&](const LogEntry& entry) { faulted = faulted || entry.type != LogType::Log; });
        PlayerPrefs::Open(folder.string());
        PlayerPrefs::SetInt("copy" + std::to_string(copy), copy + 1);
        const bool kept = PlayerPrefs::GetInt("copy" + std::to_string(copy)) == copy + 1;
        PlayerPrefs::Close();
        Debug::RemoveSink(sink);
        ::_exit(faulted ? 1 : kept ? 0 : 2);
      }
      children.push_back(child);
    }
    ::close(go[0]);
    ::close(go[1]);  // every copy starts at once
    for (const pid_t child : children) {
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
          << "round " << round << ": a copy exited with " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1)
          << " (1: it logged a warning or an error, 2: its value was lost)";
    }
    // With all children gone, one store must hold the values of all four copies, which shows that
    // no copy replaced another's file.
    PlayerPrefs::Open(folder.string());
    for (int copy = 0; copy < kCopies; ++copy) EXPECT_EQ(PlayerPrefs::GetInt("copy" + std::to_string(copy)), copy + 1);
    PlayerPrefs::Close();
  }
  PlayerPrefs::Open(dir.path().string());
}

// The two damaged files have different contents, so a set of both proves that neither was lost
// whatever order they are listed in. Only the first had a -wal file beside it, hence one copy of
// the log.
TEST_F(PlayerPrefsTest, ARescueNeverOverwritesAnEarlierOneAndTakesTheLogAlong) {
  PlayerPrefs::Close();
  WriteAll(file, std::string(4096, 'A'));
  WriteAll(file + "-wal", std::string(100, 'W'));
  PlayerPrefs::Open(dir.path().string());
  PlayerPrefs::Close();
  WriteAll(file, std::string(4096, 'B'));
  PlayerPrefs::Open(dir.path().string());

  const auto aside = AsideFiles();
  ASSERT_EQ(aside.size(), 2u);
  std::set<std::string> contents = {ReadAll(aside[0]), ReadAll(aside[1])};
  EXPECT_EQ(contents, (std::set<std::string>{std::string(4096, 'A'), std::string(4096, 'B')}));
  int walCopies = 0;
  for (const auto& path : aside) {
    if (fs::exists(path.string() + "-wal")) {
      ++walCopies;
      EXPECT_EQ(ReadAll(path.string() + "-wal"), std::string(100, 'W'));
    }
  }
  EXPECT_EQ(walCopies, 1);
}

TEST_F(PlayerPrefsTest, AWriteBlockedByAnotherConnectionKeepsTheOldValue) {
  PlayerPrefs::SetInt("score", 1);
  PlayerPrefs::SetInt("other", 2);
  RawDatabase other(file);
  // In WAL mode this keeps other writers out while readers carry on, which is why the getters
  // below still answer.
  other.Exec("BEGIN EXCLUSIVE");

  testsupport::LogCapture log;
  PlayerPrefs::SetInt("score", 99);
  PlayerPrefs::SetString("new", "x");
  PlayerPrefs::DeleteKey("other");
  PlayerPrefs::DeleteAll();
  // One error for each of the four refused calls. The store stays in use and doesn't switch to
  // memory, so the refused changes are simply dropped.
  EXPECT_EQ(CountContaining(log, LogType::Error, "PlayerPrefs: could not save"), 4);
  EXPECT_EQ(CountContaining(log, LogType::Error, "key 'score' to " + file), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("score"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("new"));
  EXPECT_EQ(PlayerPrefs::GetInt("other"), 2);

  other.Exec("ROLLBACK");
  // Once the lock is gone the same open store writes again, without a reopen in between.
  PlayerPrefs::SetInt("score", 100);
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("score"), 100);
}

TEST_F(PlayerPrefsTest, AReadOnlyStoreKeepsItsValuesReadable) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores file permissions; the locked-writer test covers this path";
  PlayerPrefs::SetInt("score", 1);
  PlayerPrefs::Close();
  fs::permissions(file, fs::perms::owner_read);
  // The folder stays listable, but no file can be created in it, which also rules out new -wal and
  // -shm files. ScopedTempDir gives the rights back before it deletes the folder.
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);

  testsupport::LogCapture log;
  PlayerPrefs::Open(dir.path().string());
  EXPECT_EQ(CountContaining(log, LogType::Error, file + " can only be read"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("score"), 1);
  PlayerPrefs::SetInt("score", 2);
  EXPECT_EQ(CountContaining(log, LogType::Error, "could not save key 'score'"), 1);
  // The refused write must not show in the getter either: the value stays what the file holds.
  EXPECT_EQ(PlayerPrefs::GetInt("score"), 1);
}

TEST_F(PlayerPrefsTest, WithoutAnyStoreValuesLiveInMemoryAndTheErrorIsLoggedOnce) {
  PlayerPrefs::Close();
  // A regular file stands where a parent folder is needed, so creating the folder fails whatever
  // rights the user has.
  WriteAll(dir.path() / "blocker", "a file where the folder should be");
  testsupport::LogCapture log;
  PlayerPrefs::Open(dir / "blocker/prefs");
  PlayerPrefs::SetInt("score", 5);
  PlayerPrefs::SetString("name", "x");
  PlayerPrefs::DeleteKey("name");
  EXPECT_EQ(PlayerPrefs::GetInt("score"), 5);
  EXPECT_FALSE(PlayerPrefs::HasKey("name"));
  // One error in total for the open and the three changes after it; each later write stays quiet.
  EXPECT_EQ(log.Messages(LogType::Error).size(), 1u);
  EXPECT_EQ(CountContaining(log, LogType::Error, "in memory only"), 1);

  PlayerPrefs::Close();
  PlayerPrefs::Open(dir / "blocker/prefs");
  // Values held in memory end with Close, so nothing carries over to the next open.
  EXPECT_FALSE(PlayerPrefs::HasKey("score"));
}

TEST_F(PlayerPrefsTest, AStoreThatStopsTakingWritesGoesOnInMemoryWithOneError) {
  PlayerPrefs::SetInt("score", 1);
  PlayerPrefs::SetString("name", "kim");
  testsupport::LogCapture log;
  {
    // As a full disk would: no file may grow any more, so the next write cannot land.
    const testsupport::FileSizeLimit full(1);
    PlayerPrefs::SetString("big", std::string(1 << 20, 'x'));
    PlayerPrefs::SetInt("score", 2);
    PlayerPrefs::DeleteKey("name");
    PlayerPrefs::SetFloat("speed", 1.5f);
  }
  EXPECT_EQ(log.Messages(LogType::Error).size(), 1u);
  EXPECT_EQ(CountContaining(log, LogType::Error, "kept in memory from now on"), 1);
  // The write that failed is itself kept, all 1,048,576 bytes of it, and not just the ones that
  // follow.
  EXPECT_EQ(PlayerPrefs::GetString("big").size(), std::size_t{1} << 20);
  EXPECT_EQ(PlayerPrefs::GetInt("score"), 2);
  EXPECT_FALSE(PlayerPrefs::HasKey("name"));
  EXPECT_EQ(PlayerPrefs::GetFloat("speed"), 1.5f);

  // What was written before stays on disk; what came after was never saved.
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("score"), 1);
  EXPECT_EQ(PlayerPrefs::GetString("name"), "kim");
  EXPECT_FALSE(PlayerPrefs::HasKey("big"));
}

}  // namespace
}  // namespace engine
