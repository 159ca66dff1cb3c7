#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>

namespace nv {

// A stored setting holds a 32-bit signed int or a string.
using SettingValue = std::variant<int, std::string>;
// Every stored setting, in bytewise key order.
using SettingEntries = std::map<std::string, SettingValue>;

// A persistent key-value store of ints and strings. A key holds one type at a time: read as the
// other type it is absent (the fallback comes back), while hasKey() stays true. Writing a key with
// the other type replaces it.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual int getInt(const std::string& key, int fallback) = 0;
  virtual void setInt(const std::string& key, int value) = 0;
  virtual std::string getString(const std::string& key, const std::string& fallback) = 0;
  virtual void setString(const std::string& key, const std::string& value) = 0;
  virtual bool hasKey(const std::string& key) = 0;
  virtual void deleteKey(const std::string& key) = 0;
  virtual SettingEntries entries() = 0;
  // Writes again what could not be written before; called once a frame.
  virtual void flush() {}
};

// Settings that live only as long as the process: the store before one is installed, and the
// fallback when the settings file cannot be used.
class MemoryStore final : public SettingsStore {
 public:
  MemoryStore() = default;
  explicit MemoryStore(SettingEntries initial) : values_(std::move(initial)) {}

  int getInt(const std::string& key, int fallback) override;
  void setInt(const std::string& key, int value) override;
  std::string getString(const std::string& key, const std::string& fallback) override;
  void setString(const std::string& key, const std::string& value) override;
  bool hasKey(const std::string& key) override;
  void deleteKey(const std::string& key) override;
  SettingEntries entries() override;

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
};

}  // namespace nv
