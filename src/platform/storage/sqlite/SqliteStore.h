#pragma once
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/storage/Prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace nv {

// Settings in one SQLite file, one row per key: settings(key TEXT PRIMARY KEY, type 'int'|'string',
// value). Reads are answered from memory, so another process holding the file's lock never stalls
// a frame; what is in memory is read again whenever another process has committed (SQLite's
// data_version), checked once a frame (at most once a millisecond) and before every write. Every
// write goes through at once as its own BEGIN IMMEDIATE transaction, on the default rollback
// journal with synchronous=FULL, waiting for a lock no longer than a small part of a frame. Inside it the row
// is read again: when another process stored something else since this one read it, mergeChange() joins the
// two, so two games on one data directory add their coins and keep the higher score.
//
// A write that cannot reach the file is kept in memory (it reads back for the rest of the
// session) and written again with the next write, on every flush() (once a frame) and, waiting a
// little longer, when the store closes. The first hold-back says so in one log line.
class SqliteStore final : public SettingsStore {
 public:
  // The files SQLite keeps beside a database while it works on it.
  static constexpr const char* kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

  struct Timeouts {
    int openMs = 5000;   // start-up may wait for another writer to finish
    int writeMs = 4;     // a frame must not
    int closeMs = 1000;  // the last chance to save what was held back
    // Writes held back by another process's lock wait for it again at most this often; the frames
    // between only look whether it is free, which costs no wait.
    int retryMs = 250;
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

  MaybeSetting getValue(const std::string& key) override { return noteRead(key); }
  void setValue(const std::string& key, const MaybeSetting& value) override;
  bool hasKey(const std::string& key) override;
  SettingEntries entries() override;
  MaybeSetting storedValue(const std::string& key) override { return valueOf(key); }
  void flush() override;
  void change(const std::string& key, const MaybeSetting& seen, const MaybeSetting& value) override;

  const std::string& path() const { return path_; }
  bool hasUnsaved() const { return !unsaved_.empty(); }
  // How often a write waited for another process's lock and did not get it.
  long long lockWaits() const { return lockWaits_; }

 private:
  // A present key whose row holds neither a valid int nor a string has no value.
  using Known = std::map<std::string, std::optional<SettingValue>>;

  SqliteStore(sqlite3* db, std::string path, Timeouts timeouts);
  bool prepare();
  // open()'s last step: checks this connection may write and reads the file in.
  bool readForWriting(Opening& result);
  const std::optional<SettingValue>* lookup(const std::string& key) const;
  MaybeSetting valueOf(const std::string& key) const;
  MaybeSetting noteRead(const std::string& key);
  MaybeSetting seenByGame(const std::string& key) const;
  int readAll(Known& out);
  // Reads the file again when another process has committed since the last read; the keys held
  // back keep this session's values.
  int takeInOthers();
  void write(const std::string& key, const MaybeSetting& seen, const MaybeSetting& value);
  int writeRow(const std::string& key, const MaybeSetting& seen, const MaybeSetting& value,
               MaybeSetting& merged);
  void keep(const std::string& key, const MaybeSetting& value);
  void saveUnsaved();

  sqlite3* db_ = nullptr;
  std::string path_;
  Timeouts timeouts_;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* selectAll_ = nullptr;
  sqlite3_stmt* selectOne_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* dataVersion_ = nullptr;
  Known known_;  // the file as last read, with this session's held-back writes over it
  // Keys whose latest write has not reached the file, with what the file held when they were read.
  std::map<std::string, MaybeSetting> unsaved_;
  ReadKeys read_;
  long long version_ = -1;  // data_version at the last read
  std::chrono::steady_clock::time_point lastFrameCheck_{};
  std::chrono::steady_clock::time_point nextWaitingTry_{};
  long long lockWaits_ = 0;
  bool toldHeldBack_ = false;
};

}  // namespace nv
