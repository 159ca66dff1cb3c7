#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace nv {

// Settings from the settings files and `--config`: store URLs, the ad application key, ad behaviour,
// the game's switches. Every read names its default, so the game runs the same with no file at all.
//
// The file is one JSON object. Nested objects flatten into dotted keys ({"ads":{"key":"k"}} is
// "ads.key"); values are strings, numbers or booleans (read as 1 and 0), nested at most 64 deep.
// Any value that is a URL (contains "://", or its key ends in "url", a number there too) and is not
// a plain https link by isPlainHttpsLink is kept but logged, and openUrl refuses it by the same rule.
class Config {
 public:
  // Far above any real file; a larger one (a device that never ends) is refused.
  static constexpr std::size_t kMaxConfigBytes = 1024 * 1024;

  // A string setting; a number setting reads as its shortest decimal text.
  static std::string getString(const std::string& key, const std::string& fallback = "");
  // A number setting; a string setting or a missing key gives `fallback`.
  static double getNumber(const std::string& key, double fallback = 0);
  static bool has(const std::string& key);
  // An on/off setting: a boolean (or the numbers 1 and 0) or the strings "true" and "false". A
  // missing key gives `fallback`; any other value gives `fallback` too, with `error` (when given)
  // saying what the setting takes.
  static bool getSwitch(const std::string& key, bool fallback, std::string* error = nullptr);

  // Replace the settings with those of `text` / the file at `path`. On failure the settings are
  // left as they were and `error` says what is wrong (for a file, naming the file).
  static bool loadText(const std::string& text, std::string& error);
  static bool loadFile(const std::string& path, std::string& error);
  // Replace the settings with those of every file in turn, a later file's value winning key by key:
  // first `optional` (a missing one is skipped; a broken one is named in one log line and skipped),
  // then `required`. A broken `required` file is a failure: nothing changes and `error` names it.
  static bool loadFiles(const std::vector<std::string>& optional, const std::vector<std::string>& required,
                        std::string& error);
  // The settings files read before --config, in reading order (so the last wins): each
  // $XDG_CONFIG_DIRS/nomvia/config.json (default /etc/xdg) from the list's last entry to its first,
  // then $XDG_CONFIG_HOME/nomvia/config.json (default ~/.config). Relative entries are ignored.
  static std::vector<std::string> searchedFiles();

  static void set(const std::string& key, const std::string& value);
  static void set(const std::string& key, double value);
  static void clear();
};

}  // namespace nv
