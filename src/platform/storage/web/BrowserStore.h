#pragma once
#include <map>
#include <set>
#include <string>

#include "platform/storage/Prefs.h"

namespace nv {

// The settings in the browser's localStorage. Every setting is an item of its own, "nomvia/KEY" =
// "i" + a number or "s" + a text, written the moment it changes, so a reload, a closed tab or a
// killed browser keeps it, and two open tabs that write different keys never overwrite each other.
// What another tab writes arrives through the page's storage event: the store then reads the items
// again before it answers. A write reads the items first and joins what another tab stored since
// this one read the key by the key's merge rule (coins add, progress keeps the higher), as two
// games on one settings file do. A write the browser refuses (storage full) is kept and tried
// again every frame. An item that cannot be read (not ours, or not valid text) is named once and
// left alone: a change of its key stays in the game and is joined to the item by the merge rule
// once the item reads again; nothing is written while the storage as a whole cannot be read.
class BrowserStore final : public SettingsStore {
 public:
  static constexpr const char* kItemPrefix = "nomvia/";

  // False when the page may not read localStorage (blocked); a full storage is available.
  static bool available();
  BrowserStore();

  MaybeSetting getValue(const std::string& key) override { return noteRead(key); }
  void setValue(const std::string& key, const MaybeSetting& value) override;
  SettingEntries entries() override;
  void flush() override;
  void change(const std::string& key, const MaybeSetting& seen, const MaybeSetting& value) override;

 private:
  SettingEntries values_;
  ReadKeys read_;
  std::set<std::string> unwritten_;   // keys whose last change the browser refused
  std::set<std::string> unreadable_;  // stored items that could not be read
  // Keys changed while their item could not be read: what the game saw before the change.
  std::map<std::string, MaybeSetting> held_;
  bool readable_ = true;  // the last read of the storage as a whole succeeded
  int seenRevision_ = -1;

  void followOtherTabs();
  MaybeSetting valueOf(const std::string& key) const;
  MaybeSetting noteRead(const std::string& key);
  MaybeSetting seenByGame(const std::string& key) const;
  void readAll();
  void write(const std::string& key);
};

}  // namespace nv
