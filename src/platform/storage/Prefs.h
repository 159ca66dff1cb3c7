#pragma once
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace nv {

// A stored setting holds a 32-bit signed int or a string.
using SettingValue = std::variant<int, std::string>;
// Every stored setting, in bytewise key order.
using SettingEntries = std::map<std::string, SettingValue>;
// A setting that may be absent.
using MaybeSetting = std::optional<SettingValue>;

// How a change joins a value that someone else stored since the writer read it: another process
// or browser tab on the same data, or the file the session waited for. A change made over the
// value it read is stored unchanged, whatever its rule.
enum class MergeRule {
  Replace,      // the later write wins (switches, marks)
  Add,          // a total: the writer's difference is applied to the stored value (coins)
  KeepHighest,  // never goes back: the higher of the two (high scores, stars, levels)
};

// What `key` holds after a writer that read `seen` writes `mine` over `stored` (empty: absent,
// also for a deletion), by the key's rule.
MaybeSetting mergeChange(const std::string& key, const MaybeSetting& seen, const MaybeSetting& mine,
                         const MaybeSetting& stored);

// A setting read as the getters give it: the fallback when it is absent or of the other type.
int intOr(const MaybeSetting& value, int fallback);
std::string textOr(const MaybeSetting& value, const std::string& fallback);

// A persistent key-value store of ints and strings. A key holds one type at a time: read as the
// other type it is absent (the fallback comes back), while hasKey() stays true. Writing a key with
// the other type replaces it.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // The game reading `key`: what it holds, empty when absent. A store may build the game's next
  // write on what it read.
  virtual MaybeSetting getValue(const std::string& key) = 0;
  // The game writing `key`; empty deletes it.
  virtual void setValue(const std::string& key, const MaybeSetting& value) = 0;
  // Present, also when what it holds cannot be read as either type.
  virtual bool hasKey(const std::string& key) { return getValue(key).has_value(); }
  virtual SettingEntries entries() = 0;
  // Once a frame: takes in what other processes stored and writes again what could not be
  // written before.
  virtual void flush() {}
  // Writes `value` (empty: deletes) over `seen`, what the writer last knew the key to hold; when
  // the store holds something else by now, mergeChange() decides. The setters are this with
  // `seen` the value the store itself last read. A backend that shares its data with other
  // processes makes the read and the write one step, so no commit falls between.
  virtual void change(const std::string& key, const MaybeSetting& seen, const MaybeSetting& value);

  // What `key` holds, or empty, as entries() has it: unlike the getters it is not the game
  // reading the key, which a store may build the game's next write on. A store that can look one
  // key up answers without copying them all.
  virtual MaybeSetting storedValue(const std::string& key);

  int getInt(const std::string& key, int fallback) { return intOr(getValue(key), fallback); }
  void setInt(const std::string& key, int value) { setValue(key, SettingValue(value)); }
  std::string getString(const std::string& key, const std::string& fallback) {
    return textOr(getValue(key), fallback);
  }
  void setString(const std::string& key, const std::string& value) { setValue(key, SettingValue(value)); }
  void deleteKey(const std::string& key) { setValue(key, std::nullopt); }
};

// What the game last read (or wrote) of each key, which a store builds the game's next write on: a
// value read at a scene's start and written at its end is joined with what others stored in
// between.
class ReadKeys {
 public:
  const MaybeSetting& note(const std::string& key, const MaybeSetting& value) { return read_[key] = value; }
  // `current` for a key the game has not read.
  MaybeSetting seen(const std::string& key, const MaybeSetting& current) const {
    auto it = read_.find(key);
    return it != read_.end() ? it->second : current;
  }

 private:
  std::map<std::string, MaybeSetting> read_;
};

// Settings that live only as long as the process: the store before one is installed, and the
// fallback when the settings file cannot be used.
class MemoryStore final : public SettingsStore {
 public:
  MemoryStore() = default;
  explicit MemoryStore(SettingEntries initial) : values_(std::move(initial)) {}

  MaybeSetting getValue(const std::string& key) override { return storedValue(key); }
  void setValue(const std::string& key, const MaybeSetting& value) override;
  SettingEntries entries() override;
  MaybeSetting storedValue(const std::string& key) override;

 private:
  SettingEntries values_;
};

// The stored settings as the game sees them. Until install() is called a MemoryStore serves, so
// tests and tools never need a file.
class Prefs {
 public:
  // Replaces the store; nullptr installs a fresh, empty MemoryStore.
  static void install(std::unique_ptr<SettingsStore> store);
  static SettingsStore& store();

  static int getInt(const std::string& key, int fallback);
  static void setInt(const std::string& key, int value);
  static std::string getString(const std::string& key, const std::string& fallback);
  static void setString(const std::string& key, const std::string& value);
  static bool hasKey(const std::string& key);
  static void deleteKey(const std::string& key);
  static SettingEntries entries();
  static void flush();

  // Rules for mergeChange(); a key without one is Replace. An Add total is joined within
  // [min, max], as the game plays it.
  static void setMergeRule(const std::string& key, MergeRule rule, int min = std::numeric_limits<int>::min(),
                           int max = std::numeric_limits<int>::max());
  static MergeRule mergeRule(const std::string& key);
};

namespace detail {
void storageFrameStep();  // writes again the settings a locked file held back
}

}  // namespace nv
