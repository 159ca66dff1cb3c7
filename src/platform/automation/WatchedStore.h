#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/storage/Prefs.h"

namespace nv {

// A store that reports every change before passing it on, so a bot run can check each write the
// game makes at the moment it makes it. `before` and `after` are empty for an absent key.
class WatchedStore final : public SettingsStore {
 public:
  using Listener = std::function<void(const std::string& key, const std::optional<SettingValue>& before,
                                      const std::optional<SettingValue>& after)>;
  WatchedStore(std::unique_ptr<SettingsStore> inner, Listener listener);

  MaybeSetting getValue(const std::string& key) override;
  void setValue(const std::string& key, const MaybeSetting& value) override;
  bool hasKey(const std::string& key) override;
  SettingEntries entries() override;
  void flush() override;
  void change(const std::string& key, const MaybeSetting& seen, const MaybeSetting& value) override;

 private:
  std::unique_ptr<SettingsStore> inner_;
  Listener listener_;

  void report(const std::string& key, const std::optional<SettingValue>& before,
              const std::optional<SettingValue>& after);
};

}  // namespace nv
