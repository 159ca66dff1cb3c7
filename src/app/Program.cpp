#include "app/Program.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <thread>

#if defined(__linux__)
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>
#endif

#include "app/Flags.h"
#include "app/SettingsHelp.h"
#include "platform/ads/AdSdk.h"
#include "platform/ads/AdSettings.h"
#include "platform/app/BrowserLoop.h"
#include "platform/app/Subsystems.h"
#include "platform/audio/Audio.h"
#include "platform/automation/AutoRunner.h"
#include "platform/automation/ScriptDriver.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/demo/CatalogueDemo.h"
#include "platform/demo/TestScene.h"
#include "platform/math/Parse.h"
#include "platform/math/Random.h"
#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneFade.h"
#include "platform/render/headless/HeadlessBackend.h"
#include "platform/storage/Config.h"
#include "platform/storage/DataDir.h"
#include "platform/storage/Prefs.h"
#include "platform/system/System.h"
#include "platform/system/desktop/DesktopBridge.h"
#include "platform/window/Window.h"
#include "progress/GameSwitches.h"
#include "progress/StoredKeyRules.h"
#include "shell/Bots.h"
#include "shell/GameTable.h"
#include "shell/ParentSettings.h"
#include "shell/SceneList.h"
#include "widgets/WidgetsDemoScene.h"

namespace nv {

namespace {

// A long stall (a debugger, a slow disk) must not make the game jump ahead.
constexpr double kMaxWindowStep = 0.1;
// After a second of frames that presented nothing, a window runs at 10 frames a second until
// something changes on screen or input comes.
constexpr int kStillFramesBeforeRest = 60;
constexpr std::chrono::duration<double> kRestingPeriod(1.0 / 10);
// The calendar of a scripted or headless run: 2026-01-01 08:00, then the frame time.
constexpr double kScriptDayStart = 1767225600.0 + 8 * 3600;

struct State {
  ProgramOptions options;
  std::unique_ptr<ScriptDriver> script;
  std::unique_ptr<AutoRunner> runner;  // --autoplay or --monkey
  std::unique_ptr<Window> window;
  bool audioStarted = false;
  int exitCode = 0;
  std::chrono::steady_clock::time_point lastFrame;
  // Fixed-step runs keep their own real clock: every program frame, also behind a full-screen ad.
  double steppedSeconds = 0;
  // NOMVIA_BENCH_MARKERS=1: start-up time and frame counts on stderr for bench/window_bench.sh.
  bool markers = false;
  long long frames = 0, presented = 0;
  int stillFrames = 0;  // frames in a row that presented nothing
  std::chrono::steady_clock::time_point started;
  std::string dataDir;
  size_t startPartsDone = 0;  // the browser's start-up parts run so far
};

State& state() {
  static State s;
  return s;
}

// Messages quote outside text (flags, file names, script lines): never raw control bytes.
constexpr size_t kShownMessageBytes = 1000;

void printError(const std::string& message) {
  std::string line = "nomvia: " + printableText(message, kShownMessageBytes) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

// NOMVIA_BENCH_MARKERS=1: SIGUSR1 asks for the frame counts so far (bench/window_bench.sh samples
// a stretch of a run with two of them).
volatile std::sig_atomic_t countsAsked = 0;

// Fixed under a script or headless, so a script plays the same in a window; else real time.
double nextStep(State& s) {
  if (s.options.headless || s.script || s.runner) return 1.0 / s.options.fps;
  auto now = std::chrono::steady_clock::now();
  double elapsed = std::chrono::duration<double>(now - s.lastFrame).count();
  s.lastFrame = now;
  return std::min(std::max(elapsed, 0.0), kMaxWindowStep);
}

// Whole-process start-up, loading the libraries included: from the kernel's start time of the
// process (10 ms ticks) where there is one, else from start().
double msSinceProcessStart(const State& s) {
#if defined(__linux__)
  std::ifstream in("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name in parentheses may hold spaces; field 22, the start time, counts from field 3.
  if (size_t paren = stat.rfind(')'); paren != std::string::npos) {
    std::istringstream fields(stat.substr(paren + 1));
    std::string field;
    int index = 2;
    while (index < 22 && fields >> field) ++index;
    timespec now{};
    if (index == 22 && clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
      double startedAt = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
      return (static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9 - startedAt) * 1000.0;
    }
  }
#endif
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s.started).count();
}

// " cpu MS faults N": processor time of every thread and page faults since the process began.
std::string cpuSoFar() {
#if defined(__linux__)
  rusage use{};
  if (getrusage(RUSAGE_SELF, &use) != 0) return "";
  double ms =
      (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1e3 + (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e3;
  char text[64];
  std::snprintf(text, sizeof text, " cpu %.1f faults %ld", ms, use.ru_minflt + use.ru_majflt);
  return text;
#else
  return "";
#endif
}

// Sound holds while the game is paused: the window minimised or in the background, or a
// full-screen ad in front of it.
void followPause(const State& s) {
  // The window, a full-screen ad or the script's `pause` may have paused the application.
  bool paused =
      (s.window && s.window->isPaused()) || AdSdk::fullScreenShowing() || Engine::get().applicationPaused();
  if (paused != Audio::paused()) Audio::setPaused(paused);
}

// The browser shows its cover until the first picture: that picture's pictures and texts are
// made a few milliseconds a frame before it is drawn, not in one long frame.
bool readyToShow([[maybe_unused]] Window& window, [[maybe_unused]] const DrawList& list) {
#if defined(__EMSCRIPTEN__)
  constexpr double kPrepareSeconds = 0.008;
  return Screen::presentedFrames() > 0 || window.prepare(list, kPrepareSeconds);
#else
  return true;
#endif
}

#if defined(__EMSCRIPTEN__)
// The page went hidden or came back: the pause must not wait for a frame a hidden page never gets.
void followPage() {
  State& s = state();
  if (!s.window) return;
  s.window->pollEvents();
  followPause(s);
}
#endif

}  // namespace

std::string Program::usage() {
  return "usage: nomvia [flags]\n\n" + flagsHelp() + "\n" + settingsHelp() + "\n" + scriptHelp() + "\n" +
         exitCodesHelp() + "\n" + environmentHelp() + "\n" + filesHelp();
}

std::string Program::scriptHelp() {
  return "Script commands, one a line, '#' starts a comment; printing commands write one JSON line:\n"
         "  frames N                  run N frames\n"
         "  wait S                    run ceil(S * fps) frames\n"
         "  tap NAME                  pointer down then up on the object's on-screen centre (2 frames)\n"
         "  down X Y | move X Y | up X Y   raw pointer event in window pixels (1 frame)\n"
         "  drag NAME1 NAME2 [FRAMES] down on NAME1, move to NAME2 over FRAMES (10), up\n"
         "  key back                  the back key (1 frame)\n"
         "  key tab|left|right|up|down   move the highlight (1 frame)\n"
         "  key space|enter           press the highlighted target (2 frames)\n"
         "  load SCENE                load a scene as the game does (1 frame)\n"
         "  pause | resume            application pause / resume notification\n"
         "  dump [NAME]               the scene tree, or one object's subtree\n"
         "  prefs                     every stored setting\n"
         "  set-pref KEY int|string VALUE, del-pref KEY   change the store\n"
         "  events                    platform events since the last 'events'\n"
         "  ads SETTING VALUE         interstitial-ready 0|1, video-available 0|1,\n"
         "                            interstitial-load-fails CODE DESC, video-show-fails CODE DESC,\n"
         "                            video-outcome rewarded|closed, video-seconds S\n"
         "  shot FILE.png             save the current frame as a PNG\n"
         "  quit                      end the program\n"
         "NAME is a path: an object name, then child names or #K child indexes (menu/#0/play).\n";
}

std::string Program::exitCodesHelp() {
  return "Exit codes: 0 done; 1 the window cannot open, or a bot run found a fault (an\n"
         "invariant broken, or no move for 10 s); 2 a bad flag, --config file or script line.\n";
}

bool Program::parseArguments(const std::vector<std::string>& args, ProgramOptions& out, std::string& error) {
  out = ProgramOptions{};
  std::vector<const Flag*> given;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    bool hasInlineValue = false;
    if (name.rfind("--", 0) == 0) {
      if (size_t eq = name.find('='); eq != std::string::npos) {
        value = name.substr(eq + 1);
        name = name.substr(0, eq);
        hasInlineValue = true;
      }
    }
    const Flag* flag = findFlag(name);
    if (!flag) {
      error = name.rfind("-", 0) == 0 ? "unknown flag " + quotedText(name) + " (see --help)"
                                      : "unexpected argument " + quotedText(name) + " (see --help)";
      return false;
    }
    if (std::find(given.begin(), given.end(), flag) != given.end()) {
      error = name + " is given twice";
      return false;
    }
    given.push_back(flag);
    if (flag->value == FlagValue::None) {
      if (hasInlineValue) {
        error = name + " takes no value";
        return false;
      }
      flag->store(out, {});
      continue;
    }
    // "-" is a value (stdin), any other word starting with "--" is a forgotten value.
    if (!hasInlineValue && i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) value = args[++i];
    if (value.empty()) {
      error = name + " needs a value (see --help)";
      return false;
    }
    if (!takeFlagValue(*flag, value, out, error)) return false;
  }
  return checkFlagCombination(given, error);
}

namespace {
// Ad behaviour from the config file: how long a load takes, how often it fills, how often a show
// fails. Read by the same parser as the script's `ads` command; a bad value keeps the default.
void applyAdSettings() {
  for (const AdConfigKey& entry : adConfigKeys()) {
    if (!Config::has(entry.key)) continue;
    AdSetting setting;
    std::string error;
    if (parseAdSetting({entry.setting, Config::getString(entry.key)}, setting, error)) {
      AdSdk::applySetting(setting);
    } else {
      Log::write("setting " + quotedText(std::string(entry.key)) + ": " + error + "; using the default, " +
                 entry.fallback);
    }
  }
}

// Everything from outside is checked before the store is opened: the config file, the script and
// the scene to start in. Returns -1 when all is well, else the exit code.
int readOutsideInput(const ProgramOptions& options, State& s) {
  std::string error;
  // The machine's and the player's settings files, then --config: each later one wins key by key.
#if defined(__EMSCRIPTEN__)
  const std::vector<std::string> searched;
#else
  const std::vector<std::string> searched = Config::searchedFiles();
#endif
  std::vector<std::string> given;
  if (!options.configPath.empty()) given.push_back(options.configPath);
  if (!Config::loadFiles(searched, given, error)) {
    printError("config " + error);
    return Program::kExitBadInput;
  }
  // The flags win over every file.
  if (options.mute) Config::set(GameSwitches::kSound, 0.0);
  if (options.kiosk) Config::set(GameSwitches::kKiosk, 1.0);
  if (!options.language.empty()) Config::set(ParentSettings::kLanguage, options.language);
  if (options.scriptPath == "-") {
    s.script = std::make_unique<ScriptDriver>(std::cin, options.fps);
  } else if (!options.scriptPath.empty()) {
    std::vector<ScriptCommand> commands;
    if (!loadScriptFile(options.scriptPath, commands, error)) {
      printError(error);
      return Program::kExitBadInput;
    }
    s.script = std::make_unique<ScriptDriver>(std::move(commands), options.fps);
  }

  if (!options.startScene.empty() && !Scenes::has(options.startScene)) {
    printError("--scene: no scene named " + quotedText(options.startScene));
    return Program::kExitBadInput;
  }
  return -1;
}

void openSettings(const std::string& dataDir, State& s) {
  StoredKeyRules::InstallMergeRules(GameTable::KeyRules());
  std::unique_ptr<SettingsStore> store;
  if (dataDir.empty()) {
    Log::write("no home directory known: settings last only until the game ends (see --data-dir)");
  } else {
    store = openStore(dataDir);
  }
  // A bot run checks every write the game makes.
  if (s.runner) store = s.runner->watch(std::move(store));
  Prefs::install(std::move(store));
  if (std::string odd = StoredKeyRules::OutOfRange(GameTable::KeyRules(), Prefs::entries()); !odd.empty())
    Log::write(odd);
}

// Clocks and random numbers: a scripted or headless run repeats, a window game lives in real time.
void setClocksAndSeed(const ProgramOptions& options, const State& s) {
  if (options.headless || s.script) Time::setRealClock([] { return state().steppedSeconds; });
  else Time::setRealClock(nullptr);
  // A scripted day starts at 08:00 on 2026-01-01 and runs with the frames, so it repeats.
  if (options.headless || s.script)
    Time::setCalendarClock([] { return kScriptDayStart + state().steppedSeconds; });
  else Time::setCalendarClock(nullptr);

  // A headless run repeats exactly without --seed; a window game differs each launch.
  if (options.hasSeed) Random::seed(options.seed);
  else if (options.headless) Random::seed(0);
}

#if !defined(__EMSCRIPTEN__)
void dropOldPictureCache(const std::string& dataDir) {
  const std::string old = dataDir + "/cache";
  std::error_code ec;
  if (!std::filesystem::is_directory(std::filesystem::symlink_status(old, ec))) return;
  dropKeptPictures(old + "/pictures");
  std::filesystem::remove(old, ec);  // only when nothing else is in it
}
#endif

// The headless screen or the window; false when the window cannot open.
bool openScreen(const ProgramOptions& options, [[maybe_unused]] const std::string& dataDir, State& s) {
#if !defined(__EMSCRIPTEN__)
  // In the browser the page hands over the phone's own insets (nomvia_safe_area).
  const int* edges = options.safeArea;
  Screen::setSafeArea({static_cast<float>(edges[0]), static_cast<float>(edges[1]),
                       static_cast<float>(edges[2]), static_cast<float>(edges[3])});
#endif
  if (options.headless) {
    HeadlessBackend::open(options.width, options.height);
    return true;
  }
#if !defined(__EMSCRIPTEN__)
  // A window start reads the pictures the last launch made instead of painting them again
  // (the browser's files last only as long as the page). They are a cache: older versions kept
  // them with the settings.
  if (!dataDir.empty()) dropOldPictureCache(dataDir);
  if (std::string cache = defaultCacheDir(); !cache.empty()) keepPicturesBetweenLaunches(cache + "/pictures");
#endif
  s.window = Window::create();
#if defined(__EMSCRIPTEN__)
  const bool fit = false;  // the page gives the canvas its size
#else
  const bool fit = !options.sizeGiven;
#endif
  const int width = fit ? Window::kFitDisplay : options.width;
  const int height = fit ? Window::kFitDisplay : options.height;
  if (!s.window || !s.window->open("Nomvia", width, height, options.fullscreen && !options.windowed))
    return false;
  DesktopBridge::get().setSystemHandlers(DesktopBridge::desktopHandlers());
  return true;
}
}  // namespace

namespace {
// Start-up in parts. The browser runs one part a frame: one long task would hold the page's input
// and its first picture back; the desktop runs them all at once.
// The flags' files, the store, clocks and seed: -1 when all is well, else the exit code.
int startWithInput(const ProgramOptions& options) {
  State& s = state();
  s = State{};
  s.options = options;
  s.started = std::chrono::steady_clock::now();
  const char* markers = std::getenv("NOMVIA_BENCH_MARKERS");
  s.markers = markers && std::strcmp(markers, "1") == 0;
  if (s.markers) std::signal(SIGUSR1, [](int) { countsAsked = 1; });

  // The engine's own scenes, for automation and a look at every picture; then the game's.
  if (!Scenes::has(kTestSceneName)) {
    Scenes::add(kTestSceneName, buildTestScene);
    registerCatalogueDemoScene();
    registerWidgetsDemoScene();
    registerScenes();
  }

  if (int code = readOutsideInput(options, s); code >= 0) return code;

  if (!options.autoplay.empty())
    s.runner = Bots::MakeAutoPlay(
        {options.autoplay, options.minutes, options.skill, options.hasSeed ? options.seed : 0});
  else if (options.monkeyEvents > 0)
    s.runner = Bots::MakeMonkey(options.monkeyEvents, options.hasSeed ? options.seed : 0);

  s.dataDir = options.dataDir.empty() ? defaultDataDir() : options.dataDir;
  openSettings(s.dataDir, s);
  setClocksAndSeed(options, s);
  return -1;
}

int startSound() {
  State& s = state();
  Audio::init(s.options.headless);
  s.audioStarted = true;
  // A person closes the ads in a window; a script or a headless run drives them itself.
  AdSdk::setInteractive(!s.options.headless && !s.script && !s.runner);
  applyAdSettings();
  GameSwitches::Validate();
#if defined(__EMSCRIPTEN__)
  useBrowserLanguages();
#endif
  ParentSettings::ApplyAtLaunch();
  return -1;
}

int startScreen() {
  State& s = state();
  if (!openScreen(s.options, s.dataDir, s)) {
    printError("cannot open the window (try --headless)");
    s.window.reset();
    return 1;
  }
#if defined(__EMSCRIPTEN__)
  if (s.window) watchPageEvents();
#endif
  return -1;
}

int startFirstScene() {
  State& s = state();
  installSubsystems();
  SceneFade::install();
  Engine::get().loadNow(s.options.startScene.empty() ? firstScene() : s.options.startScene);
  s.lastFrame = std::chrono::steady_clock::now();
  return -1;
}

constexpr int (*kLaterStartParts[])() = {startSound, startScreen, startFirstScene};

#if defined(__EMSCRIPTEN__)
// The browser's frame: the start-up's later parts first, one a frame.
bool browserFrame() {
  State& s = state();
  if (s.startPartsDone < std::size(kLaterStartParts)) {
    const int code = kLaterStartParts[s.startPartsDone++]();
    if (code < 0) return true;
    s.exitCode = code;
    return false;
  }
  return Program::frame();
}
#endif
}  // namespace

int Program::start(const ProgramOptions& options) {
  if (int code = startWithInput(options); code >= 0) return code;
  for (auto part : kLaterStartParts) {
    if (int code = part(); code >= 0) {
      finish();
      return code;
    }
  }
  return -1;
}

bool Program::frame() {
  State& s = state();
  if (nv::quitRequested()) return false;

  ++s.frames;
  if (s.window) {
    // The window sends the pause and resume notifications itself.
    s.window->pollEvents();
    if (s.window->quitRequested()) return false;
    followPause(s);
    if (s.window->isPaused() && !s.script) {
      // A paused window shows nothing new: the loop rests as on a still screen till an event comes.
      ++s.stillFrames;
      s.lastFrame = std::chrono::steady_clock::now();
      return true;
    }
  }

  if (s.script && !s.script->nextFrame()) {
    s.exitCode = s.script->exitCode();
    return false;
  }
  if (s.runner && !s.runner->nextFrame()) {
    s.exitCode = s.runner->exitCode();
    return false;
  }
  double step = nextStep(s);
  s.steppedSeconds += step;
  stepFrame(step);
  followPause(s);
  if (s.script) s.script->frameDone();
  if (s.runner) {
    s.runner->frameDone();
    if (s.runner->finished()) {
      s.exitCode = s.runner->exitCode();
      return false;
    }
  }
  // A scene loaded at the end of this frame has not started yet: keep the last picture a frame longer.
  bool drawable = !Engine::get().loadedThisFrame();
  bool presentedNow = false;
  if (s.window && drawable) {
    const DrawList list = DrawList::build();
    presentedNow = readyToShow(*s.window, list) && s.window->present(list);
  }
  s.stillFrames = presentedNow ? 0 : s.stillFrames + 1;
  if (presentedNow && s.markers && s.presented++ == 0) {
    std::fprintf(stderr, "first-frame %.1f%s\n", msSinceProcessStart(s), cpuSoFar().c_str());
    std::fflush(stderr);
  }
  if (countsAsked) {
    countsAsked = 0;
    std::fprintf(stderr, "counts %lld presented %lld\n", s.frames, s.presented);
    std::fflush(stderr);
  }

  // Headless without a script is a start-up check: one frame and done.
  if (s.options.headless && !s.script && !s.runner) return false;
  return !nv::quitRequested();
}

int Program::finish() {
  State& s = state();
  if (s.markers) std::fprintf(stderr, "frames %lld presented %lld\n", s.frames, s.presented);
  s.markers = false;
  if (s.window) s.window->close();
  s.window.reset();
  if (s.runner && !s.runner->finished()) {
    s.runner->programEnded();
    s.exitCode = s.runner->exitCode();
  }
  s.runner.reset();
  DesktopBridge::get().setSystemHandlers({});
  if (s.audioStarted) Audio::shutdown();
  s.audioStarted = false;
  // The store writes through; a fresh memory store lets go of the settings file.
  Prefs::install(nullptr);
  s.script.reset();
  Time::setRealClock(nullptr);
  return s.exitCode;
}

int Program::main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  ProgramOptions options;
  std::string error;
  if (!parseArguments(args, options, error)) {
    printError(error);
    return kExitBadInput;
  }
  if (options.help) {
    std::fputs(usage().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::puts("nomvia " NOMVIA_VERSION);
    return 0;
  }
#if defined(__EMSCRIPTEN__)
  if (int code = startWithInput(options); code >= 0) return code;
  runBrowserLoop(
      browserFrame, [] { finish(); }, followPage);
  return 0;
#endif
  if (int code = start(options); code >= 0) return code;

  // The desktop loop; the browser calls frame() from its own. It sleeps to the next frame time
  // itself: a still screen presents nothing, so vsync would not hold it back.
  const auto period = std::chrono::duration<double>(1.0 / options.fps);
  bool paced = !options.headless;
  auto next = std::chrono::steady_clock::now();
  while (frame()) {
    // Before the first picture, a frame that only handed over to the next scene (the boot scene
    // to the menu) does not wait: it would hold the first picture back by a whole frame.
    if (!paced || (Screen::presentedFrames() == 0 && Engine::get().loadedThisFrame())) {
      next = std::chrono::steady_clock::now();
      continue;
    }
    // A screen that has stood still a while is looked at less often, and any input wakes it at
    // once: the frame time is the real time, so what runs on time runs as before (a phone's
    // battery, a laptop's fan).
    const State& st = state();
    const bool resting = st.window && !st.script && !st.runner && st.stillFrames >= kStillFramesBeforeRest;
    next +=
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(resting ? kRestingPeriod : period);
    auto now = std::chrono::steady_clock::now();
    if (next <= now) next = now;
    else if (resting) st.window->waitForEvents(std::chrono::duration<double>(next - now).count());
    else std::this_thread::sleep_for(next - now);
  }
  return finish();
}

}  // namespace nv
