#include "platform/storage/web/BrowserStore.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/storage/DataDir.h"

// In BrowserStore.js.
extern "C" {
int nomvia_storage_available();
int nomvia_storage_revision();
char* nomvia_storage_read_all();
int nomvia_storage_write(const char* key, const char* value);
void nomvia_storage_remove(const char* key);
}

namespace nv {

namespace {

// Leaves out untouched when it returns false. "s" alone is a valid empty text, while "i" alone is
// refused.
bool decode(const std::string& item, SettingValue& out) {
  if (item.empty()) return false;
  std::string body = item.substr(1);
  if (item[0] == 's') {
    out = body;
    return true;
  }
  if (item[0] != 'i' || body.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long long number = std::strtoll(body.c_str(), &end, 10);
  // The range test must come before the cast: "i2147483648" parses without an error but is one
  // above INT_MAX. The test of end refuses trailing characters, as in "i12x".
  if (errno != 0 || *end != '\0' || number < INT_MIN || number > INT_MAX) return false;
  out = static_cast<int>(number);
  return true;
}

std::string encode(const SettingValue& value) {
  if (const int* number = std::get_if<int>(&value)) return "i" + std::to_string(*number);
  return "s" + std::get<std::string>(value);
}

}  // namespace

bool BrowserStore::available() { return nomvia_storage_available() == 1; }

BrowserStore::BrowserStore() { followOtherTabs(); }

void BrowserStore::followOtherTabs() {
  int revision = nomvia_storage_revision();
  if (revision == seenRevision_) return;
  seenRevision_ = revision;
  readAll();
}

void BrowserStore::readAll() {
  std::unique_ptr<char, decltype(&std::free)> text(nomvia_storage_read_all(), &std::free);
  nlohmann::json read = text ? nlohmann::json::parse(text.get(), nullptr, false) : nlohmann::json();
  if (!read.is_object() || !read["items"].is_object() || !read["bad"].is_array()) {
    // What was read before stays; nothing is written until the storage reads again.
    if (readable_)
      Log::write("the browser's storage cannot be read just now; the game keeps its changes until it can");
    readable_ = false;
    return;
  }
  readable_ = true;
  SettingEntries values;
  std::set<std::string> unreadable;
  auto leftAlone = [&](const std::string& key) {
    unreadable.insert(key);
    Log::once("bad item " + key, "the stored setting \"" + key + "\" cannot be read; it is left alone");
  };
  for (auto& key : read["bad"])
    if (key.is_string()) leftAlone(key.get<std::string>());
  for (auto& [key, item] : read["items"].items()) {
    SettingValue value;
    if (item.is_string() && decode(item.get<std::string>(), value)) values[key] = value;
    else leftAlone(key);
  }
  unreadable_ = std::move(unreadable);

  SettingEntries mine = std::move(values_);
  values_ = std::move(values);
  auto keepMine = [&](const std::string& key) {
    auto it = mine.find(key);
    if (it != mine.end()) values_[key] = it->second;
    else values_.erase(key);
  };
  // A change the browser refused is still ours to keep, whatever the other tabs did.
  for (const std::string& key : unwritten_) keepMine(key);
  for (auto it = held_.begin(); it != held_.end();) {
    const std::string& key = it->first;
    if (unreadable_.count(key)) {
      keepMine(key);
      ++it;
      continue;
    }
    // Readable again: this session's change joins what is stored now, and is written next.
    auto own = mine.find(key);
    MaybeSetting merged = mergeChange(
        key, it->second, own == mine.end() ? MaybeSetting() : MaybeSetting(own->second), valueOf(key));
    if (merged) values_[key] = *merged;
    else values_.erase(key);
    unwritten_.insert(key);
    it = held_.erase(it);
  }
}

// Takes the value from values_, so the map must be changed before the call; a key missing there is
// removed from the browser. Removal reports no result and counts as written.
void BrowserStore::write(const std::string& key) {
  auto it = values_.find(key);
  bool written = true;
  if (it == values_.end()) nomvia_storage_remove(key.c_str());
  else written = nomvia_storage_write(key.c_str(), encode(it->second).c_str()) == 1;
  if (written) {
    unwritten_.erase(key);
    return;
  }
  // Only the first refusal inserts the key, so retries add no log lines until a write has
  // succeeded and a later one is refused.
  if (unwritten_.insert(key).second)
    Log::write("the browser refused to store \"" + key +
               "\" (its storage may be full); trying again every frame");
}

MaybeSetting BrowserStore::valueOf(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? MaybeSetting() : MaybeSetting(it->second);
}

MaybeSetting BrowserStore::noteRead(const std::string& key) {
  followOtherTabs();
  return read_.note(key, valueOf(key));
}

MaybeSetting BrowserStore::seenByGame(const std::string& key) const { return read_.seen(key, valueOf(key)); }

void BrowserStore::setValue(const std::string& key, const MaybeSetting& value) {
  followOtherTabs();
  change(key, seenByGame(key), value);
}

void BrowserStore::change(const std::string& key, const MaybeSetting& seen, const MaybeSetting& value) {
  MaybeSetting merged = value;
  // A key still waiting for room already holds this tab's value; it is simply written again. So
  // does a key held back because its stored item cannot be read.
  if (!unwritten_.count(key) && !held_.count(key)) {
    // Straight from the storage: another tab's event may not have arrived yet.
    readAll();
    if (readable_ && !unreadable_.count(key)) {
      merged = mergeChange(key, seen, value, valueOf(key));
    } else {
      // Never written over what could not be read: kept in the game until it reads again.
      held_.emplace(key, seen);
      Log::once("held " + key,
                "\"" + key + "\" is kept in the game only: what the browser stores for it cannot be read");
    }
  }
  if (merged) values_[key] = *merged;
  else values_.erase(key);
  // The game goes on from what it wrote, whatever the merge made of it.
  read_.note(key, value);
  if (!held_.count(key)) write(key);
}

SettingEntries BrowserStore::entries() {
  followOtherTabs();
  return values_;
}

void BrowserStore::flush() {
  if (!readable_) readAll();
  std::set<std::string> retry = unwritten_;
  for (const std::string& key : retry) write(key);
}

// The browser keeps no files between visits: the "data directory" is a folder of the page's
// in-memory file system, and the settings live in localStorage.
std::string defaultDataDir() { return "/nomvia"; }

std::unique_ptr<SettingsStore> openStore(const std::string&, int) {
  if (BrowserStore::available()) return std::make_unique<BrowserStore>();
  Log::write("this browser lets the page store nothing; progress is kept in memory for this session");
  return std::make_unique<MemoryStore>();
}

}  // namespace nv
