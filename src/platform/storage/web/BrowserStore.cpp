/*
 * Answers settings reads from a map in memory and passes changes on to the browser through C
 * functions written in JavaScript. Reads first compare a revision number and load the items again
 * only when it has moved. A set or delete settles what the game last saw, merges its change unless
 * the key is already waiting, updates the map and then writes that key. Refused keys wait in a set
 * that flush() goes through.
 */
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
  // With exceptions turned off, text that is not JSON gives a discarded value, which is not an
  // object, so nothing is taken from it.
  nlohmann::json items = nlohmann::json::parse(text.get(), nullptr, false);
  SettingEntries read;
  if (items.is_object()) {
    for (auto& [key, item] : items.items()) {
      SettingValue value;
      if (item.is_string() && decode(item.get<std::string>(), value)) read[key] = value;
      else
        Log::once("bad item " + key,
                  "the stored setting \"" + key + "\" is not one of ours; it is left alone");
    }
  }
  // A change the browser refused is still ours to keep, whatever the other tabs did.
  for (const std::string& key : unwritten_) {
    auto mine = values_.find(key);
    if (mine != values_.end()) read[key] = mine->second;
    else read.erase(key);
  }
  values_ = std::move(read);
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

int BrowserStore::getInt(const std::string& key, int fallback) { return intOr(noteRead(key), fallback); }

std::string BrowserStore::getString(const std::string& key, const std::string& fallback) {
  return textOr(noteRead(key), fallback);
}

bool BrowserStore::hasKey(const std::string& key) { return noteRead(key).has_value(); }

// What the game saw is settled here, before change() loads the items again and may put another
// tab's value into values_.
void BrowserStore::setInt(const std::string& key, int value) {
  followOtherTabs();
  change(key, seenByGame(key), SettingValue(value));
}

void BrowserStore::setString(const std::string& key, const std::string& value) {
  followOtherTabs();
  change(key, seenByGame(key), SettingValue(value));
}

void BrowserStore::deleteKey(const std::string& key) {
  followOtherTabs();
  change(key, seenByGame(key), std::nullopt);
}

void BrowserStore::change(const std::string& key, const MaybeSetting& seen, const MaybeSetting& value) {
  MaybeSetting merged = value;
  // A key still waiting for room already holds this tab's value; it is simply written again.
  if (!unwritten_.count(key)) {
    // Straight from the storage: another tab's event may not have arrived yet.
    readAll();
    // Say the game read 10, another tab stored 15 and this one sets 12: mergeChange() gets seen
    // 10, value 12 and, through valueOf(), the stored 15.
    merged = mergeChange(key, seen, value, valueOf(key));
  }
  if (merged) values_[key] = *merged;
  else values_.erase(key);
  // The game goes on from what it wrote, whatever the merge made of it.
  read_.note(key, value);
  write(key);
}

SettingEntries BrowserStore::entries() {
  followOtherTabs();
  return values_;
}

void BrowserStore::flush() {
  // A copy, since write() erases a key from unwritten_ when it succeeds, which would break a loop
  // over the set itself.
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
