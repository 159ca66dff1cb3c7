/*
 * Wraps a settings store so that a listener hears of writes. Reads and flush() go straight
 * through. Each writing method fetches the stored value, lets the inner store change it, then
 * calls report() with the old and new value, so the listener runs with the write already made in
 * the inner store.
 */
#include "platform/automation/WatchedStore.h"

namespace nv {

// A MemoryStore takes the place of a null inner store, so the other methods use inner_ without a
// check.
WatchedStore::WatchedStore(std::unique_ptr<SettingsStore> inner, Listener listener)
    : inner_(inner ? std::move(inner) : std::make_unique<MemoryStore>()), listener_(std::move(listener)) {}

void WatchedStore::report(const std::string& key, const std::optional<SettingValue>& before,
                          const std::optional<SettingValue>& after) {
  if (listener_) listener_(key, before, after);
}

int WatchedStore::getInt(const std::string& key, int fallback) { return inner_->getInt(key, fallback); }
std::string WatchedStore::getString(const std::string& key, const std::string& fallback) {
  return inner_->getString(key, fallback);
}
bool WatchedStore::hasKey(const std::string& key) { return inner_->hasKey(key); }
SettingEntries WatchedStore::entries() { return inner_->entries(); }

void WatchedStore::setInt(const std::string& key, int value) {
  auto before = inner_->storedValue(key);
  inner_->setInt(key, value);
  report(key, before, SettingValue(value));
}

void WatchedStore::setString(const std::string& key, const std::string& value) {
  auto before = inner_->storedValue(key);
  inner_->setString(key, value);
  report(key, before, SettingValue(value));
}

void WatchedStore::deleteKey(const std::string& key) {
  auto before = inner_->storedValue(key);
  inner_->deleteKey(key);
  report(key, before, std::nullopt);
}

void WatchedStore::flush() { inner_->flush(); }

void WatchedStore::change(const std::string& key, const MaybeSetting& seen, const MaybeSetting& value) {
  auto before = inner_->storedValue(key);
  inner_->change(key, seen, value);
  // Read back, as what is stored after the call need not be `value`.
  report(key, before, inner_->storedValue(key));
}

}  // namespace nv
