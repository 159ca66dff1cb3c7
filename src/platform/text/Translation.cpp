#include "platform/text/Translation.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <unordered_map>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/TestReset.h"
#include "platform/text/PoFile.h"

namespace nv {

namespace {

// There is one more piece than there are kinds: place k stands between pieces[k] and pieces[k +
// 1]. "+%d sec" gives the pieces "+" and " sec" and the kinds "d". Pieces may be empty, as when a
// text begins or ends with a place.
struct Pattern {
  std::vector<std::string> pieces;  // the English text around its places
  std::string kinds;                // 'd' or 's' for each place, in order
  std::string translation;
};

// Read on first use: at launch only the headers are, for the languages' names, since most
// players only ever see one language.
struct Catalogue {
  std::string code;
  std::string po;
  bool read = false;
  std::unordered_map<std::string, std::string> entries;
  std::vector<Pattern> patterns;
};

struct State {
  // English sits at index 0 from the start and has no catalogue; install() and currentLanguage()
  // both count on that.
  std::vector<Translation::Language> languages{{Translation::kEnglish, "English", ""}};
  std::map<std::string, Catalogue> catalogues;
  std::string current = Translation::kEnglish;
  size_t currentIndex = 0;
  bool systemGiven = false;
  std::vector<std::string> system;
  // What the current language made of each text lately: texts are looked up every time they are
  // drawn. Emptied when the language or its catalogue changes.
  std::unordered_map<std::string, std::string> shown;
};

// Texts put together with numbers that keep changing (a clock) would grow the kept ones for ever.
constexpr size_t kKeptShown = 2048;

// Built on the first call, so static objects in other files can use it whatever order they are
// constructed in.
State& state() {
  static State s;
  return s;
}

// `i` must be inside the text. A "%" followed by anything else, or at the very end as in "100%",
// is ordinary text.
bool isPlace(std::string_view text, size_t i) {
  return text[i] == '%' && i + 1 < text.size() && (text[i + 1] == 'd' || text[i + 1] == 's');
}

// Starts with one empty piece and opens another at each place, which keeps the count at places
// plus one even for "%s" alone (two empty pieces).
std::vector<std::string> splitPlaces(const std::string& text) {
  std::vector<std::string> pieces(1);
  for (size_t i = 0; i < text.size(); ++i) {
    if (isPlace(text, i)) {
      pieces.emplace_back();
      ++i;
    } else {
      pieces.back() += text[i];
    }
  }
  return pieces;
}

// What stands in `text` from `at` on where the pattern has its places k, k+1, ...; false when it
// does not match. A "%s" takes the shortest text that lets the rest match.
bool matchFrom(const Pattern& p, size_t k, const std::string& text, size_t at,
               std::vector<std::string>& found) {
  // All places are filled; the match counts only if the text is used up too, so "+5 sec left" does
  // not pass for "+%d sec".
  if (k == p.kinds.size()) return at == text.size();
  const std::string& after = p.pieces[k + 1];
  // A number takes an optional minus and then every digit that follows, with no second try at a
  // shorter one. For "+15 sec" and "+%d sec", `at` is 1, the digits end at 3, " sec" fits there,
  // and the next call starts at 7, the end of the text.
  if (p.kinds[k] == 'd') {
    size_t end = at;
    if (end < text.size() && text[end] == '-') ++end;
    size_t digits = end;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    if (end == digits || text.compare(end, after.size(), after) != 0) return false;
    found.push_back(text.substr(at, end - at));
    if (matchFrom(p, k + 1, text, end + after.size(), found)) return true;
    // Takes back this place's part, so that a caller trying a longer "%s" finds the list as it
    // left it.
    found.pop_back();
    return false;
  }
  // Starting at at + 1 means a "%s" holds at least one character. When nothing follows the place,
  // `after` is empty and fits everywhere, but the end check in the next call refuses each try
  // until the part reaches the end of the text.
  for (size_t end = at + 1; end + after.size() <= text.size(); ++end) {
    if (text.compare(end, after.size(), after) != 0) continue;
    found.push_back(text.substr(at, end - at));
    if (matchFrom(p, k + 1, text, end + after.size(), found)) return true;
    found.pop_back();
  }
  return false;
}

bool matchPattern(const Pattern& p, const std::string& text, std::vector<std::string>& found) {
  return text.compare(0, p.pieces[0].size(), p.pieces[0]) == 0 &&
         matchFrom(p, 0, text, p.pieces[0].size(), found);
}

std::string lookup(State& s, const std::string& code, const std::string& english);

// The translation with the numbers carried over and each "%s" text looked up in turn.
std::string fill(State& s, const std::string& code, const std::string& translation,
                 const std::vector<std::string>& found) {
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < translation.size(); ++i) {
    if (isPlace(translation, i)) {
      std::string part = next < found.size() ? found[next] : std::string();
      out += translation[i + 1] == 's' ? lookup(s, code, part) : part;
      ++next;
      ++i;
    } else {
      out += translation[i];
    }
  }
  return out;
}

// "pt-BR.UTF-8@euro" -> "pt_br": the parts that name a language, in one spelling.
std::string normalised(const std::string& wanted) {
  std::string out;
  for (char c : wanted) {
    if (c == '.' || c == '@') break;
    out += c == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

void read(Catalogue& cat) {
  if (cat.read) return;
  cat.read = true;
  PoFile po = PoFile::parse(cat.po, cat.code + ".po");
  std::string().swap(cat.po);
  for (const std::string& problem : po.problems) Log::write("language catalogue " + problem);
  for (auto& [id, str] : po.entries) {
    const std::string kinds = Translation::placeholders(id);
    if (kinds != Translation::placeholders(str)) {
      Log::write("language catalogue " + cat.code + ".po: \"" + id +
                 "\" is not translated with the same places; it shows in English");
      continue;
    }
    std::vector<std::string> pieces = splitPlaces(id);
    size_t fixed = 0;
    for (const std::string& piece : pieces) fixed += piece.size();
    if (kinds.empty()) {
      cat.entries.emplace(id, str);
    } else if (fixed == 0) {
      // Nothing but places would match every text (and look itself up for ever).
      Log::write("language catalogue " + cat.code + ".po: \"" + id + "\" has no text of its own; not used");
    } else {
      cat.patterns.push_back({std::move(pieces), kinds, str});
    }
  }
}

// The header entry alone (the file's first, by custom), else the whole file.
std::map<std::string, std::string> headerOf(std::string_view text, const std::string& name) {
  if (size_t at = text.find("msgid \"\""); at != std::string_view::npos) {
    if (size_t end = text.find("\n\n", at); end != std::string_view::npos) {
      PoFile head = PoFile::parse(text.substr(0, end + 1), name);
      if (!head.header.empty() && head.ids.empty()) return head.header;
    }
  }
  return PoFile::parse(text, name).header;
}

std::string lookup(State& s, const std::string& code, const std::string& english) {
  auto cat = s.catalogues.find(code);
  if (cat == s.catalogues.end()) return english;
  read(cat->second);
  if (auto it = cat->second.entries.find(english); it != cat->second.entries.end()) return it->second;
  for (const Pattern& p : cat->second.patterns) {
    std::vector<std::string> found;
    if (matchPattern(p, english, found)) return fill(s, code, p.translation, found);
  }
  return english;
}

}  // namespace

void Translation::install(const std::vector<Source>& sources) {
  State& s = state();
  s.languages.resize(1);
  s.catalogues.clear();
  s.shown.clear();
  for (const Source& source : sources) {
    if (normalised(source.code) == kEnglish) continue;
    Catalogue cat;
    cat.code = source.code;
    cat.po = std::string(source.po);
    std::map<std::string, std::string> header = headerOf(cat.po, source.code + ".po");
    Language lang;
    lang.code = source.code;
    lang.name = header.count("X-Language-Name") ? header["X-Language-Name"] : source.code;
    lang.voice = header.count("X-Voice") ? header["X-Voice"] : normalised(source.code);
    s.languages.push_back(lang);
    s.catalogues[source.code] = std::move(cat);
  }
  if (!match(s.current).empty()) choose(s.current);
  else choose(kEnglish);
}

const std::vector<Translation::Language>& Translation::languages() { return state().languages; }

// Goes from the closest fit to the loosest: the whole code, then the bare language, then any
// region of that language. "de_AT" becomes "de_at", fits nothing whole and takes "de"; "pt" takes
// "pt_BR" in the last pass. The result is in the catalogue's own spelling, which is the key
// lookup() needs.
std::string Translation::match(const std::string& wanted) {
  const std::string want = normalised(wanted);
  if (want.empty()) return "";
  if (want == "c" || want == "posix") return kEnglish;
  const std::string base = want.substr(0, want.find('_'));
  const auto& langs = languages();
  for (const Language& l : langs)
    if (normalised(l.code) == want) return l.code;
  for (const Language& l : langs)
    if (normalised(l.code) == base) return l.code;
  // "pt" alone, or "pt_PT" with only the Brazilian catalogue: the nearest there is.
  for (const Language& l : langs)
    if (normalised(l.code).substr(0, normalised(l.code).find('_')) == base) return l.code;
  return "";
}

bool Translation::choose(const std::string& code) {
  std::string found = match(code);
  if (found.empty()) return false;
  State& s = state();
  if (found != s.current) s.shown.clear();
  s.current = found;
  // Its lines that cannot be read are named now, when it is chosen, not at its first text.
  if (auto cat = s.catalogues.find(found); cat != s.catalogues.end()) read(cat->second);
  for (size_t i = 0; i < s.languages.size(); ++i)
    if (s.languages[i].code == found) s.currentIndex = i;
  return true;
}

const std::string& Translation::current() { return state().current; }

const Translation::Language& Translation::currentLanguage() {
  const State& s = state();
  return s.languages[s.currentIndex < s.languages.size() ? s.currentIndex : 0];
}

void Translation::setSystemLanguages(std::vector<std::string> list) {
  state().system = std::move(list);
  state().systemGiven = true;
}

std::vector<std::string> Translation::systemLanguages() {
  if (state().systemGiven) return state().system;
  // The messages' locale is the first of these that is set; with none, it is "C".
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(name); v && *v) {
      locale = v;
      break;
    }
  // As gettext does, LANGUAGE counts only beside a real locale: under "C" or "POSIX" a program
  // speaks English whatever LANGUAGE says.
  if (locale.empty() || locale == "C" || locale == "POSIX") return {kEnglish};
  std::vector<std::string> out;
  if (const char* list = std::getenv("LANGUAGE"); list && *list) {
    std::string all = list;
    size_t at = 0;
    while (at <= all.size()) {
      size_t end = all.find(':', at);
      if (end == std::string::npos) end = all.size();
      if (end > at) out.push_back(all.substr(at, end - at));
      at = end + 1;
    }
  }
  out.push_back(locale);
  return out;
}

// "C" or "POSIX" in the list settles on English at once, and languages after it are not tried.
std::string Translation::systemChoice() {
  for (const std::string& wanted : systemLanguages())
    if (std::string code = match(wanted); !code.empty()) return code;
  return kEnglish;
}

std::string Translation::shown(const std::string& english) {
  State& s = state();
  if (s.current == kEnglish) return english;
  if (auto it = s.shown.find(english); it != s.shown.end()) return it->second;
  // A full store is emptied whole and refills as texts are drawn. Texts without a translation are
  // kept too, which spares them the walk through all patterns each frame.
  if (s.shown.size() >= kKeptShown) s.shown.clear();
  return s.shown.emplace(english, lookup(s, s.current, english)).first->second;
}

// Works past the kept texts, since those hold the current language's answers.
std::string Translation::shownIn(const std::string& code, const std::string& english) {
  return lookup(state(), match(code), english);
}

bool Translation::isEnglish() { return state().current == kEnglish; }

std::string Translation::placeholders(std::string_view text) {
  std::string kinds;
  for (size_t i = 0; i < text.size(); ++i)
    if (isPlace(text, i)) kinds += text[++i];
  return kinds;
}

// The installed languages and catalogues stay; index 0 is right for English because install()
// leaves it first.
void Translation::resetForTests() {
  State& s = state();
  s.current = kEnglish;
  s.currentIndex = 0;
  s.shown.clear();
  s.systemGiven = false;
  s.system.clear();
}
const TestReset resetTranslation(Translation::resetForTests);

}  // namespace nv
