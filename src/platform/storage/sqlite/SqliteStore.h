#pragma once
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/storage/Prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace nv {

// Settings in one SQLite file, one row per key: settings(key TEXT PRIMARY KEY, type 'int'|'string',
// value). The file is read once, when it is opened; from then on every read is answered from
// memory, so another process holding the file's lock never stalls a frame. Every write goes
// through at once as its own BEGIN IMMEDIATE transaction, on the default rollback journal with
// synchronous=FULL, waiting for a lock no longer than a small part of a frame. Other processes may
// write other keys to the same file at the same time; each write touches only its own row.
//
// A write that cannot reach the file is kept in memory (it reads back for the rest of the
// session) and written again with the next write, on every flush() (once a frame) and, waiting a
// little longer, when the store closes. The first hold-back says so in one log line.
class SqliteStore final : public SettingsStore {
 public:
  struct Timeouts {
    int openMs = 5000;   // start-up may wait for another writer to finish
    int writeMs = 4;     // a frame must not
    int closeMs = 1000;  // the last chance to save what was held back
  };

  enum class Outcome {
    Opened,
    Damaged,     // not a database, corrupt, or not a settings file: nothing was changed
    ReadOnly,    // readable but not writable; `readable` holds what it stores
    CannotOpen,  // neither
  };
  struct Opening {
    Outcome outcome = Outcome::CannotOpen;
    std::unique_ptr<SqliteStore> store;  // only when Opened
    std::string reason;                  // why it is not Opened
    SettingEntries readable;             // only when ReadOnly
  };
  // Opens, creating when absent, and checks the file before anything is written to it.
  static Opening open(const std::string& path, Timeouts timeouts);
  static Opening open(const std::string& path) { return open(path, Timeouts{}); }

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  int getInt(const std::string& key, int fallback) override;
  void setInt(const std::string& key, int value) override;
  std::string getString(const std::string& key, const std::string& fallback) override;
  void setString(const std::string& key, const std::string& value) override;
  bool hasKey(const std::string& key) override;
  void deleteKey(const std::string& key) override;
  SettingEntries entries() override;
  void flush() override;

  const std::string& path() const { return path_; }
  bool hasUnsaved() const { return !unsaved_.empty(); }

 private:
  // A present key whose row holds neither a valid int nor a string has no value.
  using Known = std::map<std::string, std::optional<SettingValue>>;

  SqliteStore(sqlite3* db, std::string path, Timeouts timeouts);
  bool prepare();
  const std::optional<SettingValue>* lookup(const std::string& key) const;
  int readAll(Known& out);
  void write(const std::string& key, std::optional<SettingValue> value);
  int writeRow(const std::string& key, const std::optional<SettingValue>& value);
  void saveUnsaved();

  sqlite3* db_ = nullptr;
  std::string path_;
  Timeouts timeouts_;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* selectAll_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  Known known_;                    // read at open, then as this process wrote it
  std::set<std::string> unsaved_;  // keys whose latest write has not reached the file
  bool toldHeldBack_ = false;
};

}  // namespace nv
