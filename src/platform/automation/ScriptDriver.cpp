/*
 * Turns lines of script text into commands and plays them against the engine frame by frame. A
 * script file is parsed whole before anything runs, while a driver on a stream reads a line only
 * when it needs the next command. nextFrame() belongs before each engine frame: it runs commands
 * until one sets step_, then queues that step's input. frameDone() belongs after the frame: it
 * counts the step down and then follows a pending load. The first error goes to standard error and
 * ends the script with exit code 2; a normal end gives 0.
 */
#include "platform/automation/ScriptDriver.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/ads/AdSdk.h"
#include "platform/ads/AdSettings.h"
#include "platform/automation/Dump.h"
#include "platform/automation/ObjectPath.h"
#include "platform/core/Engine.h"
#include "platform/core/Events.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/math/Parse.h"
#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Prefs.h"

namespace nv {

namespace {

using Kind = ScriptCommand::Kind;

// The moves of a `drag` without FRAMES; with the press and the release it takes 12 frames.
constexpr long long kDefaultDragFrames = 10;
// frames/wait beyond this are surely a typo (over 4 days at 60 fps).
constexpr long long kMaxFrames = 24LL * 3600 * 60 * 4;
// ⌈S × fps⌉ without 0.1 × 60 = 6.0000000001 turning into 7.
constexpr double kCeilSlack = 1e-9;

// `key` maps to KeyBack for every key name at first; parseInputArgs() changes the kind to Key when
// the argument is one of highlightKeys().
const std::map<std::string, Kind>& commandNames() {
  static const std::map<std::string, Kind> names = {
      {"frames", Kind::Frames}, {"wait", Kind::Wait},        {"tap", Kind::Tap},
      {"down", Kind::Down},     {"move", Kind::Move},        {"up", Kind::Up},
      {"drag", Kind::Drag},     {"key", Kind::KeyBack},      {"load", Kind::Load},
      {"pause", Kind::Pause},   {"resume", Kind::Resume},    {"dump", Kind::Dump},
      {"prefs", Kind::Prefs},   {"set-pref", Kind::SetPref}, {"del-pref", Kind::DelPref},
      {"events", Kind::Events}, {"ads", Kind::Ads},          {"shot", Kind::Shot},
      {"quit", Kind::Quit},
  };
  return names;
}

// The parser accepts only these names, which is what lets runInput() look them up with at()
// without a check.
const std::map<std::string, Input::Key>& highlightKeys() {
  static const std::map<std::string, Input::Key> keys = {
      {"tab", Input::Key::Tab},   {"space", Input::Key::Space}, {"enter", Input::Key::Enter},
      {"left", Input::Key::Left}, {"right", Input::Key::Right}, {"up", Input::Key::Up},
      {"down", Input::Key::Down},
  };
  return keys;
}

// '\r' counts as space because script files are read as raw bytes, so a CRLF line still has it at
// its end.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A word and where it starts in its line, so that restFrom() can go back to the text with its
// inner spaces intact.
struct Token {
  std::string text;
  size_t offset;
};

// The line without its comment. Inside double quotes a '#' is text (quoted set-pref values).
std::string stripComment(const std::string& line) {
  bool quoted = false;
  // A '#' starts a comment only at the start of the line or after a space, since object paths use
  // it too: `tap List/#2 # third` keeps `tap List/#2 `.
  for (size_t i = 0; i < line.size(); ++i) {
    // Skips the escaped character, so that \" inside a quoted value does not end the quotes.
    if (quoted && line[i] == '\\') ++i;
    else if (line[i] == '"') quoted = !quoted;
    else if (!quoted && line[i] == '#' && (i == 0 || isSpace(line[i - 1]))) return line.substr(0, i);
  }
  return line;
}

// Quotes mean nothing here: `set-pref k string "a b"` gives five tokens, which is why
// parseSetPref() takes its string from restFrom() and not from a single token.
std::vector<Token> tokenize(const std::string& line) {
  std::vector<Token> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isSpace(line[i])) ++i;
    size_t start = i;
    while (i < line.size() && !isSpace(line[i])) ++i;
    if (i > start) out.push_back({line.substr(start, i - start), start});
  }
  return out;
}

// From the token to the end of the line, without trailing spaces. A token has at least one
// character that is not a space, so the result is never empty.
std::string restFrom(const std::string& line, const Token& token) {
  size_t end = line.size();
  while (end > token.offset && isSpace(line[end - 1])) --end;
  return line.substr(token.offset, end - token.offset);
}

bool parseInt(const std::string& s, int& out) {
  long long value = 0;
  if (!parseWholeNumber(s, INT_MIN, INT_MAX, value)) return false;
  out = static_cast<int>(value);
  return true;
}

bool parseNumber(const std::string& s, double& out) { return parseDecimal(s, out); }

// `min` is 0 for `frames`, where doing nothing is allowed, and 1 for the moves of a drag.
bool parseFrameCount(const std::string& s, long long min, long long& out, std::string& error) {
  if (!parseWholeNumber(s, min, kMaxFrames, out)) {
    error = quotedText(s) + " is not a whole number of frames from " + std::to_string(min) + " to " +
            std::to_string(kMaxFrames);
    return false;
  }
  return true;
}

// The upper limit is kMaxFrames counted at 60 frames a second, whatever rate the driver runs at:
// 20736000 / 60 allows up to 345600 seconds.
bool parseSeconds(const std::string& s, double& out, std::string& error) {
  if (!parseNumber(s, out) || out < 0 || out * 60 > kMaxFrames) {
    error = quotedText(s) + " is not a number of seconds (0 or more)";
    return false;
  }
  return true;
}

// `min` and `max` count the arguments after the command's name. `t` must hold at least that name,
// or the subtraction wraps round; parseScriptLine() returns early on a line without tokens.
bool checkArgs(const std::vector<Token>& t, size_t min, size_t max, const char* usage, std::string& error) {
  size_t n = t.size() - 1;
  if (n < min || n > max) {
    error = std::string("expected: ") + usage;
    return false;
  }
  return true;
}

// Checked in full here, with the ad network's own limits, so a file script fails before it starts.
bool parseAds(const std::vector<Token>& t, ScriptCommand& c, std::string& error) {
  for (size_t i = 1; i < t.size(); ++i) c.args.push_back(t[i].text);
  return parseAdSetting(c.args, c.ads, error);
}

bool parseSetPref(const std::string& line, const std::vector<Token>& t, ScriptCommand& c,
                  std::string& error) {
  // The least is four tokens: the command, the key, the type and one word of value.
  static const char* kUsage = "set-pref KEY int|string VALUE";
  if (t.size() < 4) {
    error = std::string("expected: ") + kUsage;
    return false;
  }
  c.args = {t[1].text};
  if (t[2].text == "int") {
    // Tells runQuery() which setter to call. An int must be a single token, while a string runs to
    // the end of the line.
    c.intValue = true;
    if (t.size() != 4 || !parseInt(t[3].text, c.number)) {
      error = quotedText(restFrom(line, t[3])) + " is not a whole number from " + std::to_string(INT_MIN) +
              " to " + std::to_string(INT_MAX);
      return false;
    }
  } else if (t[2].text == "string") {
    c.value = restFrom(line, t[3]);
    // A quoted value is a JSON string, for empty values, edge spaces or a '#'.
    if (c.value[0] == '"') {
      // With exceptions off, bad JSON comes back as a discarded value instead of a throw. Text
      // after the closing quote is bad JSON too, so `"a" b` is refused.
      auto parsed = nlohmann::json::parse(c.value, nullptr, false);
      if (parsed.is_discarded() || !parsed.is_string()) {
        error = "bad quoted string " + c.value;
        return false;
      }
      c.value = parsed.get<std::string>();
    }
  } else {
    error = "type must be int or string, not " + quotedText(t[2].text);
    return false;
  }
  return true;
}

// Reads t[1] and t[2] unchecked, so checkArgs() has to come first.
bool parsePoint(const std::vector<Token>& t, ScriptCommand& c, std::string& error) {
  double x = 0, y = 0;
  if (!parseNumber(t[1].text, x) || !parseNumber(t[2].text, y)) {
    error = "X and Y must be numbers (window pixels)";
    return false;
  }
  c.point = {static_cast<float>(x), static_cast<float>(y)};
  return true;
}

bool endsWithPng(const std::string& path) {
  // At least one character must stand before the extension, so `.png` alone is refused.
  if (path.size() < 5) return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& ch : tail) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return tail == ".png";
}

// One JSON value a line, flushed at once so that a program reading the output through a pipe gets
// each answer before the next command. Bytes that are not valid UTF-8 are replaced, where the
// default handler would throw.
void print(const nlohmann::json& value) {
  std::string line = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// An overload of its own because ordered_json keeps its keys in the order they were added, while
// the plain type sorts them.
void print(const nlohmann::ordered_json& value) {
  std::string line = value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// Called when a command starts, not when it is parsed, so a path may name an object that an
// earlier command brought up.
bool placeOf(const std::string& path, Vec2& out, std::string& error) {
  GameObject* object = resolveObjectPath(path, error);
  if (!object) return false;
  auto centre = onScreenCenter(object);
  if (!centre) {
    error = "object " + quotedText(path) + " is not on screen";
    return false;
  }
  out = *centre;
  return true;
}

}  // namespace

namespace {

// The commands that take frames, most of them queueing input ahead of each; the rest run
// between frames.
bool takesFrames(Kind kind) {
  // Parsing and running both branch on this answer. A new kind that takes frames must be listed
  // here, or it goes to parseOtherArgs() and runQuery(), whose default cases accept it without
  // doing anything.
  switch (kind) {
    case Kind::Frames:
    case Kind::Wait:
    case Kind::Tap:
    case Kind::Down:
    case Kind::Move:
    case Kind::Up:
    case Kind::Drag:
    case Kind::KeyBack:
    case Kind::Key:
      return true;
    default:
      return false;
  }
}

bool parseInputArgs(const std::vector<Token>& t, ScriptCommand& c, std::string& error) {
  switch (c.kind) {
    case Kind::Frames:
      return checkArgs(t, 1, 1, "frames N", error) && parseFrameCount(t[1].text, 0, c.frames, error);
    case Kind::Wait:
      return checkArgs(t, 1, 1, "wait S", error) && parseSeconds(t[1].text, c.seconds, error);
    case Kind::Tap:
      if (!checkArgs(t, 1, 1, "tap NAME", error)) return false;
      c.args = {t[1].text};
      return true;
    case Kind::Down:
    case Kind::Move:
    case Kind::Up: {
      std::string usage = t[0].text + " X Y";
      return checkArgs(t, 2, 2, usage.c_str(), error) && parsePoint(t, c, error);
    }
    case Kind::Drag:
      if (!checkArgs(t, 2, 3, "drag NAME1 NAME2 [FRAMES]", error)) return false;
      c.args = {t[1].text, t[2].text};
      c.frames = kDefaultDragFrames;
      // Four tokens mean FRAMES was given; otherwise the default set above stands.
      return t.size() != 4 || parseFrameCount(t[3].text, 1, c.frames, error);
    case Kind::KeyBack:
      if (t.size() == 2 && t[1].text == "back") return true;
      // Any other name than `back` becomes a Key command here, so takesFrames() has to answer the
      // same for both kinds.
      if (t.size() == 2 && highlightKeys().count(t[1].text)) {
        c.kind = Kind::Key;
        c.args = {t[1].text};
        return true;
      }
      error = "expected: key back|tab|space|enter|left|right|up|down";
      return false;
    default:
      return true;
  }
}

// The scene, queries and stored settings.
bool parseOtherArgs(const std::string& body, const std::vector<Token>& t, ScriptCommand& c,
                    std::string& error) {
  switch (c.kind) {
    case Kind::Load:
      if (!checkArgs(t, 1, 1, "load SCENE", error)) return false;
      c.args = {t[1].text};
      return true;
    case Kind::Dump:
      if (!checkArgs(t, 0, 1, "dump [NAME]", error)) return false;
      if (t.size() == 2) c.args = {t[1].text};
      return true;
    case Kind::SetPref:
      return parseSetPref(body, t, c, error);
    case Kind::DelPref:
      if (!checkArgs(t, 1, 1, "del-pref KEY", error)) return false;
      c.args = {t[1].text};
      return true;
    case Kind::Ads:
      return parseAds(t, c, error);
    case Kind::Shot:
      if (!checkArgs(t, 1, 1, "shot FILE.png", error)) return false;
      if (!endsWithPng(t[1].text)) {
        error = "the file name must end in .png";
        return false;
      }
      c.args = {t[1].text};
      return true;
    case Kind::Pause:
    case Kind::Resume:
    case Kind::Prefs:
    case Kind::Events:
    case Kind::Quit:
      return checkArgs(t, 0, 0, t[0].text.c_str(), error);
    default:
      return true;
  }
}

}  // namespace

// True with `out` empty means a blank or comment-only line, which callers skip but still count.
// `line` is only stored, for later messages.
bool parseScriptLine(const std::string& text, int line, std::optional<ScriptCommand>& out,
                     std::string& error) {
  out.reset();
  std::string body = stripComment(text);
  std::vector<Token> t = tokenize(body);
  if (t.empty()) return true;

  auto known = commandNames().find(t[0].text);
  if (known == commandNames().end()) {
    error = "unknown command " + quotedText(t[0].text);
    return false;
  }
  ScriptCommand c;
  c.kind = known->second;
  c.line = line;
  // The line as written, comment included, so that a failure while running can still quote it.
  c.text = text;
  while (!c.text.empty() && isSpace(c.text.back())) c.text.pop_back();

  // Only set-pref needs `body`, the line without its comment, because its value may hold spaces
  // that the tokens have lost.
  if (!(takesFrames(c.kind) ? parseInputArgs(t, c, error) : parseOtherArgs(body, t, c, error))) return false;
  out = std::move(c);
  return true;
}

namespace {
// The line and the reason made safe for a terminal: a NUL or an escape sequence in the line must
// not hide the reason, and a very long line is shortened.
constexpr size_t kShownLineBytes = 80;
constexpr size_t kShownErrorBytes = 400;

std::string lineMessage(int line, const std::string& text, const std::string& error) {
  std::string shown = text;
  while (!shown.empty() && isSpace(shown.back())) shown.pop_back();
  return "script line " + std::to_string(line) + " (" + printableText(shown, kShownLineBytes) +
         "): " + printableText(error, kShownErrorBytes);
}
}  // namespace

namespace {
// Used by loadScriptFile() before a script starts and by runScene() when a load runs; for commands
// read from a stream the second is the only check.
bool sceneKnown(const std::string& scene, std::string& error) {
  if (Scenes::has(scene)) return true;
  std::string known;
  for (auto& name : Scenes::names()) known += (known.empty() ? "" : ", ") + name;
  error = "no scene named " + quotedText(scene) + " (scenes: " + known + ")";
  return false;
}
}  // namespace

namespace {
// One line of at most kMaxScriptLineBytes, without its newline; false at the end of the input or
// when it cannot be read (`in` is then bad). `tooLong` is set, with the line's start kept, when
// no newline comes in time.
bool readLine(std::istream& in, std::string& text, bool& tooLong) {
  text.clear();
  tooLong = false;
  // Bytes are taken from the buffer directly, which leaves the stream's state bits alone, so each
  // way out at the end or on an error sets them by hand.
  std::streambuf* source = in.rdbuf();
  for (;;) {
    int c = 0;
    // The file buffer throws on a read error (a directory, a failing disk) whatever the stream's
    // exception mask says.
    try {
      c = source->sbumpc();
    } catch (const std::exception&) {
      in.setstate(std::ios::badbit);
      return false;
    }
    if (c == std::char_traits<char>::eof()) {
      // Standard input reads through C's stream, which tells a read error from the end only here.
      if (&in == &std::cin && std::ferror(stdin)) {
        in.setstate(std::ios::badbit);
        return false;
      }
      in.setstate(std::ios::eofbit);
      // A last line without a newline still counts as a line; no text at all is the end.
      return !text.empty();
    }
    if (c == '\n') return true;
    // Tested before the byte is added, so a line of exactly the limit passes when its newline
    // comes next. Here the extra byte is already taken and the rest of the line is unread, so the
    // caller must stop reading.
    if (text.size() == kMaxScriptLineBytes) {
      tooLong = true;
      return true;
    }
    text += static_cast<char>(c);
  }
}

std::string tooLongLine() { return "is longer than " + std::to_string(kMaxScriptLineBytes) + " bytes"; }
}  // namespace

bool loadScriptFile(const std::string& path, std::vector<ScriptCommand>& out, std::string& error) {
  std::error_code ec;
  // The error_code form does not throw; if the path cannot be examined, the open below reports it.
  if (std::filesystem::is_directory(path, ec)) {
    error = "cannot read script " + path + ": it is a directory";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read script " + path;
    return false;
  }
  // Emptied only once the file is open. After a later failure it holds the commands ahead of the
  // bad line, so a caller must go by the return value.
  out.clear();
  std::string text;
  int line = 0;
  std::size_t bytes = 0;
  bool tooLong = false;
  while (readLine(in, text, tooLong)) {
    ++line;
    // The 1 stands for the newline, so a file of nothing but empty lines reaches the limit too.
    bytes += text.size() + 1;
    if (tooLong) {
      error = path + ": " + lineMessage(line, text, tooLongLine());
      return false;
    }
    if (bytes > kMaxScriptFileBytes) {
      error = path + ": is larger than " + std::to_string(kMaxScriptFileBytes) + " bytes";
      return false;
    }
    std::optional<ScriptCommand> command;
    // The scenes are registered before a script is read, so a misspelt `load` stops it up front too.
    if (!parseScriptLine(text, line, command, error) ||
        (command && command->kind == Kind::Load && !sceneKnown(command->args[0], error))) {
      error = path + ": " + lineMessage(line, text, error);
      return false;
    }
    if (command) out.push_back(std::move(*command));
  }
  // readLine() returns false both at the end and on a read error; only the bad bit tells them
  // apart, and without this test a half-read script would pass as complete.
  if (in.bad()) {
    error = "cannot read script " + path;
    return false;
  }
  return true;
}

namespace {
// Requests in all: the first one and one more when the game loaded a different scene.
constexpr int kLoadTries = 2;
// A headless full-screen ad closes by itself within the longest video; a load still waiting after
// that has gone wrong.
constexpr double kMaxLoadWaitSeconds = kMaxAdSeconds + 2;
}  // namespace

ScriptDriver::ScriptDriver(std::vector<ScriptCommand> commands, int fps)
    : commands_(std::move(commands)), fps_(fps) {
  // Recording starts before any command runs, so an `events` line late in the script can also
  // report what happened ahead of it.
  for (auto& c : commands_)
    if (c.kind == Kind::Events) PlatformEvents::setRecording(true);
}

// Only a pointer to the stream is kept, so it must outlive the driver.
ScriptDriver::ScriptDriver(std::istream& in, int fps) : stream_(&in), fps_(fps) {
  // Any line to come may read the events.
  PlatformEvents::setRecording(true);
}

// False means no command: either the script has ended, or a bad line or read error has already
// called finish(2). nextFrame() tells the two apart by finished_.
bool ScriptDriver::readCommand(ScriptCommand& out) {
  if (!stream_) {
    if (nextCommand_ >= commands_.size()) return false;
    out = commands_[nextCommand_++];
    return true;
  }
  std::string text;
  bool tooLong = false;
  while (readLine(*stream_, text, tooLong)) {
    // Blank and comment lines are counted too, so messages give the line's place in the input.
    ++streamLine_;
    std::optional<ScriptCommand> command;
    std::string error;
    if (tooLong) {
      fail(streamLine_, text, tooLongLine());
      return false;
    }
    if (!parseScriptLine(text, streamLine_, command, error)) {
      fail(streamLine_, text, error);
      return false;
    }
    if (command) {
      out = std::move(*command);
      return true;
    }
  }
  if (stream_->bad()) {
    std::string message =
        "nomvia: cannot read the script from standard input after line " + std::to_string(streamLine_) + "\n";
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fflush(stderr);
    finish(2);
  }
  return false;
}

bool ScriptDriver::nextFrame() {
  // Commands that need no frame run one after another here, all before the same frame. A failing
  // one sets finished_, which also ends the loop.
  while (!finished_ && !step_) {
    ScriptCommand command;
    if (!readCommand(command)) {
      // Tested first because finish(0) would overwrite the exit code 2 that a failed read has just
      // set.
      if (!finished_) finish(0);
      break;
    }
    std::string error;
    if (!run(command, error)) fail(command.line, command.text, error);
  }
  if (finished_) return false;
  // Gets the index of the coming frame, 0 for the first, as `done` goes up only in frameDone().
  step_->before(step_->done);
  return true;
}

void ScriptDriver::frameDone() {
  // A tap has a total of 2: `done` becomes 1 after the first frame, and 2 after the second drops
  // the step. A pending load is looked at only once no step is left.
  if (step_ && ++step_->done >= step_->total) step_.reset();
  if (step_ || !loading_) return;
  // A copy, because loading_ is reset below while the name is still needed for the message.
  const std::string scene = loading_->args[0];
  // The name alone is not enough: when the script loads the scene already showing, it matches
  // before anything has happened. The changed count proves that a load took place.
  bool loaded = Engine::get().loadCount() != loadCountAsked_;
  if (loaded && Scenes::activeName() == scene) {
    loading_.reset();
    return;
  }
  if (!loaded) {
    // Only the ad ran this frame; the engine still holds the request for its next frame.
    if (++loadWaited_ <= static_cast<long long>(kMaxLoadWaitSeconds * fps_)) {
      // An empty step of one frame makes nextFrame() let that frame pass instead of reading on, so
      // the commands after `load` wait for the scene.
      step_ = Step{[](long long) {}, 1, 0};
      return;
    }
    ScriptCommand failed = std::move(*loading_);
    loading_.reset();
    fail(failed.line, failed.text,
         quotedText(scene) + " was not loaded: a full-screen ad stayed in front of the game");
    return;
  }
  // A load happened but brought up another scene, so the same one is asked for again. loadWaited_
  // is not set back, so both tries share one waiting limit.
  if (++loadTries_ < kLoadTries) {
    askForLoad(scene);
    step_ = Step{[](long long) {}, 1, 0};
    return;
  }
  ScriptCommand failed = std::move(*loading_);
  loading_.reset();
  fail(failed.line, failed.text,
       "the game loaded " + quotedText(Scenes::activeName()) + " instead of " + quotedText(scene));
}

// The count is noted with each request, so frameDone() compares against the latest one and a retry
// does not take the earlier load for its own.
void ScriptDriver::askForLoad(const std::string& scene) {
  Scenes::load(scene);
  loadCountAsked_ = Engine::get().loadCount();
}

void ScriptDriver::fail(int line, const std::string& text, const std::string& error) {
  std::string message = "nomvia: " + lineMessage(line, text, error) + "\n";
  std::fwrite(message.data(), 1, message.size(), stderr);
  std::fflush(stderr);
  finish(2);
}

// Dropping step_ matters when a command fails or quits: no input of an unfinished step is left to
// be queued.
void ScriptDriver::finish(int code) {
  finished_ = true;
  exitCode_ = code;
  step_.reset();
}

bool ScriptDriver::run(const ScriptCommand& c, std::string& error) {
  if (takesFrames(c.kind)) return runInput(c, error);
  switch (c.kind) {
    case Kind::Load:
    case Kind::Pause:
    case Kind::Resume:
    case Kind::Quit:
      return runScene(c, error);
    default:
      return runQuery(c, error);
  }
}

// With n of 0 no step is set, so `frames 0` goes straight on to the next command. A null `before`
// is replaced by a function that does nothing, because nextFrame() calls it without a check.
void ScriptDriver::playFrames(long long n, std::function<void(long long)> before) {
  if (n > 0) step_ = Step{before ? std::move(before) : [](long long) {}, n, 0};
}

namespace {
// Down on `from`, `moves` moves along the line, up on `to`: one event a frame.
std::function<void(long long)> dragInput(Vec2 from, Vec2 to, long long moves) {
  // Everything is captured by value, since the function is called long after runInput() has
  // returned. With 10 moves, frame 0 presses, frames 1 to 10 go from a tenth of the way to the
  // whole of it, and frame 11 releases on `to`.
  return [from, to, moves](long long i) {
    if (i == 0) {
      Input::queue(Input::EventKind::PointerDown, from);
    } else if (i <= moves) {
      float t = static_cast<float>(i) / static_cast<float>(moves);
      Input::queue(Input::EventKind::PointerMove, from + (to - from) * t);
    } else {
      Input::queue(Input::EventKind::PointerUp, to);
    }
  };
}
}  // namespace

bool ScriptDriver::runInput(const ScriptCommand& c, std::string& error) {
  switch (c.kind) {
    case Kind::Frames:
      playFrames(c.frames, nullptr);
      return true;
    case Kind::Wait:
      // At 60 fps `wait 0.11` is 6.6 frames and takes 7. `wait 0` comes out as 0 and takes none.
      playFrames(static_cast<long long>(std::ceil(c.seconds * fps_ - kCeilSlack)), nullptr);
      return true;
    case Kind::Tap: {
      Vec2 at;
      if (!placeOf(c.args[0], at, error)) return false;
      // The point is fixed when the command starts, so the release lands where the press did even
      // if the object moves in between.
      playFrames(2, [at](long long i) {
        Input::queue(i == 0 ? Input::EventKind::PointerDown : Input::EventKind::PointerUp, at);
      });
      return true;
    }
    case Kind::Down:
    case Kind::Move:
    case Kind::Up: {
      Input::EventKind kind = c.kind == Kind::Down   ? Input::EventKind::PointerDown
                              : c.kind == Kind::Move ? Input::EventKind::PointerMove
                                                     : Input::EventKind::PointerUp;
      Vec2 at = c.point;
      playFrames(1, [kind, at](long long) { Input::queue(kind, at); });
      return true;
    }
    case Kind::Drag: {
      Vec2 from, to;
      // Both ends are found before the first frame, so a bad second name fails without leaving the
      // pointer pressed on the first.
      if (!placeOf(c.args[0], from, error) || !placeOf(c.args[1], to, error)) return false;
      // The two extra frames are the press and the release.
      playFrames(c.frames + 2, dragInput(from, to, c.frames));
      return true;
    }
    case Kind::KeyBack:
      playFrames(1, [](long long) { Input::queue(Input::EventKind::BackKey, {}); });
      return true;
    case Kind::Key: {
      // A press taps the highlighted target: down on the first frame, up on the second.
      const Input::Key key = highlightKeys().at(c.args[0]);
      const bool press = key == Input::Key::Space || key == Input::Key::Enter;
      // Only the key itself is queued, on frame 0; the second frame of a press leaves room for the
      // release before the next command runs.
      playFrames(press ? 2 : 1, [key](long long frame) {
        if (frame == 0) Input::queueKey(key);
      });
      return true;
    }
    default:
      return true;
  }
}

// Commands that change what runs: the scene, pause, the end of the script.
bool ScriptDriver::runScene(const ScriptCommand& c, std::string& error) {
  switch (c.kind) {
    case Kind::Load:
      if (!sceneKnown(c.args[0], error)) return false;
      // As the game loads: requested now, it happens at the end of the next frame.
      askForLoad(c.args[0]);
      playFrames(1, nullptr);
      // The whole command is kept, as frameDone() needs its scene to check the result and its line
      // and text for a failure message.
      loading_ = c;
      loadTries_ = 0;
      loadWaited_ = 0;
      return true;
    case Kind::Pause:
    case Kind::Resume:
      Engine::get().notifyPause(c.kind == Kind::Pause);
      return true;
    case Kind::Quit:
      finish(0);
      return true;
    default:
      return true;
  }
}

// Commands that need no frame: they print or change what is stored, the ads or a shot.
bool ScriptDriver::runQuery(const ScriptCommand& c, std::string& error) {
  switch (c.kind) {
    case Kind::Dump: {
      GameObject* subject = nullptr;
      // The path is resolved only when a NAME was given; otherwise `subject` stays null.
      if (!c.args.empty() && !(subject = resolveObjectPath(c.args[0], error))) return false;
      print(dumpWorld(subject));
      return true;
    }
    case Kind::Prefs:
      print(nlohmann::json{{"prefs", storedSettings()}});
      return true;
    case Kind::SetPref:
      if (c.intValue) Prefs::setInt(c.args[0], c.number);
      else Prefs::setString(c.args[0], c.value);
      return true;
    case Kind::DelPref:
      Prefs::deleteKey(c.args[0]);
      return true;
    case Kind::Events: {
      nlohmann::json list = nlohmann::json::array();
      for (auto& e : PlatformEvents::take()) list.push_back(std::move(e));
      print(nlohmann::json{{"events", std::move(list)}});
      return true;
    }
    case Kind::Ads:
      // parseAds() has already checked and filled c.ads, so there is no error to report here.
      AdSdk::applySetting(c.ads);
      return true;
    case Kind::Shot:
      if (!saveShot(c.args[0], Screen::width(), Screen::height())) {
        error = "cannot write " + c.args[0];
        return false;
      }
      return true;
    default:
      return true;
  }
}

}  // namespace nv
