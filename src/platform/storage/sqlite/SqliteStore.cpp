#include "platform/storage/sqlite/SqliteStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/math/Parse.h"

namespace nv {

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings("
    "key TEXT PRIMARY KEY NOT NULL, "
    "type TEXT NOT NULL CHECK (type IN ('int', 'string')), "
    "value NOT NULL)";  // no declared type: ints stay integers and strings stay text
constexpr const char* kIntTag = "int";
constexpr const char* kStringTag = "string";

bool isDamage(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool isLockedOut(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Keys come from outside too; a log line stays one line.
std::string printable(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  return out;
}

// Resets (and so releases the read lock of) a statement when a use of it ends.
class Use {
 public:
  explicit Use(sqlite3_stmt* statement) : statement_(statement) {}
  ~Use() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;

 private:
  sqlite3_stmt* statement_;
};

// PRAGMA data_version: it moves whenever another connection commits to the file.
int readDataVersion(sqlite3_stmt* statement, long long& version) {
  Use use(statement);
  int rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) version = sqlite3_column_int64(statement, 0);
  return rc;
}

int stepOnce(sqlite3_stmt* statement) {
  Use use(statement);
  return sqlite3_step(statement);
}

void bindText(sqlite3_stmt* statement, int index, const std::string& text) {
  sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

std::string columnText(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  int bytes = sqlite3_column_bytes(statement, column);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes)) : std::string();
}

// A row whose tag and value disagree, or whose int does not fit 32 bits, has no value.
std::optional<SettingValue> decode(sqlite3_stmt* statement, int typeColumn, int valueColumn) {
  std::string type = columnText(statement, typeColumn);
  int storage = sqlite3_column_type(statement, valueColumn);
  if (type == kIntTag && storage == SQLITE_INTEGER) {
    sqlite3_int64 value = sqlite3_column_int64(statement, valueColumn);
    if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
      return SettingValue(static_cast<int>(value));
  } else if (type == kStringTag && storage == SQLITE_TEXT) {
    return SettingValue(columnText(statement, valueColumn));
  }
  return std::nullopt;
}

// What `PRAGMA quick_check` finds, on one line and shortened, or an error code when it cannot
// even run.
int checkHealth(sqlite3* db, std::string& problem) {
  constexpr size_t kShownBytes = 200;
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr);
  if (rc != SQLITE_OK) return rc;
  std::string found;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    std::string line = columnText(statement, 0);
    if (line == "ok") continue;
    for (char& c : line)
      if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    found += (found.empty() ? "" : "; ") + line;
    if (found.size() > kShownBytes * 4) break;  // enough to show
  }
  sqlite3_finalize(statement);
  if (!found.empty()) problem = printableText(found, kShownBytes);
  return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

// The one number a count(*) query gives.
int countRows(sqlite3* db, const char* sql, int& count) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) count = sqlite3_column_int(statement, 0);
  sqlite3_finalize(statement);
  return rc == SQLITE_ROW ? SQLITE_OK : rc;
}

// Missing: an empty database, ours to set up. Foreign: a settings table of another layout, or
// anything beside our table and its index (another program's tables, a trigger, a view).
enum class Shape { Missing, Ours, Foreign };

int readShape(sqlite3* db, Shape& shape) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('settings') ORDER BY cid", -1,
                              &statement, nullptr);
  if (rc != SQLITE_OK) return rc;
  std::vector<std::pair<std::string, int>> columns;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
    columns.emplace_back(columnText(statement, 0), sqlite3_column_int(statement, 1));
  sqlite3_finalize(statement);
  if (rc != SQLITE_DONE) return rc;
  const std::vector<std::pair<std::string, int>> ours = {{"key", 1}, {"type", 0}, {"value", 0}};
  if (!columns.empty() && columns != ours) {
    shape = Shape::Foreign;
    return SQLITE_OK;
  }
  if (!columns.empty()) {
    // A trigger, a view or another table beside ours could change or hide what is written.
    int others = 0;
    rc = countRows(db,
                   "SELECT count(*) FROM sqlite_master WHERE NOT ("
                   "(type = 'table' AND name = 'settings') OR "
                   "(type = 'index' AND name = 'sqlite_autoindex_settings_1'))",
                   others);
    if (rc != SQLITE_OK) return rc;
    shape = others == 0 ? Shape::Ours : Shape::Foreign;
    return SQLITE_OK;
  }
  int objects = 0;
  rc = countRows(db, "SELECT count(*) FROM sqlite_master", objects);
  if (rc != SQLITE_OK) return rc;
  shape = objects == 0 ? Shape::Missing : Shape::Foreign;
  return SQLITE_OK;
}

// Makes sure this connection can really write: a read-only file, or a directory where the journal
// cannot be created, only shows once a page is changed.
int probeWrite(sqlite3* db, std::string& reason) {
  int rc = sqlite3_exec(db,
                        "BEGIN IMMEDIATE; "
                        "INSERT OR REPLACE INTO settings(key, type, value) VALUES('', 'int', 0);",
                        nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) reason = sqlite3_errmsg(db);
  if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return rc;
}

// Reads our table without touching the file or anything beside it: a journal's name taken by a
// directory, or a journal that cannot be read, stops even a plain reader, but not this one.
bool readUntouched(const std::string& path, SettingEntries& out) {
  sqlite3* db = nullptr;
  std::string uri = "file:";
  for (unsigned char c : path) {
    // Percent-escape what a URI would read as syntax.
    if (c == '%' || c == '?' || c == '#') {
      static const char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xf];
    } else {
      uri += static_cast<char>(c);
    }
  }
  uri += "?immutable=1";
  bool ok = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK;
  Shape shape = Shape::Missing;
  sqlite3_stmt* statement = nullptr;
  ok = ok && readShape(db, shape) == SQLITE_OK && shape == Shape::Ours &&
       sqlite3_prepare_v2(db, "SELECT key, type, value FROM settings ORDER BY key", -1, &statement,
                          nullptr) == SQLITE_OK;
  int rc = SQLITE_DONE;
  SettingEntries read;
  while (ok && (rc = sqlite3_step(statement)) == SQLITE_ROW)
    if (std::optional<SettingValue> value = decode(statement, 1, 2))
      read.emplace(columnText(statement, 0), *value);
  sqlite3_finalize(statement);
  sqlite3_close(db);
  if (!ok || rc != SQLITE_DONE) return false;
  out = std::move(read);
  return true;
}

// The file cannot be used as it should, for a reason other than damage or a lock: read-only
// when what it holds can still be read.
void fallBackToReading(const std::string& path, SqliteStore::Opening& result) {
  if (readUntouched(path, result.readable)) result.outcome = SqliteStore::Outcome::ReadOnly;
}

// A named pipe or a device in place of the file would stop its first read for ever: the file
// is damaged, and a journal that is one holds nothing and is made again. False when the file
// cannot be opened (`result` says why).
bool moveAsideOddFiles(const std::string& path, SqliteStore::Opening& result) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
    result.outcome = SqliteStore::Outcome::Damaged;
    result.reason = "it is not a regular file";
    return false;
  }
  for (const char* suffix : SqliteStore::kCompanionSuffixes) {
    const std::string companion = path + suffix;
    if (::stat(companion.c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) continue;
    bool removed = ::unlink(companion.c_str()) == 0;
    Log::write(
        companion + " is not a regular file; " +
        (removed ? "it was removed" : "it cannot be removed (" + std::string(std::strerror(errno)) + ")"));
    if (!removed) {
      result.reason = companion + " is not a regular file";
      return false;
    }
  }
  return true;
}

sqlite3* openConnection(const std::string& path, SqliteStore::Opening& result) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) return db;
  result.reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  sqlite3_close(db);
  return nullptr;
}

// Damage, or another program's file, is left as it is; a file that cannot be read for another
// reason may still be read untouched. False when the file cannot be used.
bool checkContents(sqlite3* db, const std::string& path, Shape& shape, SqliteStore::Opening& result) {
  std::string problem;
  int rc = checkHealth(db, problem);
  if (rc == SQLITE_OK && problem.empty()) rc = readShape(db, shape);
  if (isDamage(rc) || !problem.empty() || (rc == SQLITE_OK && shape == Shape::Foreign)) {
    result.outcome = SqliteStore::Outcome::Damaged;
    if (!problem.empty()) result.reason = problem;
    else if (rc != SQLITE_OK) result.reason = sqlite3_errmsg(db);
    else result.reason = "it is not a settings file: it holds more than our table, or another layout";
    return false;
  }
  if (rc != SQLITE_OK) {
    result.reason = sqlite3_errmsg(db);
    if (!isLockedOut(rc)) fallBackToReading(path, result);
    return false;
  }
  return true;
}

bool createTable(sqlite3* db, SqliteStore::Opening& result) {
  std::string create = std::string("BEGIN IMMEDIATE; ") + kCreateTable + "; COMMIT;";
  int rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return true;
  result.outcome = isLockedOut(rc) ? SqliteStore::Outcome::CannotOpen : SqliteStore::Outcome::ReadOnly;
  result.reason = sqlite3_errmsg(db);
  if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

}  // namespace

SqliteStore::Opening SqliteStore::open(const std::string& path, Timeouts timeouts) {
  Opening result;
  if (!moveAsideOddFiles(path, result)) return result;
  sqlite3* db = openConnection(path, result);
  if (!db) return result;
  std::unique_ptr<SqliteStore> store(new SqliteStore(db, path, timeouts));
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, timeouts.openMs);

  Shape shape = Shape::Missing;
  if (!checkContents(db, path, shape, result)) return result;
  sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
  if (shape == Shape::Missing && !createTable(db, result)) return result;
  if (!store->readForWriting(result)) return result;
  sqlite3_busy_timeout(db, timeouts.writeMs);
  result.outcome = Outcome::Opened;
  result.reason.clear();
  result.store = std::move(store);
  return result;
}

// Another process busy writing says nothing about whether this one may: such a store opens and
// holds its writes back. One that may not write is read-only, with what it holds.
bool SqliteStore::readForWriting(Opening& result) {
  int rc = probeWrite(db_, result.reason);
  if (rc != SQLITE_OK && !isLockedOut(rc)) {
    result.outcome = Outcome::ReadOnly;
    Known readable;
    if (prepare() && readAll(readable) == SQLITE_OK)
      for (auto& [key, value] : readable)
        if (value) result.readable.emplace(key, *value);
    return false;
  }
  if (!prepare() || (rc = readAll(known_)) != SQLITE_OK) {
    result.reason = sqlite3_errmsg(db_);
    if (!isLockedOut(rc)) fallBackToReading(path_, result);
    return false;
  }
  return true;
}

SqliteStore::SqliteStore(sqlite3* db, std::string path, Timeouts timeouts)
    : db_(db), path_(std::move(path)), timeouts_(timeouts) {}

SqliteStore::~SqliteStore() {
  if (!unsaved_.empty() && begin_) {
    sqlite3_busy_timeout(db_, timeouts_.closeMs);
    saveUnsaved();
  }
  if (!unsaved_.empty())
    Log::write(std::to_string(unsaved_.size()) + " setting(s) could not be saved to " + path_ +
               "; they are lost with this session");
  for (sqlite3_stmt* statement :
       {begin_, commit_, rollback_, selectAll_, selectOne_, upsert_, remove_, dataVersion_})
    sqlite3_finalize(statement);
  sqlite3_close_v2(db_);
}

bool SqliteStore::prepare() {
  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
      {&selectAll_, "SELECT key, type, value FROM settings ORDER BY key"},
      {&selectOne_, "SELECT type, value FROM settings WHERE key = ?1"},
      {&dataVersion_, "PRAGMA data_version"},
      {&upsert_,
       "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
       "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
      {&remove_, "DELETE FROM settings WHERE key = ?1"},
  };
  for (auto& [slot, sql] : statements)
    if (!*slot && sqlite3_prepare_v2(db_, sql, -1, slot, nullptr) != SQLITE_OK) return false;
  return true;
}

const std::optional<SettingValue>* SqliteStore::lookup(const std::string& key) const {
  auto it = known_.find(key);
  return it == known_.end() ? nullptr : &it->second;
}

MaybeSetting SqliteStore::valueOf(const std::string& key) const {
  const std::optional<SettingValue>* found = lookup(key);
  return found ? *found : std::nullopt;
}

int SqliteStore::readAll(Known& out) {
  int rc = readDataVersion(dataVersion_, version_);
  if (rc != SQLITE_ROW) return rc;
  Use use(selectAll_);
  while ((rc = sqlite3_step(selectAll_)) == SQLITE_ROW)
    out[columnText(selectAll_, 0)] = decode(selectAll_, 1, 2);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int SqliteStore::takeInOthers() {
  long long version = 0;
  int rc = readDataVersion(dataVersion_, version);
  if (rc != SQLITE_ROW) return rc;
  if (version == version_) return SQLITE_OK;
  Known fresh;
  rc = readAll(fresh);
  if (rc != SQLITE_OK) return rc;
  for (auto& [key, seen] : unsaved_) {
    auto mine = known_.find(key);
    if (mine != known_.end()) fresh[key] = mine->second;
    else fresh.erase(key);
  }
  known_ = std::move(fresh);
  return SQLITE_OK;
}

MaybeSetting SqliteStore::noteRead(const std::string& key) { return read_.note(key, valueOf(key)); }

MaybeSetting SqliteStore::seenByGame(const std::string& key) const { return read_.seen(key, valueOf(key)); }

bool SqliteStore::hasKey(const std::string& key) {
  noteRead(key);
  return lookup(key) != nullptr;
}

void SqliteStore::setValue(const std::string& key, const MaybeSetting& value) {
  change(key, seenByGame(key), value);
}

SettingEntries SqliteStore::entries() {
  SettingEntries out;
  for (auto& [key, value] : known_)
    if (value) out.emplace(key, *value);
  return out;
}

void SqliteStore::flush() {
  // Asking SQLite takes the file's lock (a few microseconds): a window's frame always asks, a bot
  // running thousands of frames a millisecond asks once a millisecond. Writes always ask.
  constexpr auto kFrameCheckInterval = std::chrono::milliseconds(1);
  const auto now = std::chrono::steady_clock::now();
  const bool checkDue = now - lastFrameCheck_ >= kFrameCheckInterval;
  if (!checkDue && unsaved_.empty()) return;
  // While another process holds the lock, waiting for it on every frame would cost each frame
  // milliseconds: most frames only look whether it is free.
  const bool mayWait = !unsaved_.empty() && now >= nextWaitingTry_;
  sqlite3_busy_timeout(db_, mayWait ? timeouts_.writeMs : 0);
  if (checkDue) {
    lastFrameCheck_ = now;
    // A file locked by another writer is read on a later frame.
    takeInOthers();
  }
  if (!unsaved_.empty()) {
    saveUnsaved();
    if (mayWait && !unsaved_.empty()) {
      ++lockWaits_;
      nextWaitingTry_ = now + std::chrono::milliseconds(timeouts_.retryMs);
    }
  }
  sqlite3_busy_timeout(db_, timeouts_.writeMs);
}

void SqliteStore::keep(const std::string& key, const MaybeSetting& value) {
  if (value) known_[key] = value;
  else known_.erase(key);
}

void SqliteStore::change(const std::string& key, const MaybeSetting& seen, const MaybeSetting& value) {
  // A held-back key was read from the file before its first held-back write.
  auto held = unsaved_.find(key);
  write(key, held != unsaved_.end() ? held->second : seen, value);
  // The writer goes on from what it wrote, whatever the merge made of it.
  read_.note(key, value);
}

void SqliteStore::write(const std::string& key, const MaybeSetting& seen, const MaybeSetting& value) {
  // Held back until it is written, so that reading in other processes' commits keeps it.
  unsaved_.emplace(key, seen);
  keep(key, value);
  MaybeSetting merged;
  int rc = writeRow(key, seen, value, merged);
  if (rc == SQLITE_OK) {
    unsaved_.erase(key);
    keep(key, merged);
    saveUnsaved();
    return;
  }
  if (isLockedOut(rc)) {
    ++lockWaits_;
    nextWaitingTry_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeouts_.retryMs);
  }
  if (toldHeldBack_) return;
  toldHeldBack_ = true;
  Log::write("could not save setting \"" + printable(key) + "\" to " + path_ + " (" + sqlite3_errstr(rc) +
             "); settings that cannot be saved are kept for this session and saved again every frame");
}

int SqliteStore::writeRow(const std::string& key, const MaybeSetting& seen, const MaybeSetting& value,
                          MaybeSetting& merged) {
  int rc = stepOnce(begin_);
  if (rc != SQLITE_DONE) return rc;
  // Holding the write lock: what is read now stays so until the commit.
  rc = takeInOthers();
  MaybeSetting stored;
  if (rc == SQLITE_OK) {
    Use use(selectOne_);
    bindText(selectOne_, 1, key);
    rc = sqlite3_step(selectOne_);
    if (rc == SQLITE_ROW) stored = decode(selectOne_, 0, 1);
    rc = rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_DONE : rc;
  }
  merged = mergeChange(key, seen, value, stored);
  sqlite3_stmt* change = merged ? upsert_ : remove_;
  if (rc == SQLITE_DONE) {
    Use use(change);
    bindText(change, 1, key);
    if (const int* number = merged ? std::get_if<int>(&*merged) : nullptr) {
      bindText(change, 2, kIntTag);
      sqlite3_bind_int64(change, 3, *number);
    } else if (merged) {
      bindText(change, 2, kStringTag);
      bindText(change, 3, std::get<std::string>(*merged));
    }
    rc = sqlite3_step(change);
  }
  if (rc == SQLITE_DONE) rc = stepOnce(commit_);
  if (rc != SQLITE_DONE) {
    if (!sqlite3_get_autocommit(db_)) stepOnce(rollback_);
    return rc;
  }
  return SQLITE_OK;
}

void SqliteStore::saveUnsaved() {
  for (auto it = unsaved_.begin(); it != unsaved_.end();) {
    MaybeSetting merged;
    int rc = writeRow(it->first, it->second, valueOf(it->first), merged);
    if (rc == SQLITE_OK) {
      keep(it->first, merged);
      it = unsaved_.erase(it);
      continue;
    }
    // A locked file has already cost one busy wait; one bad row must not hold back the others.
    if (isLockedOut(rc)) return;
    ++it;
  }
}

}  // namespace nv
