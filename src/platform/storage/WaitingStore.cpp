/*
 * Keeps the session in memory while the settings file cannot be used, then replays its changes
 * into the store once an attempt succeeds. Until then each first change records the key's earlier
 * value, which the replay hands to change() as the value seen. Afterwards calls are forwarded, but
 * keys read before the switch still carry their old base into the next write.
 */
#include "platform/storage/WaitingStore.h"

#include <utility>

#include "platform/core/Log.h"

namespace nv {

WaitingStore::WaitingStore(std::string what, SettingEntries readable, Attempt attempt, Timing timing)
    : what_(std::move(what)),
      attempt_(std::move(attempt)),
      timing_(timing),
      session_(std::move(readable)),
      nextTry_(std::chrono::steady_clock::now()) {}

WaitingStore::~WaitingStore() {
  // With no changed keys there is nothing to save, so closing does not wait for a lock.
  if (opened_ || startedFrom_.empty()) return;
  if (tryOpening(timing_.closeMs)) return;
  Log::write(std::to_string(startedFrom_.size()) + " setting(s) of this session could not be saved to " +
             what_ + "; they are lost with it");
}

SettingsStore& WaitingStore::current() { return opened_ ? *opened_ : static_cast<SettingsStore&>(session_); }

void WaitingStore::remember(const std::string& key) {
  // Must run before the session value changes; later changes to the key keep the first record.
  if (!opened_ && !startedFrom_.count(key)) startedFrom_.emplace(key, session_.storedValue(key));
}

bool WaitingStore::tryOpening(int waitMs) {
  std::unique_ptr<SettingsStore> store = attempt_ ? attempt_(waitMs) : nullptr;
  if (!store) return false;
  // The replay needs both startedFrom_ and session_, so they are cleared only after it.
  for (auto& [key, before] : startedFrom_) store->change(key, before, session_.storedValue(key));
  Log::write(what_ + " can be used now: its stored progress is read and this session's " +
             std::to_string(startedFrom_.size()) + " change(s) are saved over it");
  startedFrom_.clear();
  session_ = MemoryStore();
  opened_ = std::move(store);
  return true;
}

void WaitingStore::flush() {
  if (opened_) {
    opened_->flush();
    return;
  }
  auto now = std::chrono::steady_clock::now();
  if (now < nextTry_) return;
  // Set before the attempt, so a failed one also waits its turn.
  nextTry_ = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                       std::chrono::duration<double>(timing_.retrySeconds));
  tryOpening(timing_.waitMs);
}

void WaitingStore::noteRead(const std::string& key) {
  // Once open, the opened store keeps track of what is read itself.
  if (opened_) readInSession_.erase(key);
  else readInSession_[key] = session_.storedValue(key);
}

void WaitingStore::setValue(const std::string& key, const MaybeSetting& value) {
  remember(key);
  auto read = readInSession_.find(key);
  // Say an Add key was 10, the session made it 15 and the file held 30: the replay stores 35. The
  // game still knows 15, so writing 18 must add 3, giving 38 within range.
  if (opened_ && read != readInSession_.end()) {
    // Read before the file opened: the write is built on that, not on what the file held.
    opened_->change(key, read->second, value);
    readInSession_.erase(read);
    return;
  }
  if (!opened_) readInSession_[key] = value;
  current().setValue(key, value);
}

MaybeSetting WaitingStore::getValue(const std::string& key) {
  noteRead(key);
  return current().getValue(key);
}
bool WaitingStore::hasKey(const std::string& key) {
  noteRead(key);
  return current().hasKey(key);
}
SettingEntries WaitingStore::entries() { return current().entries(); }

void WaitingStore::change(const std::string& key, const MaybeSetting& seen, const MaybeSetting& value) {
  remember(key);
  // The caller names its own base, so an older read must not serve the next setValue().
  readInSession_.erase(key);
  current().change(key, seen, value);
}

}  // namespace nv
