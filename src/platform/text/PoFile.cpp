#include "platform/text/PoFile.h"

#include <optional>

namespace nv {

namespace {

// The body of a quoted .po string (its C escapes resolved), or nothing when it is not one.
std::optional<std::string> quoted(std::string_view s, std::string& why) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  if (s.size() < 2 || s.front() != '"' || s.back() != '"') {
    why = "expected a string in double quotes";
    return std::nullopt;
  }
  std::string out;
  for (size_t i = 1; i + 1 < s.size(); ++i) {
    char c = s[i];
    if (c == '"') {
      why = "a double quote inside a string must be written \\\"";
      return std::nullopt;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    if (i + 2 >= s.size()) {
      why = "the string ends in a lone backslash";
      return std::nullopt;
    }
    switch (s[++i]) {
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case '"':
        out += '"';
        break;
      case '\\':
        out += '\\';
        break;
      default:
        why = std::string("unknown escape \\") + s[i];
        return std::nullopt;
    }
  }
  return out;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

PoFile PoFile::parse(std::string_view text, const std::string& name) {
  PoFile po;
  struct Entry {
    std::string id, str;
    bool hasId = false, hasStr = false, fuzzy = false, broken = false;
    int line = 0;
  } entry;
  std::string* filling = nullptr;  // where a continued string goes

  auto finish = [&] {
    if (entry.hasId && !entry.hasStr && !entry.broken)
      po.problems.push_back(name + ":" + std::to_string(entry.line) + ": msgid without msgstr");
    if (entry.hasId && entry.hasStr && !entry.broken) {
      if (entry.id.empty()) {
        size_t at = 0;
        while (at < entry.str.size()) {
          size_t end = entry.str.find('\n', at);
          if (end == std::string::npos) end = entry.str.size();
          std::string_view line(entry.str.data() + at, end - at);
          if (size_t colon = line.find(':'); colon != std::string_view::npos)
            po.header[std::string(trimmed(line.substr(0, colon)))] =
                std::string(trimmed(line.substr(colon + 1)));
          at = end + 1;
        }
      } else {
        po.ids.push_back(entry.id);
        if (!entry.str.empty() && !entry.fuzzy) po.entries[entry.id] = entry.str;
      }
    }
    entry = Entry{};
    filling = nullptr;
  };

  int lineNo = 0;
  size_t at = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;  // an editor's byte-order mark
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = trimmed(text.substr(at, end - at));
    at = end + 1;
    ++lineNo;
    auto problem = [&](const std::string& why) {
      po.problems.push_back(name + ":" + std::to_string(lineNo) + ": " + why);
      entry.broken = true;
      filling = nullptr;
    };
    if (line.empty()) {
      if (entry.hasStr || entry.broken) finish();
      continue;
    }
    if (line[0] == '#') {
      if (entry.hasStr || entry.broken) finish();
      if (line.substr(0, 2) == "#," && line.find("fuzzy") != std::string_view::npos) entry.fuzzy = true;
      continue;  // translator and reference comments, obsolete entries (#~)
    }
    if (line[0] == '"') {
      if (!filling) {
        if (!entry.broken) problem("a string that continues nothing");
        continue;
      }
      std::string why;
      if (auto s = quoted(line, why)) *filling += *s;
      else problem(why);
      continue;
    }
    size_t space = line.find_first_of(" \t");
    std::string_view keyword = line.substr(0, space);
    std::string_view rest =
        space == std::string_view::npos ? std::string_view{} : trimmed(line.substr(space));
    if (keyword == "msgid") {
      if (entry.hasId) finish();
      entry.hasId = true;
      entry.line = lineNo;
      filling = &entry.id;
    } else if (keyword == "msgstr") {
      if (!entry.hasId) {
        problem("msgstr without a msgid before it");
        continue;
      }
      if (entry.hasStr) {
        problem("a second msgstr for one msgid");
        continue;
      }
      entry.hasStr = true;
      filling = &entry.str;
    } else if (keyword == "msgctxt" || keyword == "msgid_plural" || keyword.substr(0, 7) == "msgstr[") {
      if (entry.hasStr) finish();
      problem(std::string(keyword) + " is not used by this game's texts");
      continue;
    } else {
      if (entry.hasStr) finish();
      problem("unknown line \"" + std::string(line.substr(0, 40)) + "\"");
      continue;
    }
    if (entry.broken) continue;
    std::string why;
    if (auto s = quoted(rest, why)) *filling = *s;
    else problem(why);
  }
  finish();
  return po;
}

}  // namespace nv
