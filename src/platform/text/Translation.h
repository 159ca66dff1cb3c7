#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace nv {

// The language texts are shown and spoken in. Code keeps its English texts (gettext's model: the
// English text is the key); a text is looked up in the current language's catalogue when it is
// drawn or spoken, and shows in English when the catalogue has no entry for it, never as an empty
// box. Texts built with numbers are entries with "%d" in place of each number ("+%d sec"), matched
// when the English text is put together, the numbers carried over in order. A "%s" stands for a
// text of its own ("What is %s plus %s?" with "forty" and "twelve"), looked up in turn, so a
// sentence and the words put into it are translated separately.
class Translation {
 public:
  // One language's .po file, embedded in the program at build time.
  struct Source {
    std::string code;  // "de", "pt_BR": the file's name
    std::string_view po;
  };
  struct Language {
    std::string code;
    std::string name;   // in the language itself ("Deutsch"), from the header's X-Language-Name
    std::string voice;  // the speech program's voice, from the header's X-Voice; empty: its English one
  };
  static constexpr const char* kEnglish = "en";

  // Replaces every catalogue. English needs none; a source named "en" is ignored. Only the headers
  // are read here; a catalogue's entries are read when its language is first chosen or looked up,
  // and then each line that cannot be read is named in one log line and its entry shows in English.
  static void install(const std::vector<Source>& sources);
  // English first, then the installed ones in the order given.
  static const std::vector<Language>& languages();

  // The language code of `wanted` ("de", "pt-BR", "de_DE.UTF-8", "pt_BR"), or empty when there is
  // no catalogue for it. A region with no catalogue of its own takes its language's ("de_AT": "de").
  static std::string match(const std::string& wanted);
  // Shows texts in `code` (anything match() takes); false and no change when it is unknown.
  static bool choose(const std::string& code);
  static const std::string& current();
  static const Language& currentLanguage();

  // Where the system's languages come from, best first. The desktop reads the locale as gettext
  // does: the first of LC_ALL, LC_MESSAGES and LANG that is set, after LANGUAGE (a colon list);
  // with no locale, or "C" or "POSIX", LANGUAGE is ignored and the game speaks English. A backend with its
  // own list (the browser's navigator.languages) calls setSystemLanguages() before the first frame.
  static void setSystemLanguages(std::vector<std::string> languages);
  static std::vector<std::string> systemLanguages();
  // The first of the system's languages that has a catalogue, else English.
  static std::string systemChoice();

  // `english` as the current language shows it.
  static std::string shown(const std::string& english);
  // The same in a given language, for tests and tools.
  static std::string shownIn(const std::string& code, const std::string& english);
  // True when the current language is English, so a text need not be looked up.
  static bool isEnglish();

  // The kinds of a text's places in order ("ds" for "%d ... %s"), for checking that a translation
  // keeps them.
  static std::string placeholders(std::string_view text);
  static void resetForTests();
};

}  // namespace nv
