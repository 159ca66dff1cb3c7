#pragma once
// Runs the built game binary as a child process, for the end-to-end suites.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace nv::testing {

struct RunResult {
  int exitCode = -1;  // -1 when the child did not exit normally
  std::string out;
  std::string err;
  std::vector<std::string> outLines() const {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void writeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A fresh directory for one test, removed with it. HOME and XDG_DATA_HOME point inside it (and
// XDG_CACHE_HOME is unset, so the cache is under that HOME), so a run never reaches the real home.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nomvia-test-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (char* made = mkdtemp(buf.data())) path_ = made;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Runs NOMVIA_BINARY with `args`, standard input from `input`, in `dir`, without the environment
// variables named in `unset`, and without the system's language, so the game shows English. Its
// settings files are looked for in `dir`: config/nomvia/config.json and etc-xdg/nomvia/config.json.
inline RunResult runBinary(const TempDir& dir, const std::vector<std::string>& args,
                           const std::string& input = "", const std::vector<std::string>& unset = {}) {
  auto inPath = dir / ".stdin", outPath = dir / ".stdout", errPath = dir / ".stderr";
  writeFile(inPath, input);

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    bool dropped = entry.rfind("HOME=", 0) == 0 || entry.rfind("XDG_DATA_HOME=", 0) == 0 ||
                   entry.rfind("XDG_CONFIG_HOME=", 0) == 0 || entry.rfind("XDG_CONFIG_DIRS=", 0) == 0 ||
                   entry.rfind("XDG_CACHE_HOME=", 0) == 0;
    for (const char* language : {"LANGUAGE=", "LC_ALL=", "LC_MESSAGES=", "LANG="})
      dropped = dropped || entry.rfind(language, 0) == 0;
    for (const std::string& name : unset) dropped = dropped || entry.rfind(name + "=", 0) == 0;
    if (!dropped) env.push_back(entry);
  }
  env.push_back("HOME=" + (dir / "home").string());
  env.push_back("XDG_DATA_HOME=" + (dir / "xdg").string());
  // The machine's own settings files never reach a test: these folders start empty.
  env.push_back("XDG_CONFIG_HOME=" + (dir / "config").string());
  env.push_back("XDG_CONFIG_DIRS=" + (dir / "etc-xdg").string());
  env.push_back("SDL_AUDIODRIVER=dummy");

  std::vector<std::string> argv = {NOMVIA_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv, cenv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  for (auto& e : env) cenv.push_back(e.data());
  cenv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, dir.path().c_str());

  RunResult result;
  pid_t pid = 0;
  if (posix_spawn(&pid, NOMVIA_BINARY, &actions, nullptr, cargv.data(), cenv.data()) == 0) {
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  result.out = readFile(outPath);
  result.err = readFile(errPath);
  return result;
}

}  // namespace nv::testing
