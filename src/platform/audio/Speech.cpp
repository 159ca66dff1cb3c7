#include "platform/audio/Speech.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

#include "platform/core/Log.h"
#include "platform/storage/Files.h"

namespace nv {

namespace {

bool speechOn = false;  // Audio::init turns it on with a real device

// What espeak-ng makes of a line in our voice; a kept file unlike it is spoken again.
constexpr int kSpokenRate = 22050;
constexpr double kMinSpokenSeconds = 0.05;
constexpr double kMaxSpokenSeconds = 30;  // a prompt is a few words
[[maybe_unused]] constexpr std::size_t kMaxWavBytes =
    static_cast<std::size_t>(kMaxSpokenSeconds * kSpokenRate) * 2 + 4096;

std::uint32_t le32(const std::vector<std::uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t le16(const std::vector<std::uint8_t>& b, size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// A friendly, slightly slow and high voice; part of the cache key, so changing it speaks anew.
const char* const kVoice = "en-us+f3";

#if !defined(__EMSCRIPTEN__)
const char* const kSpeed = "140";
const char* const kPitch = "60";

// FNV-1a: a stable name for a line's cache file.
std::uint64_t fingerprint(const std::string& text) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

void makeDirs(const std::string& path) {
  for (size_t at = 1; at <= path.size(); ++at)
    if (at == path.size() || path[at] == '/') ::mkdir(path.substr(0, at).c_str(), 0755);
}

// Runs espeak-ng on fixed text, its own output sent to /dev/null.
bool runEspeak(const std::string& text, const std::string& voice, const std::string& wavPath,
               std::string& whyNot) {
  std::vector<std::string> args = {"espeak-ng", "-v", voice, "-s", kSpeed, "-p", kPitch, "-w", wavPath, text};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "espeak-ng", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    whyNot = std::string("cannot start espeak-ng: ") + std::strerror(spawned);
    return false;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) {
      whyNot = "lost track of espeak-ng";
      return false;
    }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    // Some C libraries report a program that cannot be found as the child's exit status 127.
    whyNot = WIFEXITED(status) && WEXITSTATUS(status) == 127 ? "cannot start espeak-ng" : "espeak-ng failed";
    return false;
  }
  return true;
}
#endif

}  // namespace

void Speech::setEnabled(bool enabled) { speechOn = enabled; }
bool Speech::enabled() { return speechOn; }

std::string Speech::cacheDir() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::string(xdg) + "/nomvia/voice";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.cache/nomvia/voice";
  return "/tmp/nomvia-voice";
}

bool Speech::readWav(const std::vector<std::uint8_t>& b, Result& out) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return false;
  int rate = 0;
  bool pcm16mono = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::uint32_t size = le32(b, at + 4);
    const size_t body = at + 8;
    const size_t available = b.size() - body;
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16 && available >= 16) {
      pcm16mono = le16(b, body) == 1 && le16(b, body + 2) == 1 && le16(b, body + 14) == 16;
      rate = static_cast<int>(le32(b, body + 4));
    } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
      if (!pcm16mono || rate <= 0) return false;
      // A writer that streams leaves the size unknown: the data then runs to the end.
      const size_t bytes = std::min<size_t>(size, available) & ~size_t{1};
      out.samples.resize(bytes / 2);
      for (size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] = static_cast<std::int16_t>(le16(b, body + 2 * i));
      out.sampleRate = rate;
      return true;
    }
    if (size > available) return false;
    at = body + size + (size & 1);
  }
  return false;
}

std::string Speech::unusable(const Result& clip) {
  if (clip.sampleRate != kSpokenRate)
    return "its rate is " + std::to_string(clip.sampleRate) + " Hz, not " + std::to_string(kSpokenRate);
  if (clip.samples.empty()) return "it holds no sound";
  const double seconds = static_cast<double>(clip.samples.size()) / clip.sampleRate;
  if (seconds >= kMinSpokenSeconds && seconds <= kMaxSpokenSeconds) return "";
  char text[96];
  std::snprintf(text, sizeof text, "it lasts %.2f s, not %.2f to %.0f s", seconds, kMinSpokenSeconds,
                kMaxSpokenSeconds);
  return text;
}

#if !defined(__EMSCRIPTEN__)
namespace {
// The samples of the wav file at `path` when they are a usable spoken line; else `whyNot` says why
// (empty when there is no file).
bool readSpoken(const std::string& path, Speech::Result& out, std::string& whyNot) {
  std::vector<std::uint8_t> bytes;
  out = Speech::Result{};
  if (!readWholeFile(path, bytes, kMaxWavBytes, &whyNot)) return false;
  if (!Speech::readWav(bytes, out)) {
    whyNot = "it is not a mono 16-bit wav file";
  } else {
    whyNot = Speech::unusable(out);
  }
  if (whyNot.empty()) return true;
  out = Speech::Result{};
  return false;
}
}  // namespace

// espeak-ng's samples play through the mixer (the browser speaks itself: web/BrowserSpeech.cpp).
bool Speech::speaksItself() { return false; }
bool Speech::speakAloud(const std::string&, float) { return false; }
#endif

std::string Speech::voiceOrDefault(const std::string& voice) {
  if (voice.empty() || voice.size() > 40 || voice[0] == '-') return kVoice;
  for (char c : voice)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '+' && c != '_') return kVoice;
  return voice;
}

Speech::Result Speech::say(const std::string& text, const std::string& voice) {
  Result result;
  const std::string spokenBy = voiceOrDefault(voice);
  if (text.empty() || text[0] == '-') {
    result.whyNot = "a line must be words, not an option";  // the program would read it as one
    return result;
  }
#if defined(__EMSCRIPTEN__)
  (void)spokenBy;
  result.whyNot = "no speech program in the browser";
#else
  const std::string key = spokenBy + "|" + kSpeed + "|" + kPitch + "|" + text;
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.wav", static_cast<unsigned long long>(fingerprint(key)));
  const std::string dir = cacheDir();
  const std::string path = dir + "/" + name;
  std::string whyNot;
  if (readSpoken(path, result, whyNot)) return result;
  if (!whyNot.empty())
    Log::write("the kept spoken line " + path + " is not used (" + whyNot + "); it is made again");

  makeDirs(dir);
  // Written aside and renamed, so a second game running at the same time never reads half a file.
  const std::string part = path + "." + std::to_string(::getpid()) + ".part";
  ::unlink(part.c_str());  // a pipe left in its place would stop espeak-ng for ever
  if (!runEspeak(text, spokenBy, part, result.whyNot)) {
    ::unlink(part.c_str());
    return result;
  }
  if (!readSpoken(part, result, whyNot)) {
    ::unlink(part.c_str());
    result = Result{};
    result.whyNot = "espeak-ng wrote no usable sound: " + (whyNot.empty() ? std::string("no file") : whyNot);
    return result;
  }
  // Renaming replaces whatever held the name, a named pipe included.
  if (std::rename(part.c_str(), path.c_str()) != 0) ::unlink(part.c_str());
#endif
  return result;
}

}  // namespace nv
