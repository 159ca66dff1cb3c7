#pragma once
#include <cstddef>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdSettings.h"
#include "platform/math/Math.h"

namespace nv {

// One parsed line of an automation script. Parsing checks the form of the line and every value it
// gives, with the limits of the code that takes it; whether the objects and scenes it names exist is
// checked when it runs.
struct ScriptCommand {
  enum class Kind {
    Frames,
    Wait,
    Tap,
    Down,
    Move,
    Up,
    Drag,
    KeyBack,
    Key,  // a highlight key: args[0] is tab, space, enter, left, right, up or down
    Load,
    Pause,
    Resume,
    Dump,
    Prefs,
    SetPref,
    DelPref,
    Events,
    Ads,
    Shot,
    Quit
  };
  Kind kind = Kind::Frames;
  int line = 0;
  std::string text;               // the line as written, for messages
  std::vector<std::string> args;  // object paths, scene, key, file; for ads the words after "ads"
  long long frames = 0;           // frames, drag
  double seconds = 0;             // wait
  Vec2 point;                     // down, move, up
  bool intValue = false;          // set-pref: int (else string)
  int number = 0;                 // set-pref int value, ads error code
  std::string value;              // set-pref string value
  AdSetting ads;                  // ads, checked
};

// Parses one script line. Blank and comment-only lines give no command. `#` starts a comment at the
// start of a line or after a space (so `mlevel/#0` is a path, not a comment), outside double quotes.
// `set-pref KEY string VALUE` takes the rest of the line, or a JSON string when it starts with '"'.
bool parseScriptLine(const std::string& text, int line, std::optional<ScriptCommand>& out,
                     std::string& error);

// Limits well above any real script, so a file or pipe without end (/dev/zero) is refused, exit 2.
constexpr std::size_t kMaxScriptLineBytes = 64 * 1024;
constexpr std::size_t kMaxScriptFileBytes = 16 * 1024 * 1024;

// Reads a whole script file and parses every line, so a bad line stops the run before anything
// happens. `error` names the file, or the line and its text.
bool loadScriptFile(const std::string& path, std::vector<ScriptCommand>& out, std::string& error);

// Runs a script against the live engine, one frame at a time: the program asks `nextFrame()` before
// each frame and calls `frameDone()` after it. Commands that need no frame (dump, prefs, set-pref, ...)
// run inside `nextFrame()`, in order, up to the next command that does.
class ScriptDriver {
 public:
  // A script read whole beforehand.
  ScriptDriver(std::vector<ScriptCommand> commands, int fps);
  // A script read line by line as it runs (stdin), each line checked before it runs.
  ScriptDriver(std::istream& in, int fps);

  // Runs commands until one needs a frame and prepares that frame's input. False when the script is
  // over: at its end, after `quit`, or after a failing line (see exitCode()).
  bool nextFrame();
  void frameDone();

  bool finished() const { return finished_; }
  int exitCode() const { return exitCode_; }

 private:
  // A command's frames: `before(i)` runs ahead of its i-th frame (queues input).
  struct Step {
    std::function<void(long long)> before;
    long long total = 0;
    long long done = 0;
  };

  std::vector<ScriptCommand> commands_;
  size_t nextCommand_ = 0;
  std::istream* stream_ = nullptr;
  int streamLine_ = 0;
  int fps_;
  std::optional<Step> step_;
  // A `load` whose frame has not yet shown the scene: the game may load a scene of its own in the
  // same frame (the boot scene does, on the first frame), so the load is asked for once more. Behind
  // a full-screen ad no load happens; it waits until the ad has closed.
  std::optional<ScriptCommand> loading_;
  int loadTries_ = 0;
  long long loadCountAsked_ = 0;  // the engine's load count when the load was asked for
  long long loadWaited_ = 0;      // frames waited behind a full-screen ad
  bool finished_ = false;
  int exitCode_ = 0;

  bool readCommand(ScriptCommand& out);
  bool run(const ScriptCommand& command, std::string& error);
  bool runInput(const ScriptCommand& command, std::string& error);
  bool runScene(const ScriptCommand& command, std::string& error);
  bool runQuery(const ScriptCommand& command, std::string& error);
  // Starts a step of `n` frames (none when n <= 0).
  void playFrames(long long n, std::function<void(long long)> before);
  void askForLoad(const std::string& scene);
  void fail(int line, const std::string& text, const std::string& error);
  void finish(int code);
};

}  // namespace nv
