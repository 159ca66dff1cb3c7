#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace nv {

// A gettext .po catalogue as translators write it: entries of `msgid` (the English text) and
// `msgstr` (its translation), strings continued on following lines, `#` comments, the `fuzzy`
// flag. Read by our own small reader, so no gettext library is needed, in the browser either.
struct PoFile {
  // Translated entries only: an empty or fuzzy msgstr is left out, so the English shows.
  std::map<std::string, std::string> entries;
  // The fuzzy entries, which are not used: a guess to check, or a new text still to translate.
  std::map<std::string, std::string> fuzzy;
  // Every msgid of the file, translated or not, in file order (the header's empty one left out).
  std::vector<std::string> ids;
  // The header's "Name: value" lines (Language, X-Voice, ...).
  std::map<std::string, std::string> header;
  // "FILE:LINE: what is wrong" for each line that could not be read; its entry is skipped.
  std::vector<std::string> problems;

  static PoFile parse(std::string_view text, const std::string& name);
};

}  // namespace nv
