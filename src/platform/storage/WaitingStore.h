#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/storage/Prefs.h"

namespace nv {

// The store of a settings file that could not be used at launch (another process's lock, a full
// disk, a file that is read-only for now). The session plays on what could be read; every so
// often, on flush(), it tries to open the file again. Once it opens, the stored values are taken
// in and each key the session changed is written over what the session started from, by
// mergeChange(), so nothing goes back; from then on every call goes to the opened store. At close
// one last try is made; what still cannot be saved is lost with one log line.
class WaitingStore final : public SettingsStore {
 public:
  // The opened store, or nullptr when it still cannot be used; `waitMs` is how long a lock may
  // be waited for.
  using Attempt = std::function<std::unique_ptr<SettingsStore>(int waitMs)>;
  struct Timing {
    double retrySeconds = 1;  // between tries
    int waitMs = 4;           // a frame must not wait longer
    int closeMs = 1000;       // the last chance to save the session
  };

  WaitingStore(std::string what, SettingEntries readable, Attempt attempt, Timing timing);
  WaitingStore(std::string what, SettingEntries readable, Attempt attempt)
      : WaitingStore(std::move(what), std::move(readable), std::move(attempt), Timing{}) {}
  ~WaitingStore() override;
  WaitingStore(const WaitingStore&) = delete;
  WaitingStore& operator=(const WaitingStore&) = delete;

  MaybeSetting getValue(const std::string& key) override;
  void setValue(const std::string& key, const MaybeSetting& value) override;
  bool hasKey(const std::string& key) override;
  SettingEntries entries() override;
  void flush() override;
  void change(const std::string& key, const MaybeSetting& seen, const MaybeSetting& value) override;

  bool opened() const { return opened_ != nullptr; }

 private:
  SettingsStore& current();
  void remember(const std::string& key);
  void noteRead(const std::string& key);
  bool tryOpening(int waitMs);

  std::string what_;  // the file, for the log
  Attempt attempt_;
  Timing timing_;
  std::unique_ptr<SettingsStore> opened_;
  MemoryStore session_;
  std::map<std::string, MaybeSetting>
      startedFrom_;  // each changed key: its value before the session's first change
  // What the game last read (or wrote) of each key before the file opened.
  std::map<std::string, MaybeSetting> readInSession_;
  std::chrono::steady_clock::time_point nextTry_;
};

}  // namespace nv
