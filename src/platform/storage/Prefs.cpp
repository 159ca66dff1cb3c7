#include "platform/storage/Prefs.h"

#include <utility>

namespace nv {

int MemoryStore::getInt(const std::string& key, int fallback) {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const int* value = std::get_if<int>(&it->second);
  return value ? *value : fallback;
}

void MemoryStore::setInt(const std::string& key, int value) { values_[key] = value; }

std::string MemoryStore::getString(const std::string& key, const std::string& fallback) {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const std::string* value = std::get_if<std::string>(&it->second);
  return value ? *value : fallback;
}

void MemoryStore::setString(const std::string& key, const std::string& value) { values_[key] = value; }

bool MemoryStore::hasKey(const std::string& key) { return values_.count(key) != 0; }

void MemoryStore::deleteKey(const std::string& key) { values_.erase(key); }

SettingEntries MemoryStore::entries() { return values_; }

namespace {
std::unique_ptr<SettingsStore>& installed() {
  static std::unique_ptr<SettingsStore> store = std::make_unique<MemoryStore>();
  return store;
}
}  // namespace

void Prefs::install(std::unique_ptr<SettingsStore> store) {
  installed() = store ? std::move(store) : std::make_unique<MemoryStore>();
}

SettingsStore& Prefs::store() { return *installed(); }

int Prefs::getInt(const std::string& key, int fallback) { return store().getInt(key, fallback); }
void Prefs::setInt(const std::string& key, int value) { store().setInt(key, value); }
std::string Prefs::getString(const std::string& key, const std::string& fallback) {
  return store().getString(key, fallback);
}
void Prefs::setString(const std::string& key, const std::string& value) { store().setString(key, value); }
bool Prefs::hasKey(const std::string& key) { return store().hasKey(key); }
void Prefs::deleteKey(const std::string& key) { store().deleteKey(key); }
SettingEntries Prefs::entries() { return store().entries(); }
void Prefs::flush() { store().flush(); }

namespace detail {
void storageFrameStep() { Prefs::flush(); }
}  // namespace detail

}  // namespace nv
