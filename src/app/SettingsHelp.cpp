/*
 * Builds the lists of settings, files and environment variables for --help, as plain text in two
 * columns. Each list starts as pairs of term and help, which listHelp() lays out under an opening
 * line. The settings list is partly computed: its languages come from Translation and its switches
 * from GameSwitches, joined by key with the texts kept here. manPage() reads the finished text
 * back by its indents and gaps, so a change of layout also changes what the manual page takes for
 * a term, a description or a paragraph.
 */
#include "app/SettingsHelp.h"

#include <algorithm>
#include <cstring>

#include "platform/text/Translation.h"
#include "progress/GameSwitches.h"
#include "shell/Languages.h"
#include "shell/ParentSettings.h"

namespace nv {

namespace {

// Where the descriptions of these lists start.
constexpr size_t kColumn = 27;

std::string languageCodes() {
  // Has to run before languages() is read below, as the list is taken from what Translation holds
  // at that moment.
  languages::Install();
  std::string out;
  // The separator goes in front of a code once there is text before it, so de and en give "de, en"
  // with no comma left over at the end.
  for (const Translation::Language& l : Translation::languages()) out += (out.empty() ? "" : ", ") + l.code;
  return out;
}

// What each on/off setting does; one added to the game without a line here is still listed.
struct SwitchHelp {
  const char* key;
  // Lines are broken by hand with '\n', since listHelp() does not wrap; each one starts at
  // kColumn, so its length adds to 27.
  const char* help;
};
constexpr SwitchHelp kSwitchHelp[] = {
    {GameSwitches::kSound,
     "the game starts with its sound on (the menu's switch lasts the\n"
     "session); fixes the parents' corner's choice"},
    {GameSwitches::kVoice, "spoken prompts; fixes the parents' corner's choice"},
    {GameSwitches::kParentalGate,
     "a grown-up's sum before a store link or a share leaves the\n"
     "game and before the parents' corner opens"},
    {GameSwitches::kKiosk,
     "a classroom's or library's game (as --kiosk): the exit popup\n"
     "cannot quit, no store links, no shares, no parents' corner, so\n"
     "the gate has nothing left to guard"},
    {GameSwitches::kGentlePlay,
     "no round is lost: the clocks stand still, a round ends after a\n"
     "set amount of play, a wrong pick is tried again; fixes the parents'\n"
     "corner's choice"},
    {GameSwitches::kSwitchScanning,
     "one switch: the highlight steps on by itself every switch_seconds\n"
     "(0.5 to 5, default 1.5) and Space or Enter presses; fixes the\n"
     "parents' corner's choice"},
    {GameSwitches::kReducedMotion,
     "still pictures: the menu's idle motion stands still (default: the\n"
     "browser's prefers-reduced-motion, off on the desktop); fixes the\n"
     "parents' corner's choice"},
    {GameSwitches::kInterstitials, "full-screen ads between rounds"},
    {GameSwitches::kBanners,
     "the banner at the bottom (rewarded videos stay, started only by\n"
     "the child)"},
    {GameSwitches::kChildDirected, "sent to the ad network before it starts"},
    {GameSwitches::kNonPersonalised, "sent to the ad network before it starts"},
    {GameSwitches::kAdsDebug, "the ad adapters' debugging"},
};

// Compares the characters, not the pointers, and returns null for a key without a text;
// settingEntries() then shows the default alone.
const char* switchHelp(const char* key) {
  for (const SwitchHelp& s : kSwitchHelp)
    if (std::strcmp(s.key, key) == 0) return s.help;
  return nullptr;
}

std::string listHelp(const std::string& opening, const std::vector<HelpEntry>& entries) {
  std::string out = opening + "\n";
  for (const HelpEntry& entry : entries) {
    std::string line = "  " + entry.term;
    // Two spaces must remain between term and description. A term of 23 characters still fits (2 +
    // 23 + 2 = 27); "LC_ALL, LC_MESSAGES, LANG" has 25, makes 29 and gets a line of its own.
    if (line.size() + 2 > kColumn) {
      out += line + "\n";
      line.clear();
    }
    size_t start = 0;
    // The <= lets an empty help through once, so its term is still printed. The last piece has no
    // '\n': find() gives npos, min() turns that into the size, and start then passes the size and
    // ends the loop.
    for (size_t end; start <= entry.help.size(); start = end + 1) {
      end = std::min(entry.help.find('\n', start), entry.help.size());
      // Pads the term on the first line and, after the clear() below, a blank margin on the later
      // ones. The check above keeps the line shorter than kColumn, so this never cuts a term.
      line.resize(kColumn, ' ');
      out += line + entry.help.substr(start, end - start) + "\n";
      line.clear();
    }
  }
  return out;
}

}  // namespace

// The order here is the order shown: language and play time, the switches as All() lists them,
// then the store and ad keys. The language list is built anew on each call.
std::vector<HelpEntry> settingEntries() {
  std::vector<HelpEntry> out = {
      {std::string(ParentSettings::kLanguage),
       "the language shown and spoken: " + languageCodes() +
           "\n(pt-BR and de_AT.UTF-8 too; a region takes its language's);\n"
           "default the system's (ENVIRONMENT); fixes the parents' corner's choice"},
      {std::string(ParentSettings::kDailyMinutes),
       "a day's play-time limit in whole minutes, 0 to 1440; default 0,\n"
       "none; fixes the parents' corner's choice"},
  };
  for (const GameSwitches::Switch& s : GameSwitches::All()) {
    const char* help = switchHelp(s.key);
    // A described switch reads "true or false, default true:" with its text from the next line on;
    // one without a text ends after the default, with no colon.
    out.push_back({s.key, std::string("true or false, default ") + (s.fallback ? "true" : "false") +
                              (help ? std::string(":\n") + help : std::string())});
  }
  out.push_back({"store.NAME_url",
                 "the link of a store page (NAME: tinfall, pulpreign, roadlark or\n"
                 "developer); https only; default the studio's pages"});
  out.push_back({"ads.app_key", "the ad network's application key, 8 hexadecimal characters"});
  out.push_back({"ads.load_seconds", "the local ad stand-in: seconds a load takes, 0 to 3600 (0)"});
  out.push_back({"ads.fill_rate", "the local ad stand-in: the chance that it has an ad, 0 to 1 (1)"});
  out.push_back(
      {"ads.show_failure_rate", "the local ad stand-in: the chance that showing fails, 0 to 1 (0)"});
  return out;
}

// The two config files stand in the order they are read, the later one winning. Capitals such as
// SETTINGS in these texts point to the headings manPage() writes, so the two have to be renamed
// together.
std::vector<HelpEntry> fileEntries() {
  return {
      {"$XDG_CONFIG_DIRS/nomvia/config.json",
       "settings for every account of the machine (/etc/xdg/nomvia/config.json\n"
       "when XDG_CONFIG_DIRS is unset); read first, from the list's last\n"
       "directory to its first, so the first one wins"},
      {"$XDG_CONFIG_HOME/nomvia/config.json",
       "the player's own settings (else ~/.config/nomvia/config.json); read\n"
       "next, winning over the machine's. --config FILE is read last and wins\n"
       "over both; each file is one JSON object (SETTINGS) of at most 1 MiB.\n"
       "A broken machine's or player's file is named in one log line and\n"
       "skipped; a broken --config FILE is a bad flag (exit 2)"},
      {"$XDG_DATA_HOME/nomvia/settings.sqlite",
       "the player's progress and the parents' corner's choices (else\n"
       "~/.local/share/nomvia; --data-dir DIR for another folder)"},
      {"$XDG_CACHE_HOME/nomvia",
       "what the game makes and keeps between launches (else ~/.cache/nomvia):\n"
       "the pictures, and the spoken prompts made with espeak-ng; deleting it\n"
       "loses nothing"},
  };
}

std::vector<HelpEntry> environmentEntries() {
  return {
      {"LANGUAGE",
       "languages to show, best first, a colon list (fr:de); not read when\n"
       "the locale is C or POSIX, or no locale is set"},
      {"LC_ALL, LC_MESSAGES, LANG",
       "the locale, the first of them that is set: its language is shown\n"
       "where there is a catalogue for it (de_AT.UTF-8 shows de), else\n"
       "English; C and POSIX show English"},
      {"XDG_CONFIG_HOME, XDG_CONFIG_DIRS", "where the settings files are (FILES)"},
      {"XDG_DATA_HOME", "where the progress is kept (FILES)"},
      {"XDG_CACHE_HOME", "where the pictures and spoken prompts are kept (FILES)"},
      {"HOME", "the home folder, for the XDG variables that are unset"},
  };
}

std::string settingsHelp() {
  // The opening has to start at the left edge: roffFromHelp() takes unindented lines as a
  // paragraph and the indented entries after them as a list. It needs no final '\n', as listHelp()
  // adds one.
  return listHelp(
      "Settings of the settings files and --config, one JSON object (nested objects read\n"
      "as dotted keys); a bad value is named in one log line and its default used:",
      settingEntries());
}

std::string filesHelp() { return listHelp("Files:", fileEntries()); }

std::string environmentHelp() { return listHelp("Environment:", environmentEntries()); }

}  // namespace nv
