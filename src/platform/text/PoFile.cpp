/*
 * Turns the text of a .po catalogue into lookup tables. parse() cuts the text into trimmed,
 * numbered lines and feeds them to a Reader, which gathers one msgid with its msgstr and files the
 * pair once a later line or the end of the text closes it. Continued strings are appended through
 * a pointer into the entry being gathered. A line that cannot be read is reported and spoils only
 * its own entry.
 */
#include "platform/text/PoFile.h"

#include <optional>

namespace nv {

namespace {

// The body of a quoted .po string (its C escapes resolved), or nothing when it is not one.
std::optional<std::string> quoted(std::string_view s, std::string& why) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  // A lone quote is both the first and the last character, so the length check is what refuses it.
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
    // The last character is the closing quote, so a backslash just before it has nothing to
    // escape: in "ab\" the backslash is at 3 of 5 characters, and 3 + 2 >= 5.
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

// Returns a view into the caller's text, valid only as long as that text. Dropping the carriage
// return makes files with Windows line ends read like others.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// "Key: value" lines of the header entry (the one with an empty msgid).
void readHeader(const std::string& text, std::map<std::string, std::string>& header) {
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + at, end - at);
    // Split at the first colon only, so "A: 10:30" gives the value "10:30". Lines without a colon
    // are passed over.
    if (size_t colon = line.find(':'); colon != std::string_view::npos)
      header[std::string(trimmed(line.substr(0, colon)))] = std::string(trimmed(line.substr(colon + 1)));
    at = end + 1;
  }
}

// Reads a catalogue line by line, one entry at a time.
class Reader {
 public:
  Reader(PoFile& po, const std::string& name) : po_(po), name_(name) {}

  void line(std::string_view line, int lineNo) {
    lineNo_ = lineNo;
    if (line.empty()) {
      // A blank line or comment between msgid and msgstr does not close the entry, as hasStr is
      // still false there.
      if (entry_.hasStr || entry_.broken) finish();
    } else if (line[0] == '#') {
      if (entry_.hasStr || entry_.broken) finish();
      // Set after the finish above, so the flag falls on the entry that follows the comment.
      if (line.substr(0, 2) == "#," && line.find("fuzzy") != std::string_view::npos) entry_.fuzzy = true;
      // translator and reference comments, obsolete entries (#~)
    } else if (line[0] == '"') {
      continuation(line);
    } else {
      keywordLine(line);
    }
  }

  // With nothing gathered this only clears, so a blank line may follow another.
  void finish() {
    if (entry_.hasId && !entry_.hasStr && !entry_.broken)
      po_.problems.push_back(name_ + ":" + std::to_string(entry_.line) + ": msgid without msgstr");
    if (entry_.hasId && entry_.hasStr && !entry_.broken) {
      if (entry_.id.empty()) {
        readHeader(entry_.str, po_.header);
      } else {
        // A msgid that occurs twice is listed twice here, while the maps keep its later text.
        po_.ids.push_back(entry_.id);
        if (entry_.fuzzy) po_.fuzzy[entry_.id] = entry_.str;
        else if (!entry_.str.empty()) po_.entries[entry_.id] = entry_.str;
      }
    }
    entry_ = Entry{};
    filling_ = nullptr;
  }

 private:
  struct Entry {
    std::string id, str;
    bool hasId = false, hasStr = false, fuzzy = false, broken = false;
    int line = 0;
  };

  // Marking the entry broken, rather than clearing it, lets its remaining continuation lines pass
  // without a report each.
  void problem(const std::string& why) {
    po_.problems.push_back(name_ + ":" + std::to_string(lineNo_) + ": " + why);
    entry_.broken = true;
    filling_ = nullptr;
  }

  // A string on its own line continues the msgid or msgstr above it.
  void continuation(std::string_view line) {
    if (!filling_) {
      if (!entry_.broken) problem("a string that continues nothing");
      return;
    }
    std::string why;
    // Joined with nothing between: "Hel" and "lo" give "Hello".
    if (auto s = quoted(line, why)) *filling_ += *s;
    else problem(why);
  }

  void keywordLine(std::string_view line) {
    // Without a space the keyword is the whole line and the rest is empty, which quoted() then
    // reports.
    size_t space = line.find_first_of(" \t");
    std::string_view keyword = line.substr(0, space);
    std::string_view rest =
        space == std::string_view::npos ? std::string_view{} : trimmed(line.substr(space));
    if (keyword == "msgid") {
      if (entry_.hasId) finish();
      entry_.hasId = true;
      entry_.line = lineNo_;
      filling_ = &entry_.id;
    } else if (keyword == "msgstr") {
      if (!entry_.hasId) return problem("msgstr without a msgid before it");
      if (entry_.hasStr) return problem("a second msgstr for one msgid");
      entry_.hasStr = true;
      filling_ = &entry_.str;
    } else if (keyword == "msgctxt" || keyword == "msgid_plural" || keyword.substr(0, 7) == "msgstr[") {
      // Files the complete entry above first, so that the problem breaks a new one instead.
      if (entry_.hasStr) finish();
      return problem(std::string(keyword) + " is not used by this game's texts");
    } else {
      if (entry_.hasStr) finish();
      return problem("unknown line \"" + std::string(line.substr(0, 40)) + "\"");
    }
    // The entry was broken by an earlier line, such as msgctxt, so its strings no longer matter.
    if (entry_.broken) return;
    std::string why;
    if (auto s = quoted(rest, why)) *filling_ = *s;
    else problem(why);
  }

  PoFile& po_;
  // A reference, so the name given to parse() must outlive the reader.
  const std::string& name_;
  Entry entry_;
  std::string* filling_ = nullptr;  // where a continued string goes
  int lineNo_ = 0;
};

}  // namespace

PoFile PoFile::parse(std::string_view text, const std::string& name) {
  PoFile po;
  Reader reader(po, name);
  int lineNo = 0;
  size_t at = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;  // an editor's byte-order mark
  // A text that ends in a line break gets one more, empty line at at == size, which does no harm.
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    reader.line(trimmed(text.substr(at, end - at)), ++lineNo);
    at = end + 1;
  }
  // The last entry may have no blank line after it.
  reader.finish();
  return po;
}

}  // namespace nv
