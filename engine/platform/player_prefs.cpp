#include "engine/platform/player_prefs.h"

#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/debug.h"
#include "engine/platform/application.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using PrefType = PlayerPrefs::PrefType;

constexpr const char* kFileName = "PlayerPrefs.sqlite";
// Only a second copy of the game shares the file, and it holds the write lock for a few
// milliseconds at a time. Waiting longer would stall the main thread for nothing.
constexpr int kBusyTimeoutMs = 200;
// Opening may meet the other copy's own opening (its integrity check, its switch to WAL),
// which takes longer; this happens once, at start.
constexpr int kOpenBusyTimeoutMs = 3000;

// Column `value` has no declared type on purpose: without an affinity SQLite keeps exactly
// what was bound, so the text "007" stays text and 3.0f stays a real. IF NOT EXISTS: another
// copy of the game may create it between our look and our create.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT NOT NULL PRIMARY KEY, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr int kTypeInt = 1;
constexpr int kTypeFloat = 2;
constexpr int kTypeString = 3;

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

using Value = std::variant<int, float, std::string>;

struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};
using MemoryValues = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

enum class Mode { Closed, Database, MemoryOnly };

// With a database every read goes to it: another copy of the game may have changed a value
// since, and a copy kept here would hide that. Only without a database do values live here.
struct Store {
  std::mutex mutex;
  Mode mode = Mode::Closed;
  std::string file;
  // Declared before the statements so they are finalized first when the store is destroyed.
  DbHandle db;
  Statement select;
  Statement upsert;
  Statement remove;
  Statement removeAll;
  MemoryValues memory;
  // Opened for writing: a write that fails for want of disk or permission later is then a
  // store that stopped taking writes (the folder turned read-only, the disk filled up).
  bool writable = false;

  void Reset() {
    select.reset();
    upsert.reset();
    remove.reset();
    removeAll.reset();
    db.reset();
    memory.clear();
    file.clear();
    writable = false;
    mode = Mode::Closed;
  }
};

Store& TheStore() {
  static Store store;
  return store;
}

// Holds the store's lock and defers log lines until it is released, so a log sink that
// itself reads PlayerPrefs cannot deadlock.
class Session {
 public:
  Session() : store_(TheStore()), lock_(store_.mutex) {}
  ~Session() {
    lock_.unlock();
    for (auto& [type, message] : logs_) {
      if (type == LogType::Error) {
        Debug::LogError(message);
      } else {
        Debug::LogWarning(message);
      }
    }
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Store& store() { return store_; }
  void Error(std::string message) { logs_.emplace_back(LogType::Error, std::move(message)); }
  void Warning(std::string message) { logs_.emplace_back(LogType::Warning, std::move(message)); }
  void Unlock() { lock_.unlock(); }
  void Relock() { lock_.lock(); }

 private:
  Store& store_;
  std::unique_lock<std::mutex> lock_;
  std::vector<std::pair<LogType, std::string>> logs_;
};

enum class Outcome { Ok, Corrupt, Busy, Unavailable };

struct Attempt {
  Outcome outcome = Outcome::Unavailable;
  std::string reason;
  DbHandle db;
  bool readOnly = false;
  std::string journalMode;
};

Outcome Classify(int code) {
  const int primary = code & 0xff;
  if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) return Outcome::Corrupt;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return Outcome::Busy;
  return Outcome::Unavailable;
}

std::string Describe(sqlite3* db, int code) {
  if (db != nullptr && sqlite3_errcode(db) == code) return sqlite3_errmsg(db);
  return sqlite3_errstr(code);
}

Attempt Failed(Outcome outcome, std::string reason) {
  Attempt attempt;
  attempt.outcome = outcome;
  attempt.reason = std::move(reason);
  return attempt;
}

Attempt FailedWith(sqlite3* db, int code) { return Failed(Classify(code), Describe(db, code)); }

// Runs a query and collects the first column of every row as text.
int QueryColumn(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
  sqlite3_stmt* raw = nullptr;
  int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  Statement statement(raw);
  if (code != SQLITE_OK) return code;
  while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    rows.emplace_back(text != nullptr ? text : "");
  }
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  const int size = sqlite3_column_bytes(statement, column);
  return text != nullptr ? std::string_view(text, static_cast<std::size_t>(size)) : std::string_view();
}

// A row as stored, or nothing for a row a hand edit or a future version left in a shape this
// one cannot read: such a row reads as missing, not as a fault, and setting the key again
// replaces it.
std::optional<Value> DecodeRow(sqlite3_stmt* statement, int typeColumn, int valueColumn) {
  const int type = sqlite3_column_int(statement, typeColumn);
  const int storage = sqlite3_column_type(statement, valueColumn);
  if (type == kTypeInt && storage == SQLITE_INTEGER) {
    const sqlite3_int64 value = sqlite3_column_int64(statement, valueColumn);
    if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
      return Value(static_cast<int>(value));
    }
  } else if (type == kTypeFloat && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
    return Value(static_cast<float>(sqlite3_column_double(statement, valueColumn)));
  } else if (type == kTypeFloat && storage == SQLITE_NULL) {
    // SQLite stores a bound NaN as NULL.
    return Value(std::numeric_limits<float>::quiet_NaN());
  } else if (type == kTypeString && storage == SQLITE_TEXT) {
    return Value(std::string(ColumnText(statement, valueColumn)));
  }
  return std::nullopt;
}

// Names the rows that cannot be read, so that opening can say so once.
int FindUnreadableRows(sqlite3* db, std::vector<std::string>& skipped) {
  sqlite3_stmt* raw = nullptr;
  int code = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &raw, nullptr);
  Statement statement(raw);
  if (code != SQLITE_OK) return code;
  while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
    if (!DecodeRow(raw, 1, 2)) skipped.emplace_back(ColumnText(raw, 0));
  }
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

// Opens, checks and loads one database. `target` is a plain path, or a URI when `flags`
// contains SQLITE_OPEN_URI.
Attempt TryOpen(const std::string& target, int flags, std::vector<std::string>& skipped) {
  sqlite3* raw = nullptr;
  const int openCode = sqlite3_open_v2(target.c_str(), &raw, flags, nullptr);
  DbHandle db(raw);
  if (openCode != SQLITE_OK) return FailedWith(raw, openCode);
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kOpenBusyTimeoutMs);

  // Until the store proves good, closing must not checkpoint: that would write the WAL into
  // a damaged file and delete the WAL, destroying what a rescue should keep.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // Checked before anything writes (switching to WAL rewrites the header).
  std::vector<std::string> check;
  if (int code = QueryColumn(raw, "PRAGMA quick_check", check); code != SQLITE_OK) return FailedWith(raw, code);
  if (check.size() != 1 || check.front() != "ok") {
    return Failed(Outcome::Corrupt, "integrity check failed: " + (check.empty() ? std::string("no answer") : check.front()));
  }
  std::vector<std::string> columns;
  if (int code = QueryColumn(raw, "SELECT name FROM pragma_table_info('prefs')", columns); code != SQLITE_OK) {
    return FailedWith(raw, code);
  }
  if (!columns.empty() && columns != std::vector<std::string>{"key", "type", "value"}) {
    return Failed(Outcome::Corrupt, "its prefs table has unexpected columns");
  }

  Attempt attempt;
  if ((flags & SQLITE_OPEN_READWRITE) != 0) {
    std::vector<std::string> mode;
    if (int code = QueryColumn(raw, "PRAGMA journal_mode=WAL", mode); code != SQLITE_OK) {
      return FailedWith(raw, code);
    }
    attempt.journalMode = mode.empty() ? std::string() : mode.front();
    if (int code = sqlite3_exec(raw, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr); code != SQLITE_OK) {
      return FailedWith(raw, code);
    }
  }
  if (columns.empty()) {
    if (int code = sqlite3_exec(raw, kCreateTable, nullptr, nullptr, nullptr); code != SQLITE_OK) {
      return FailedWith(raw, code);
    }
  }

  if (int code = FindUnreadableRows(raw, skipped); code != SQLITE_OK) return FailedWith(raw, code);
  attempt.readOnly = sqlite3_db_readonly(raw, "main") == 1;
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  attempt.outcome = Outcome::Ok;
  attempt.db = std::move(db);
  return attempt;
}

std::string ReadOnlyUri(const std::string& file, bool immutable) {
  std::string uri = "file:";
  for (unsigned char c : file) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    }
  }
  uri += immutable ? "?mode=ro&immutable=1" : "?mode=ro";
  return uri;
}

// Renames the broken file and its -wal/-shm companions to a name no earlier rescue used.
// Answers the new name, or nothing (with the reason) if the file could not be moved.
std::optional<std::string> MoveAside(const std::string& file, std::string& reason) {
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const std::string base = file + ".corrupt-" + std::to_string(seconds);
  std::string aside = base;
  std::error_code error;
  for (int counter = 1; fs::exists(aside, error) || fs::exists(aside + "-wal", error) ||
                        fs::exists(aside + "-shm", error);
       ++counter) {
    aside = base + "-" + std::to_string(counter);
  }
  fs::rename(file, aside, error);
  if (error) {
    reason = error.message();
    return std::nullopt;
  }
  // A stale -wal left beside a fresh database would be replayed into it, so failing to move
  // a companion means the folder cannot be used.
  for (const char* suffix : {"-wal", "-shm"}) {
    if (!fs::exists(file + suffix, error)) continue;
    fs::rename(file + suffix, aside + suffix, error);
    if (error) {
      reason = "could not move " + file + suffix + ": " + error.message();
      return std::nullopt;
    }
  }
  return aside;
}

Statement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
    sqlite3_finalize(raw);
    return nullptr;
  }
  return Statement(raw);
}

void StartMemoryOnly(Session& session, const std::string& file, const std::string& why) {
  Store& store = session.store();
  store.Reset();
  store.file = file;
  store.mode = Mode::MemoryOnly;
  session.Error("PlayerPrefs: no preferences store could be opened at " + file + " (" + why +
                "); settings are kept in memory only and will be lost when the game exits. Make the "
                "persistent data folder writable.");
}

std::uintmax_t SizeOr(const std::string& path, std::uintmax_t fallback) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  return error ? fallback : size;
}

// A store this program saved is never empty (it is made whole before it gets its name, see
// CreateFresh), so an empty file is one that lost its contents: a failed copy, a full disk, a
// tool that truncated it. Its WAL, if it has one with frames, may still hold everything.
bool IsEmptyStore(const std::string& file) {
  std::error_code error;
  if (!fs::is_regular_file(file, error)) return false;
  return SizeOr(file, 1) == 0 && SizeOr(file + "-wal", 0) == 0;
}

// Makes a new store under a temporary name and links it into place, so that no copy of the
// game ever sees a store half made (or empty) under the real name. Another copy that got
// there first wins; its store is as good as ours. Answers false with the reason.
bool CreateFresh(const std::string& file, std::string& reason) {
  static std::atomic<unsigned> counter{0};
  const std::string temporary =
      file + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
  {
    sqlite3* raw = nullptr;
    const int openCode = sqlite3_open_v2(temporary.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbHandle db(raw);
    int code = openCode;
    if (code == SQLITE_OK) code = sqlite3_exec(raw, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) code = sqlite3_exec(raw, kCreateTable, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
      reason = Describe(raw, code);
      db.reset();
      for (const char* suffix : {"", "-wal", "-shm"}) ::unlink((temporary + suffix).c_str());
      return false;
    }
    // Closing the last connection checkpoints the WAL into the file and removes it.
  }
  bool placed = ::link(temporary.c_str(), file.c_str()) == 0 || errno == EEXIST;
  if (!placed && (errno == EPERM || errno == ENOTSUP || errno == EXDEV)) {
    // A file system without hard links: a rename, which only fails to be exclusive.
    std::error_code error;
    placed = fs::exists(file, error) || ::rename(temporary.c_str(), file.c_str()) == 0;
  }
  if (!placed) reason = std::strerror(errno);
  for (const char* suffix : {"", "-wal", "-shm"}) ::unlink((temporary + suffix).c_str());
  return placed;
}

// Why the store could not be written, and what the player can do about it.
std::string ReadOnlyAdvice(Outcome outcome) {
  return outcome == Outcome::Busy
             ? "another program, perhaps a second copy of the game, kept it locked; close that program and start "
               "the game again"
             : "fix the permissions of the file and its folder";
}

void OpenLocked(Session& session, const std::string& directory) {
  Store& store = session.store();
  store.Reset();
  const std::string file = (fs::path(directory) / kFileName).string();

  std::error_code folderError;
  fs::create_directories(directory, folderError);

  std::vector<std::string> skipped;
  Attempt attempt;
  std::string createError;
  std::error_code existsError;
  const bool existed = fs::exists(file, existsError) || existsError;
  if (existed && IsEmptyStore(file)) {
    attempt = Failed(Outcome::Corrupt, "the file is empty (0 bytes), so its settings are gone");
  } else {
    if (!existed) CreateFresh(file, createError);
    attempt = TryOpen(file, SQLITE_OPEN_READWRITE, skipped);
  }
  if (attempt.outcome == Outcome::Corrupt) {
    std::string moveError;
    const auto aside = MoveAside(file, moveError);
    if (!aside) {
      session.Error("PlayerPrefs: " + file + " is damaged (" + attempt.reason + ") and could not be moved aside (" +
                    moveError + "). Move it away by hand to start with empty preferences.");
      StartMemoryOnly(session, file, "the damaged file is in the way");
      return;
    }
    session.Error("PlayerPrefs: " + file + " is damaged (" + attempt.reason + "); moved it to " + *aside +
                  " and started with empty preferences. Keep that file to recover the old settings.");
    skipped.clear();
    CreateFresh(file, createError);
    attempt = TryOpen(file, SQLITE_OPEN_READWRITE, skipped);
  }
  Outcome writableOutcome = Outcome::Ok;
  std::string writableReason;
  if (attempt.outcome != Outcome::Ok) {
    writableOutcome = attempt.outcome;
    writableReason = folderError ? folderError.message() : !createError.empty() ? createError : attempt.reason;
    // A store we may not write is still worth reading: the player keeps their settings.
    for (bool immutable : {false, true}) {
      skipped.clear();
      attempt = TryOpen(ReadOnlyUri(file, immutable), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, skipped);
      if (attempt.outcome == Outcome::Ok) break;
    }
    if (attempt.outcome != Outcome::Ok) {
      StartMemoryOnly(session, file, writableReason);
      return;
    }
    attempt.readOnly = true;
  } else if (attempt.readOnly) {
    writableReason = "the file or its folder is not writable";
  }

  if (attempt.readOnly) {
    session.Error("PlayerPrefs: " + file + " can only be read (" + writableReason +
                  "); changes to settings will not be saved. To save them, " + ReadOnlyAdvice(writableOutcome) + ".");
  } else if (attempt.journalMode != "wal") {
    session.Warning("PlayerPrefs: " + file + " could not use write-ahead logging (journal mode '" +
                    attempt.journalMode + "'); saving is slower but still safe.");
  }
  for (const auto& key : skipped) {
    session.Warning("PlayerPrefs: ignored the unreadable value of key '" + key + "' in " + file +
                    "; setting the key again replaces it.");
  }

  store.select = Prepare(attempt.db.get(), "SELECT type, value FROM prefs WHERE key = ?1");
  store.upsert = Prepare(attempt.db.get(), "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)");
  store.remove = Prepare(attempt.db.get(), "DELETE FROM prefs WHERE key = ?1");
  store.removeAll = Prepare(attempt.db.get(), "DELETE FROM prefs");
  if (!store.select || !store.upsert || !store.remove || !store.removeAll) {
    const std::string why = sqlite3_errmsg(attempt.db.get());
    StartMemoryOnly(session, file, why);
    return;
  }
  store.db = std::move(attempt.db);
  store.file = file;
  store.writable = !attempt.readOnly;
  store.mode = Mode::Database;
}

void EnsureOpen(Session& session) {
  if (session.store().mode != Mode::Closed) return;
  // Application may log while resolving its default paths; ask it without holding the lock.
  session.Unlock();
  const std::string directory = Application::persistentDataPath();
  session.Relock();
  if (session.store().mode == Mode::Closed) OpenLocked(session, directory);
}

void BindKey(sqlite3_stmt* statement, std::string_view key) {
  // A null pointer would bind SQL NULL, so the empty key needs a real address.
  sqlite3_bind_text(statement, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

void Rewind(sqlite3_stmt* statement) {
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
}

bool LostWriteAccess(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_READONLY || primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN ||
         primary == SQLITE_PERM;
}

// Carries on in memory from what the database holds now: the game keeps working with the
// values it sets, which are lost at exit. Values that cannot be read stay behind.
void ContinueInMemory(Store& store) {
  MemoryValues values;
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(store.db.get(), "SELECT key, type, value FROM prefs", -1, &raw, nullptr) == SQLITE_OK) {
    const Statement statement(raw);
    while (sqlite3_step(raw) == SQLITE_ROW) {
      if (auto value = DecodeRow(raw, 1, 2)) values.emplace(ColumnText(raw, 0), std::move(*value));
    }
  }
  const std::string file = store.file;
  store.Reset();
  store.file = file;
  store.memory = std::move(values);
  store.mode = Mode::MemoryOnly;
}

// Runs one prepared write in its own (autocommit) transaction; answers whether it committed.
// A store that stopped taking writes continues in memory (the caller then applies the change
// there), said once; a write another connection holds up keeps the old value, said each time.
// `what` and `key` only name the change in the error message.
bool Commit(Session& session, sqlite3_stmt* statement, std::string_view what, std::optional<std::string_view> key) {
  Store& store = session.store();
  const int code = sqlite3_step(statement);
  if (code == SQLITE_DONE) {
    Rewind(statement);
    return true;
  }
  const std::string message = sqlite3_errmsg(store.db.get());
  Rewind(statement);
  if (sqlite3_get_autocommit(store.db.get()) == 0) {
    sqlite3_exec(store.db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
  std::string change(what);
  if (key) change += " '" + std::string(*key) + "'";
  if (store.writable && LostWriteAccess(code)) {
    const std::string file = store.file;
    ContinueInMemory(store);
    session.Error("PlayerPrefs: could not save " + change + " to " + file + " (" + message +
                  "); the store stopped taking writes, so settings are kept in memory from now on and changes "
                  "will be lost when the game exits. Make the persistent data folder writable and free some disk "
                  "space, then restart the game.");
    return false;
  }
  session.Error("PlayerPrefs: could not save " + change + " to " + store.file + " (" + message +
                "); the previous value is kept. Check that the folder is writable, the disk has space and no "
                "other program holds the file.");
  return false;
}

// The key's value as it is now, in the database or (without one) in memory.
std::optional<Value> Read(Session& session, std::string_view key) {
  Store& store = session.store();
  if (store.mode != Mode::Database) {
    const auto found = store.memory.find(key);
    if (found == store.memory.end()) return std::nullopt;
    return found->second;
  }
  sqlite3_stmt* statement = store.select.get();
  BindKey(statement, key);
  const int code = sqlite3_step(statement);
  std::optional<Value> value;
  if (code == SQLITE_ROW) value = DecodeRow(statement, 0, 1);
  const std::string message = code == SQLITE_ROW || code == SQLITE_DONE ? std::string() : sqlite3_errmsg(store.db.get());
  Rewind(statement);
  if (!message.empty()) {
    session.Error("PlayerPrefs: could not read key '" + std::string(key) + "' from " + store.file + " (" + message +
                  "); answering the default for now.");
  }
  return value;
}

void SetInMemory(Store& store, std::string_view key, Value value) {
  if (auto found = store.memory.find(key); found != store.memory.end()) {
    found->second = std::move(value);
  } else {
    store.memory.emplace(std::string(key), std::move(value));
  }
}

void Set(std::string_view key, Value value) {
  Session session;
  EnsureOpen(session);
  Store& store = session.store();
  if (store.mode != Mode::Database) {
    SetInMemory(store, key, std::move(value));
    return;
  }
  sqlite3_stmt* statement = store.upsert.get();
  BindKey(statement, key);
  if (const int* number = std::get_if<int>(&value)) {
    sqlite3_bind_int(statement, 2, kTypeInt);
    sqlite3_bind_int(statement, 3, *number);
  } else if (const float* real = std::get_if<float>(&value)) {
    sqlite3_bind_int(statement, 2, kTypeFloat);
    sqlite3_bind_double(statement, 3, static_cast<double>(*real));
  } else {
    const auto& text = std::get<std::string>(value);
    sqlite3_bind_int(statement, 2, kTypeString);
    sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  }
  if (!Commit(session, statement, "key", key) && store.mode == Mode::MemoryOnly) SetInMemory(store, key, std::move(value));
}

template <typename T>
T Get(std::string_view key, T defaultValue) {
  Session session;
  EnsureOpen(session);
  const std::optional<Value> value = Read(session, key);
  if (!value) return defaultValue;
  if (const T* typed = std::get_if<T>(&*value)) return *typed;
  return defaultValue;
}

}  // namespace

void PlayerPrefs::SetInt(std::string_view key, int value) { Set(key, value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Set(key, value); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return Get<int>(key, defaultValue); }
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return Get<float>(key, defaultValue); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Get<std::string>(key, std::string(defaultValue));
}

bool PlayerPrefs::HasKey(std::string_view key) { return TypeOf(key) != PrefType::None; }

PlayerPrefs::PrefType PlayerPrefs::TypeOf(std::string_view key) {
  Session session;
  EnsureOpen(session);
  const std::optional<Value> value = Read(session, key);
  if (!value) return PrefType::None;
  switch (value->index()) {
    case 0: return PrefType::Int;
    case 1: return PrefType::Float;
    default: return PrefType::String;
  }
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  Session session;
  EnsureOpen(session);
  Store& store = session.store();
  if (store.mode != Mode::Database) {
    if (const auto found = store.memory.find(key); found != store.memory.end()) store.memory.erase(found);
    return;
  }
  BindKey(store.remove.get(), key);
  if (!Commit(session, store.remove.get(), "the deletion of key", key) && store.mode == Mode::MemoryOnly) {
    if (const auto found = store.memory.find(key); found != store.memory.end()) store.memory.erase(found);
  }
}

void PlayerPrefs::DeleteAll() {
  Session session;
  EnsureOpen(session);
  Store& store = session.store();
  if (store.mode != Mode::Database) {
    store.memory.clear();
    return;
  }
  if (!Commit(session, store.removeAll.get(), "the deletion of all keys", std::nullopt) && store.mode == Mode::MemoryOnly) {
    store.memory.clear();
  }
}

// Every change is committed as it is made; kept because game code calls it after changes.
void PlayerPrefs::Save() {}

void PlayerPrefs::Open(const std::string& directory) {
  Session session;
  OpenLocked(session, directory);
}

void PlayerPrefs::Close() {
  Session session;
  session.store().Reset();
}

}  // namespace engine
