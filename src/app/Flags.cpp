/*
 * Turns command-line words into program options from a single table of flags, and builds the
 * flags' part of the help text from that same table. For each word the argument parser looks up
 * the flag. A switch is stored at once, while any other value is read by its kind into a temporary
 * input and then copied into the options by the flag's own store function. Once every word is
 * taken, the flags given are checked against each other. A flag is identified by its address in
 * one vector built on first use, so pointers to flags must come from there and not from copies.
 */
#include "app/Flags.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "platform/math/Parse.h"
#include "shell/Bots.h"

namespace nv {

namespace {

#if defined(__EMSCRIPTEN__)
// In the browser a bot plays in the page, to measure its frames.
constexpr bool kBotsPlayInTheWindow = true;
#else
// Outside the browser a flag that starts a bot must meet its `needs`, so --autoplay without
// --headless is refused by checkFlagCombination.
constexpr bool kBotsPlayInTheWindow = false;
#endif

// Where the descriptions of --help start.
constexpr size_t kHelpColumn = 23;

// Each game is followed by a comma and "all" closes the list, so games A and B give "A, B, all",
// and no games at all still give "all".
std::string gamesWithBots() {
  std::string out;
  for (auto& g : Bots::Games()) out += g + ", ";
  return out + "all";
}

// The values a flag takes, as its error message words them.
std::string expected(const Flag& flag) {
  // The bounds are worded from the same min and max that readValue checks, so message and check
  // cannot drift apart.
  const std::string from = std::to_string(flag.min), to = std::to_string(flag.max);
  switch (flag.value) {
    case FlagValue::Whole:
      // The space before the unit is added only when there is one: --fps reads "a whole number
      // from 1 to ...", --monkey "a whole number of events from 1 to ...".
      return std::string("a whole number") + (*flag.unit ? " " : "") + flag.unit + " from " + from + " to " +
             to;
    case FlagValue::Decimal:
      return flag.aboveMin ? "a number above " + from + " and at most " + to
                           : "a number from " + from + " to " + to;
    case FlagValue::Size:
      return "WIDTHxHEIGHT, each from " + from + " to " + to + " pixels";
    case FlagValue::Language:
      return "a language such as de, pt-BR or de_AT.UTF-8";
    case FlagValue::Edges:
      return "TOP,RIGHT,BOTTOM,LEFT, each from " + from + " to " + to + " pixels";
    // The remaining kinds never fail in readValue, so takeFlagValue does not ask for their
    // wording.
    default:
      return "";
  }
}

// A language as the `language` setting and the locale variables write it: letters, then a region,
// codeset or modifier ("pt-BR", "de_AT.UTF-8", "sr@latin").
bool isLanguageName(const std::string& value) {
  // An empty value has to be turned away before value[0] is looked at as a letter. The casts to
  // unsigned char below matter too: the character tests are undefined for negative values, which
  // bytes outside ASCII can be.
  if (value.empty() || value.size() > 64) return false;
  if (!std::isalpha(static_cast<unsigned char>(value[0]))) return false;
  for (char c : value)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.' && c != '@')
      return false;
  return true;
}

// The raw text is kept for every kind, as Text, Language and BotGame flags store just that. On
// false, `in` may be partly filled and must not be stored.
bool readValue(const Flag& flag, const std::string& value, FlagInput& in) {
  in.text = value;
  switch (flag.value) {
    case FlagValue::Whole:
      return parseWholeNumber(value, flag.min, flag.max, in.whole);
    case FlagValue::Decimal: {
      const auto min = static_cast<double>(flag.min), max = static_cast<double>(flag.max);
      // parseDecimal knows no bounds, so the range is checked here. With `aboveMin` the lower
      // bound itself is refused: --minutes 0 fails, while --skill 0 passes.
      return parseDecimal(value, in.decimal) && !(flag.aboveMin ? in.decimal <= min : in.decimal < min) &&
             !(in.decimal > max);
    }
    case FlagValue::Size: {
      // Splits at the first 'x': "540x960" gives "540" and "960". Both sides must pass before
      // either is stored.
      const size_t x = value.find('x');
      long long w = 0, h = 0;
      if (x == std::string::npos || !parseWholeNumber(value.substr(0, x), flag.min, flag.max, w) ||
          !parseWholeNumber(value.substr(x + 1), flag.min, flag.max, h))
        return false;
      in.width = static_cast<int>(w);
      in.height = static_cast<int>(h);
      return true;
    }
    case FlagValue::Language:
      return isLanguageName(value);
    case FlagValue::Edges: {
      // Walks the commas with `start` on the first character of each part. For "0,40,0,20" the
      // parts are [0,1), [2,4), [5,6) and [7,9). The fourth runs to the end of the text, so a
      // further comma lands in the number parser instead of being dropped. Fewer than three commas
      // fail on npos.
      size_t start = 0;
      for (int k = 0; k < 4; ++k) {
        const size_t end = k < 3 ? value.find(',', start) : value.size();
        long long edge = 0;
        if (end == std::string::npos ||
            !parseWholeNumber(value.substr(start, end - start), flag.min, flag.max, edge))
          return false;
        in.edges[k] = static_cast<int>(edge);
        start = end + 1;
      }
      return true;
    }
    default:
      return true;
  }
}

using O = ProgramOptions;
using V = FlagInput;

// In the order --help lists them.
constexpr Flag kFlags[] = {
    {.name = "--help", .help = "show this help and exit", .store = [](O& o, const V&) { o.help = true; }},
    {.name = "--version",
     .help = "print the version and exit",
     .store = [](O& o, const V&) { o.version = true; }},
    {.name = "--headless",
     .help = "no window and no audio device; fixed frame step\n"
             "(without --script: start, run one frame, exit)",
     .store = [](O& o, const V&) { o.headless = true; }},
    {.name = "--script",
     .placeholder = "FILE",
     .help = "run an automation script (- reads standard input); exit at its end",
     .value = FlagValue::Text,
     .bot = FlagBot::Excludes,
     .store = [](O& o, const V& v) { o.scriptPath = v.text; }},
    {.name = "--seed",
     .placeholder = "N",
     .help = "seed of the game's random numbers (0 to 4294967295)",
     .value = FlagValue::Whole,
     .min = 0,
     .max = 0xffffffffLL,
     .store =
         [](O& o, const V& v) {
           // Zero is a valid seed, so a separate mark has to tell "--seed 0" from no seed at all;
           // without it a window run would not be seeded.
           o.hasSeed = true;
           // The flag's max is the largest 32-bit value, so the cast loses nothing.
           o.seed = static_cast<std::uint32_t>(v.whole);
         }},
    {.name = "--fps",
     .placeholder = "N",
     .help = "frames per second of the fixed step (1 to 1000, default 60)",
     .value = FlagValue::Whole,
     .min = 1,
     .max = Program::kMaxFps,
     .store = [](O& o, const V& v) { o.fps = static_cast<int>(v.whole); }},
    {.name = "--data-dir",
     .placeholder = "DIR",
     .help = "where stored settings live\n"
             "(default $XDG_DATA_HOME/nomvia, else ~/.local/share/nomvia)",
     .value = FlagValue::Text,
     .store = [](O& o, const V& v) { o.dataDir = v.text; }},
    {.name = "--config",
     .placeholder = "FILE",
     .help = "settings file (JSON, the keys under SETTINGS), read after the\n"
             "settings files of FILES and winning over them",
     .value = FlagValue::Text,
     .store = [](O& o, const V& v) { o.configPath = v.text; }},
    {.name = "--scene",
     .placeholder = "NAME",
     .help = "start in this scene instead of the boot scene (automation, demos)",
     .value = FlagValue::Text,
     .bot = FlagBot::Excludes,
     .store = [](O& o, const V& v) { o.startScene = v.text; }},
    {.name = "--fullscreen",
     .help = "start in full screen (F11 toggles)",
     .store = [](O& o, const V&) { o.fullscreen = true; }},
    {.name = "--windowed",
     .help = "start in a window, whatever else asks for full screen",
     .store = [](O& o, const V&) { o.windowed = true; }},
    {.name = "--mute",
     .help = "start with the sound off, as the setting sound=false\n"
             "(the menu's switch can turn it on; nothing is stored)",
     .store = [](O& o, const V&) { o.mute = true; }},
    {.name = "--language",
     .placeholder = "LL",
     .help = "show and speak this language, as the setting language=LL\n"
             "(as under SETTINGS: a code such as de or pt_BR)",
     .value = FlagValue::Language,
     .store = [](O& o, const V& v) { o.language = v.text; }},
    {.name = "--kiosk",
     .help = "for a classroom or a library, as the setting kiosk=true: the exit\n"
             "popup cannot quit, no store links, no parents' corner",
     .store = [](O& o, const V&) { o.kiosk = true; }},
    {.name = "--size",
     .placeholder = "WxH",
     .help = "the headless screen, or the window's first size, in pixels\n"
             "(each 100 to 4096, default 540x960, or smaller\n"
             "to fit the screen)",
     .value = FlagValue::Size,
     .min = Program::kMinSize,
     .max = Program::kMaxSize,
     .store =
         [](O& o, const V& v) {
           // `sizeGiven` is needed besides the numbers: without it the desktop window is fitted to
           // the display and the width and height are ignored.
           o.width = v.width;
           o.height = v.height;
           o.sizeGiven = true;
         }},
    {.name = "--safe-area",
     .placeholder = "T,R,B,L",
     .help = "edges of the screen a notch or home indicator hides, in pixels\n"
             "(top,right,bottom,left; each 0 to 1000; buttons keep clear of them)",
     .value = FlagValue::Edges,
     .min = 0,
     .max = Program::kMaxSafeArea,
     .store = [](O& o,
                 const V& v) { std::copy(std::begin(v.edges), std::end(v.edges), std::begin(o.safeArea)); }},
    {.name = "--autoplay",
     .placeholder = "GAME",
     .help = "the game's bot plays (a scene name, or all for every\n"
             "playable game in turn); prints one JSON summary line",
     .value = FlagValue::BotGame,
     .needs = "--headless",
     .bot = FlagBot::Starts,
     .store = [](O& o, const V& v) { o.autoplay = v.text; }},
    {.name = "--minutes",
     .placeholder = "M",
     .help = "simulated minutes per game (default 5)",
     .value = FlagValue::Decimal,
     .min = 0,
     .max = static_cast<long long>(Program::kMaxMinutes),
     .aboveMin = true,
     .needs = "--autoplay",
     .store = [](O& o, const V& v) { o.minutes = v.decimal; }},
    {.name = "--skill",
     .placeholder = "S",
     .help = "0 (taps at random) to 1 (never forgets), default 0.8",
     .value = FlagValue::Decimal,
     .min = 0,
     .max = 1,
     .needs = "--autoplay",
     .store = [](O& o, const V& v) { o.skill = v.decimal; }},
    {.name = "--monkey",
     .placeholder = "EVENTS",
     .help = "that many seeded random inputs in every scene; one\n"
             "JSON summary line",
     .value = FlagValue::Whole,
     .min = 1,
     .max = Program::kMaxMonkeyEvents,
     .unit = "of events",
     .needs = "--headless",
     .bot = FlagBot::Starts,
     .store = [](O& o, const V& v) { o.monkeyEvents = v.whole; }},
};

}  // namespace

// The table is copied once and never changed afterwards, so element addresses hold for the whole
// run. The parser's duplicate check and checkFlagCombination both compare those addresses.
const std::vector<Flag>& programFlags() {
  static const std::vector<Flag> flags(std::begin(kFlags), std::end(kFlags));
  return flags;
}

// Matches the whole name exactly, with the dashes and without any "=value", which the caller cuts
// off first. An unknown name gives null.
const Flag* findFlag(const std::string& name) {
  for (const Flag& flag : programFlags())
    if (name == flag.name) return &flag;
  return nullptr;
}

// A switch has an empty placeholder and gets no trailing space: "--mute", but "--fps N".
std::string flagTerm(const Flag& flag) {
  return std::string(flag.name) + (*flag.placeholder ? " " : "") + flag.placeholder;
}

// The dependency comes from `needs`, so help texts should not repeat it: --minutes becomes "with
// --autoplay: simulated minutes per game (default 5)".
std::string flagHelpText(const Flag& flag) {
  return (*flag.needs ? std::string("with ") + flag.needs + ": " : std::string()) + flag.help;
}

std::string flagsHelp() {
  std::string out;
  for (const Flag& flag : programFlags()) {
    std::string term = "  " + flagTerm(flag);
    const std::string help = flagHelpText(flag);
    size_t start = 0;
    // `<=` lets an empty help text still print its term on one line. At the last piece find gives
    // npos, min turns that into the size, and `start` then passes the size and ends the loop.
    for (size_t end; start <= help.size(); start = end + 1) {
      end = std::min(help.find('\n', start), help.size());
      // Pads to the column but keeps at least two spaces: "  --fps N" grows from 9 characters to
      // 23, and a term longer than 21 pushes its first line to the right. After the clear below,
      // continuation lines are 23 spaces of indent.
      term.resize(std::max(kHelpColumn, term.size() + 2), ' ');
      out += term + help.substr(start, end - start) + "\n";
      term.clear();
    }
  }
  return out + kFlagSpelling + "\n";
}

// The options are touched only after every check has passed; on false they are unchanged and
// `error` holds the message with the value quoted.
bool takeFlagValue(const Flag& flag, const std::string& value, ProgramOptions& out, std::string& error) {
  FlagInput in;
  // Bot names are checked here because readValue accepts any text for this kind, and the message
  // can then list the games.
  if (flag.value == FlagValue::BotGame && !Bots::Has(value)) {
    error =
        std::string(flag.name) + ": no bot plays " + quotedText(value) + " (games: " + gamesWithBots() + ")";
    return false;
  }
  if (!readValue(flag, value, in)) {
    error = std::string(flag.name) + " must be " + expected(flag) + ", not " + quotedText(value);
    return false;
  }
  // Called without a null check, here and for switches in the parser, so every table entry must
  // set `store`.
  flag.store(out, in);
  return true;
}

// Two bots first, then what each flag needs, then what a bot cannot run with: with several faults,
// the first of these is the one reported.
bool checkFlagCombination(const std::vector<const Flag*>& given, std::string& error) {
  // Compares addresses, so `given` must hold pointers from programFlags().
  auto isGiven = [&](const Flag& flag) {
    return std::find(given.begin(), given.end(), &flag) != given.end();
  };
  auto isGivenNamed = [&](const char* name) {
    const Flag* flag = findFlag(name);
    // A name in `needs` that matches no flag counts as not given, so a misspelt one would make its
    // flag unusable.
    return flag && isGiven(*flag);
  };
  const Flag* bot = nullptr;
  // Goes by table order, not the order typed: "--monkey 5 --autoplay all" still reports
  // "--autoplay and --monkey cannot run together".
  for (const Flag& flag : programFlags()) {
    if (flag.bot != FlagBot::Starts || !isGiven(flag)) continue;
    if (bot) {
      error = std::string(bot->name) + " and " + flag.name + " cannot run together";
      return false;
    }
    bot = &flag;
  }
  // Only the direct need is looked at, as each link of a chain is checked on its own turn:
  // --minutes with --autoplay but no --headless fails on --autoplay, not on --minutes.
  for (const Flag& flag : programFlags()) {
    if (!*flag.needs || !isGiven(flag) || isGivenNamed(flag.needs)) continue;
    // Waives the need for the bot starters alone; --minutes and --skill still need --autoplay in
    // the browser.
    if (flag.bot == FlagBot::Starts && kBotsPlayInTheWindow) continue;
    error = std::string(flag.name) + " needs " + flag.needs;
    return false;
  }
  if (bot)
    for (const Flag& flag : programFlags())
      if (flag.bot == FlagBot::Excludes && isGiven(flag)) {
        // Reached for --script or --scene beside a bot, since both would decide what runs.
        error = std::string(bot->name) + " and " + flag.name + " cannot run together";
        return false;
      }
  return true;
}

}  // namespace nv
