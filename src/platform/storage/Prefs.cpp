/*
 * Joins changes made by several writers by a rule per key, and passes the game's static calls on
 * to the one installed store. mergeChange() compares what the writer saw, what it writes and what
 * is stored now; SettingsStore::change() feeds it from the store and writes the outcome back.
 * Rules are looked up at each merge, so a rule has to be set before the changes it should govern.
 */
#include "platform/storage/Prefs.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/core/TestReset.h"

namespace nv {

namespace {
struct KeyRule {
  MergeRule rule = MergeRule::Replace;
  int min = std::numeric_limits<int>::min(), max = std::numeric_limits<int>::max();
};
// Built on first use, so rules can be set even while other files' statics are being constructed.
std::map<std::string, KeyRule>& mergeRules() {
  static std::map<std::string, KeyRule> rules;
  return rules;
}
const KeyRule& ruleOf(const std::string& key) {
  // Static because a reference to it is returned; looking a key up adds no entry for it.
  static const KeyRule none;
  auto it = mergeRules().find(key);
  return it == mergeRules().end() ? none : it->second;
}

const int* intOf(const MaybeSetting& value) { return value ? std::get_if<int>(&*value) : nullptr; }
}  // namespace

MaybeSetting mergeChange(const std::string& key, const MaybeSetting& seen, const MaybeSetting& mine,
                         const MaybeSetting& stored) {
  // Nobody else changed the key since it was read, so even a lower total or a deletion goes
  // through.
  if (stored == seen) return mine;
  const KeyRule& keyRule = ruleOf(key);
  MergeRule rule = keyRule.rule;
  if (rule == MergeRule::Replace) return mine;
  const int* storedInt = intOf(stored);
  const int* mineInt = intOf(mine);
  // Progress is never deleted or turned into text by a writer that saw something else.
  if ((stored && !storedInt) || (mine && !mineInt)) return mine;
  // Under Add and KeepHighest a deletion gives way to a number stored meanwhile, and a number is
  // taken whole when the key is gone.
  if (!mineInt) return stored;
  if (!storedInt) return mine;
  if (rule == MergeRule::KeepHighest) return std::max(*storedInt, *mineInt);
  // A total edited out of its range is played within it: the writer's gain is counted from the
  // value it played with, and joins the other writer's total as that one plays it.
  auto inRange = [&](long long v) { return std::clamp<long long>(v, keyRule.min, keyRule.max); };
  const int* seenInt = intOf(seen);
  // With range 0 to 100, seen 120, mine 90 and stored 50, the writer played from 100 and lost 10,
  // so 50 becomes 40. A seen value that is absent or text counts as 0. The sum is in long long
  // because adding ints could overflow.
  long long sum = inRange(*storedInt) + *mineInt - inRange(seenInt ? *seenInt : 0);
  return static_cast<int>(inRange(sum));
}

void SettingsStore::change(const std::string& key, const MaybeSetting& seen, const MaybeSetting& value) {
  // Uses storedValue(), not getValue(), so that this lookup does not count as the game reading the
  // key.
  setValue(key, mergeChange(key, seen, value, storedValue(key)));
}

MaybeSetting SettingsStore::storedValue(const std::string& key) {
  SettingEntries all = entries();
  auto it = all.find(key);
  return it == all.end() ? MaybeSetting() : MaybeSetting(it->second);
}

int intOr(const MaybeSetting& value, int fallback) {
  const int* number = intOf(value);
  return number ? *number : fallback;
}

std::string textOr(const MaybeSetting& value, const std::string& fallback) {
  const std::string* text = value ? std::get_if<std::string>(&*value) : nullptr;
  return text ? *text : fallback;
}

void MemoryStore::setValue(const std::string& key, const MaybeSetting& value) {
  if (value) values_[key] = *value;
  else values_.erase(key);
}

SettingEntries MemoryStore::entries() { return values_; }

MaybeSetting MemoryStore::storedValue(const std::string& key) {
  auto it = values_.find(key);
  return it == values_.end() ? MaybeSetting() : MaybeSetting(it->second);
}

namespace {
std::unique_ptr<SettingsStore>& installed() {
  static std::unique_ptr<SettingsStore> store = std::make_unique<MemoryStore>();
  return store;
}
}  // namespace

void Prefs::install(std::unique_ptr<SettingsStore> store) {
  // Never leaves the pointer null, which store() dereferences unchecked. The previous store is
  // destroyed here, so its last attempt to save runs now and references to it end.
  installed() = store ? std::move(store) : std::make_unique<MemoryStore>();
}

// A fresh launch stores in memory until a store is installed.
const TestReset resetPrefs([] { Prefs::install(nullptr); });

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

void Prefs::setMergeRule(const std::string& key, MergeRule rule, int min, int max) {
  // Swapped bounds are put in order, since std::clamp is undefined when the lower one exceeds the
  // upper.
  mergeRules()[key] = {rule, std::min(min, max), std::max(min, max)};
}
MergeRule Prefs::mergeRule(const std::string& key) { return ruleOf(key).rule; }

namespace detail {
void storageFrameStep() { Prefs::flush(); }
}  // namespace detail

}  // namespace nv
