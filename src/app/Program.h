#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace nv {

// What the command line asked for.
struct ProgramOptions {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool fullscreen = false;
  bool windowed = false;   // wins over --fullscreen
  bool mute = false;       // --mute: start with the sound off, as `sound` false does; never stored
  bool kiosk = false;      // --kiosk: as the `kiosk` setting
  std::string language;    // --language: as the `language` setting; empty: not given
  std::string scriptPath;  // empty: no script; "-": standard input
  bool hasSeed = false;
  std::uint32_t seed = 0;
  int fps = 60;
  std::string dataDir;         // empty: defaultDataDir()
  std::string configPath;      // empty: built-in defaults
  std::string startScene;      // empty: the game's first scene
  std::string autoplay;        // empty: no bot; else a game's scene name or "all"
  double minutes = 5;          // --autoplay: simulated minutes per game
  double skill = 0.8;          // --autoplay: 0 taps at random, 1 never forgets
  long long monkeyEvents = 0;  // --monkey: random inputs to send (0: no monkey)
  int width = 540;             // --size: the headless screen or the window's first size
  int height = 960;
  int safeArea[4] = {0, 0, 0, 0};  // --safe-area: top, right, bottom, left edges kept clear, in pixels
  bool sizeGiven = false;          // --size was given: else the window's first size fits the display
};

// The game process: flags, start-up, the one-frame function and the desktop loop.
//
// The desktop's `main()` calls `start()` once and then `frame()` in a plain loop until it returns
// false; the browser's runs the same start-up a part a frame from its own loop, then `frame()`.
class Program {
 public:
  static constexpr int kExitBadInput = 2;
  static constexpr int kMaxFps = 1000;
  static constexpr int kMinSize = 100;  // --size, each side in pixels
  static constexpr int kMaxSize = 4096;
  static constexpr int kMaxSafeArea = 1000;      // --safe-area, each edge in pixels
  static constexpr double kMaxMinutes = 100000;  // over two months of play
  static constexpr long long kMaxMonkeyEvents = 1000000000;

  static int main(int argc, char** argv);

  // Parses the flags (argv without the program name). Touches nothing: no file is opened or created.
  static bool parseArguments(const std::vector<std::string>& args, ProgramOptions& out, std::string& error);
  // --help: the usage line, the flags (Flags.h), the settings, these two, the environment and the
  // files (SettingsHelp.h); the manual page gives each part a section in the same order.
  static std::string usage();
  static std::string scriptHelp();
  static std::string exitCodesHelp();

  // Reads the config file and the script (a bad one ends here with exit code 2, before anything is
  // stored), then opens the store, seeds random numbers, starts audio and loads the first scene.
  // Returns -1 when the program should run, else the exit code to end with at once.
  static int start(const ProgramOptions& options);
  // One frame of the program: script commands, the engine's frame, presenting the picture.
  // False once the program should end: the script ended, the game quit (requestQuit() in
  // Android.h), the window closed.
  static bool frame();
  // Closes the window, audio and store; returns the exit code.
  static int finish();
};

}  // namespace nv
