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
// value). Every write is its own BEGIN IMMEDIATE transaction, committed before the call returns, on
// the default rollback journal with synchronous=FULL: the file is the only thing on disk between
// runs, and writes are a handful per game. Other processes may write other keys to the same file
// at the same time; each write touches only its own row, and lock waits are bounded by a busy
// timeout.
//
// A write that cannot reach the file is logged and kept in this process, so it still reads back
// for the rest of the session; it is written again on the next successful write. A read that cannot
// reach the file answers with the value last seen in or written to it.
class SqliteStore final : public SettingsStore {
 public:
  static constexpr int kDefaultBusyTimeoutMs = 5000;

  enum class Outcome {
    Opened,
    Damaged,      // not a database, corrupt, or not a settings file: nothing was changed
    ReadOnly,     // readable but not writable; `readable` holds what it stores
    CannotOpen,   // neither
  };
  struct Opening {
    Outcome outcome = Outcome::CannotOpen;
    std::unique_ptr<SqliteStore> store;  // only when Opened
    std::string reason;                  // why it is not Opened
    SettingEntries readable;             // only when ReadOnly
  };
  // Opens, creating when absent, and checks the file before anything is written to it.
  static Opening open(const std::string& path, int busyTimeoutMs = kDefaultBusyTimeoutMs);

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

  const std::string& path() const { return path_; }

 private:
  // A present key whose row holds neither a valid int nor a string has no value.
  using Known = std::map<std::string, std::optional<SettingValue>>;

  SqliteStore(sqlite3* db, std::string path);
  bool prepare();
  struct Lookup {
    bool present = false;
    std::optional<SettingValue> value;
  };
  Lookup lookup(const std::string& key);
  int readAll(Known& out);
  void write(const std::string& key, std::optional<SettingValue> value);
  int writeRow(const std::string& key, const std::optional<SettingValue>& value);
  void saveUnsaved();
  void noteReadFailure(int code);

  sqlite3* db_ = nullptr;
  std::string path_;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* selectAll_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  Known known_;                   // last seen in, or written to, the file by this process
  std::set<std::string> unsaved_;  // keys whose latest write has not reached the file
};

}  // namespace nv
