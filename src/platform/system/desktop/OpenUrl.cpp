#include <SDL.h>

#include <string>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

#include "platform/system/System.h"

namespace nv::detail {

#if defined(__linux__)
namespace {
// Openers still running, with the link each was given.
std::vector<std::pair<pid_t, std::string>>& runningOpeners() {
  static std::vector<std::pair<pid_t, std::string>> running;
  return running;
}
}  // namespace

// Only the window hands links to the system (headless runs and tests install no handlers). The
// opener runs on its own, so a browser that stays in front never holds up a frame; whether it
// managed is known when it ends (failedSystemUrls).
bool openSystemUrl(const std::string& url) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  std::string program = "xdg-open";
  std::string link = url;
  char* argv[] = {program.data(), link.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  runningOpeners().emplace_back(pid, url);
  return true;
}

std::vector<std::string> failedSystemUrls() {
  std::vector<std::string> failed;
  auto& running = runningOpeners();
  for (auto it = running.begin(); it != running.end();) {
    int status = 0;
    pid_t done = waitpid(it->first, &status, WNOHANG);
    if (done == 0) {
      ++it;
      continue;
    }
    if (done < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) failed.push_back(it->second);
    it = running.erase(it);
  }
  return failed;
}
#else
bool openSystemUrl(const std::string& url) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  return SDL_OpenURL(url.c_str()) == 0;
}

std::vector<std::string> failedSystemUrls() { return {}; }
#endif

}  // namespace nv::detail
