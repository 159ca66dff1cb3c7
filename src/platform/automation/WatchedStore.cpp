/*
 * Wraps a settings store: reads and flushes go straight through, while a write notes the old
 * value, passes the write on, then tells the listener.
 */
#include "platform/automation/WatchedStore.h"

namespace nv {

// A null `inner` becomes a MemoryStore, so the other methods use inner_ without a check.
WatchedStore::WatchedStore(std::unique_ptr<SettingsStore> inner, Listener listener)
    : inner_(inner ? std::move(inner) : std::make_unique<MemoryStore>()), listener_(std::move(listener)) {}

void WatchedStore::report(const std::string& key, const std::optional<SettingValue>& before,
                          const std::optional<SettingValue>& after) {
  if (listener_) listener_(key, before, after);
}

MaybeSetting WatchedStore::getValue(const std::string& key) { return inner_->getValue(key); }
bool WatchedStore::hasKey(const std::string& key) { return inner_->hasKey(key); }
SettingEntries WatchedStore::entries() { return inner_->entries(); }

void WatchedStore::setValue(const std::string& key, const MaybeSetting& value) {
  auto before = inner_->storedValue(key);
  inner_->setValue(key, value);
  report(key, before, value);
}

void WatchedStore::flush() { inner_->flush(); }

void WatchedStore::change(const std::string& key, const MaybeSetting& seen, const MaybeSetting& value) {
  auto before = inner_->storedValue(key);
  inner_->change(key, seen, value);
  // Reads back what the inner store holds after the call, where setValue reports the value it was
  // given.
  report(key, before, inner_->storedValue(key));
}

}  // namespace nv
