#include "platform/storage/Config.h"

#include "platform/core/Log.h"

#include <cctype>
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

bool isHttpsUrl(const std::string& value) {
  const std::string scheme = "https://";
  return value.size() > scheme.size() && value.compare(0, scheme.size(), scheme) == 0 &&
         value.find_first_of(" \t\r\n") == std::string::npos;
}

// A link that is not https is kept, so the rest of the file still counts, but it is named in the
// log here and refused again, with a log line, whenever something tries to open it.
bool flatten(const nlohmann::json& node, const std::string& prefix, Settings& out, std::string& error,
             std::vector<std::string>& warnings) {
  for (auto it = node.begin(); it != node.end(); ++it) {
    std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
    const nlohmann::json& v = it.value();
    if (v.is_object()) {
      if (!flatten(v, key, out, error, warnings)) return false;
    } else if (v.is_string()) {
      std::string s = v.get<std::string>();
      if ((endsWithUrl(key) || s.find("://") != std::string::npos) && !isHttpsUrl(s))
        warnings.push_back("setting \"" + key + "\" is not an https URL (\"" + s + "\"): it will not be opened");
      out[key] = s;
    } else if (v.is_boolean()) {
      out[key] = v.get<bool>() ? 1.0 : 0.0;
    } else if (v.is_number()) {
      out[key] = v.get<double>();
    } else {
      error = "\"" + key + "\" must be a string, a number, a boolean or an object";
      return false;
    }
  }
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

bool Config::loadText(const std::string& text, std::string& error) {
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
  if (!flatten(doc, "", parsed, error, warnings)) return false;
  settings() = std::move(parsed);
  for (auto& w : warnings) Log::write(w);
  return true;
}

bool Config::loadFile(const std::string& path, std::string& error) {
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
  std::stringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    error = path + ": cannot be read";
    return false;
  }
  if (!loadText(text.str(), error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

void Config::set(const std::string& key, const std::string& value) { settings()[key] = value; }
void Config::set(const std::string& key, double value) { settings()[key] = value; }
void Config::clear() { settings().clear(); }

}  // namespace nv
