#include "platform/storage/Config.h"

#include "platform/core/Log.h"
#include "platform/core/TestReset.h"
#include "platform/math/Parse.h"
#include "platform/storage/HomeDir.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <variant>
#include <vector>

namespace nv {

namespace {

using Value = std::variant<std::string, double>;
using Settings = std::map<std::string, Value>;

Settings& settings() {
  static Settings s;
  return s;
}

bool endsWithUrl(const std::string& key) {
  if (key.size() < 3) return false;
  std::string tail = key.substr(key.size() - 3);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == "url";
}

// Deeper than any settings file needs; it also bounds the recursion below and the key length.
constexpr int kMaxDepth = 64;

// The deepest nesting of objects and arrays in `text`, counted before parsing so a hostile file
// cannot make anything recurse deeply. Stops counting past `limit`.
int nestingDepth(const std::string& text, int limit) {
  int depth = 0, deepest = 0;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quoted) {
      if (c == '\\') ++i;
      else if (c == '"') quoted = false;
    } else if (c == '"') {
      quoted = true;
    } else if (c == '{' || c == '[') {
      deepest = std::max(deepest, ++depth);
      if (deepest > limit) return deepest;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return deepest;
}

// A link that is not https is kept, so the rest of the file still counts, but it is named in the
// log here and refused by openUrl, by the same rule, whenever something tries to open it.
bool isLinkSetting(const std::string& key, const nlohmann::json& value) {
  return endsWithUrl(key) ||
         (value.is_string() && value.get_ref<const std::string&>().find("://") != std::string::npos);
}

// `key` holds the dotted key of `node`; each level appends its part and takes it off again.
bool flatten(const nlohmann::json& node, std::string& key, Settings& out, std::string& error,
             std::vector<std::string>& warnings) {
  const size_t base = key.size();
  for (auto it = node.begin(); it != node.end(); ++it) {
    key.resize(base);
    if (base > 0) key += '.';
    key += it.key();
    const nlohmann::json& v = it.value();
    if (isLinkSetting(key, v) && !(v.is_string() && isPlainHttpsLink(v.get_ref<const std::string&>()))) {
      std::string shown = v.is_string() ? printableText(v.get_ref<const std::string&>(), 80) : v.dump();
      warnings.push_back("setting " + printableText(quotedText(key)) + " is not an https URL (" + shown +
                         "): it will not be opened");
    }
    if (v.is_object()) {
      if (!flatten(v, key, out, error, warnings)) return false;
    } else if (v.is_string()) {
      out[key] = v.get<std::string>();
    } else if (v.is_boolean()) {
      out[key] = v.get<bool>() ? 1.0 : 0.0;
    } else if (v.is_number()) {
      out[key] = v.get<double>();
    } else {
      error = printableText(quotedText(key)) + " must be a string, a number, a boolean or an object";
      return false;
    }
  }
  key.resize(base);
  return true;
}

}  // namespace

std::string Config::getString(const std::string& key, const std::string& fallback) {
  auto it = settings().find(key);
  if (it == settings().end()) return fallback;
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return nlohmann::json(std::get<double>(it->second)).dump();
}

double Config::getNumber(const std::string& key, double fallback) {
  auto it = settings().find(key);
  if (it == settings().end()) return fallback;
  if (auto* d = std::get_if<double>(&it->second)) return *d;
  return fallback;
}

bool Config::has(const std::string& key) { return settings().count(key) != 0; }

bool Config::getSwitch(const std::string& key, bool fallback, std::string* error) {
  auto it = settings().find(key);
  if (it == settings().end()) return fallback;
  if (auto* d = std::get_if<double>(&it->second)) {
    if (*d == 1) return true;
    if (*d == 0) return false;
  } else if (auto* s = std::get_if<std::string>(&it->second)) {
    if (*s == "true") return true;
    if (*s == "false") return false;
  }
  if (error) *error = "must be true or false";
  return fallback;
}

namespace {

// Parses `text` into `out`, adding to what is there (a key already there takes the new value).
bool parseInto(const std::string& text, Settings& out, std::string& error) {
  // The JSON reader stops at a NUL as at the end: what follows it would be silently dropped.
  if (size_t nul = text.find('\0'); nul != std::string::npos) {
    error = "holds a NUL byte at byte " + std::to_string(nul) + "; nothing may follow the JSON object";
    return false;
  }
  if (nestingDepth(text, kMaxDepth) > kMaxDepth) {
    error = "is nested deeper than " + std::to_string(kMaxDepth) + " levels";
    return false;
  }
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    error = "not valid JSON";
    return false;
  }
  if (!doc.is_object()) {
    error = "must be a JSON object";
    return false;
  }
  Settings parsed;
  std::vector<std::string> warnings;
  std::string key;
  if (!flatten(doc, key, parsed, error, warnings)) return false;
  for (auto& [k, v] : parsed) out[k] = std::move(v);
  for (auto& w : warnings) Log::write(w);
  return true;
}

bool parseFileInto(const std::string& path, Settings& out, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = path + ": is a directory";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  // Read in pieces up to the limit: a device such as /dev/zero never ends.
  std::string text;
  char piece[16384];
  while (in.read(piece, sizeof piece) || in.gcount() > 0) {
    text.append(piece, static_cast<size_t>(in.gcount()));
    if (text.size() > Config::kMaxConfigBytes) {
      error = path + ": is larger than " + std::to_string(Config::kMaxConfigBytes) + " bytes";
      return false;
    }
  }
  if (in.bad()) {
    error = path + ": cannot be read";
    return false;
  }
  if (!parseInto(text, out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace

bool Config::loadText(const std::string& text, std::string& error) {
  Settings parsed;
  if (!parseInto(text, parsed, error)) return false;
  settings() = std::move(parsed);
  return true;
}

bool Config::loadFile(const std::string& path, std::string& error) { return loadFiles({path}, {}, error); }

bool Config::loadFiles(const std::vector<std::string>& optional, const std::vector<std::string>& required,
                       std::string& error) {
  Settings merged;
  std::error_code ec;
  // A file found by the lookup is the machine's or the player's, not asked for on this command
  // line: a broken one must not keep a child's game from starting, so it is named and skipped.
  for (const std::string& path : optional) {
    if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found) continue;
    Settings own;
    std::string fault;
    if (parseFileInto(path, own, fault)) {
      for (auto& [k, v] : own) merged[k] = std::move(v);
    } else {
      Log::write("config " + fault + "; its settings are not used");
    }
  }
  for (const std::string& path : required)
    if (!parseFileInto(path, merged, error)) return false;
  settings() = std::move(merged);
  return true;
}

std::vector<std::string> Config::searchedFiles() {
  const std::string tail = "/nomvia/config.json";
  std::vector<std::string> out;
  // XDG_CONFIG_DIRS lists the most important first, so it is read from its end: a later file wins.
  const char* dirs = std::getenv("XDG_CONFIG_DIRS");
  std::string list = dirs && *dirs ? dirs : "/etc/xdg";
  std::vector<std::string> system;
  for (size_t at = 0; at <= list.size();) {
    size_t end = std::min(list.find(':', at), list.size());
    std::string dir = list.substr(at, end - at);
    // Relative entries are not valid there and are ignored, as the base directory rules ask.
    if (isAbsolutePath(dir.c_str())) system.push_back(dir + tail);
    at = end + 1;
  }
  out.assign(system.rbegin(), system.rend());
  const char* home = std::getenv("XDG_CONFIG_HOME");
  if (isAbsolutePath(home)) out.push_back(home + tail);
  else if (std::string h = homeDir(); !h.empty()) out.push_back(h + "/.config" + tail);
  return out;
}

void Config::set(const std::string& key, const std::string& value) { settings()[key] = value; }
void Config::set(const std::string& key, double value) { settings()[key] = value; }
void Config::clear() { settings().clear(); }
const TestReset resetConfig(Config::clear);

}  // namespace nv
