/*
 * Looks for the home directory in the environment first and the user database second, passing over
 * a relative path; under Emscripten only the environment is asked.
 */
#include "platform/storage/HomeDir.h"

#include <cstdlib>

#if !defined(__EMSCRIPTEN__)
#include <pwd.h>
#include <unistd.h>
#endif

namespace nv {

bool isAbsolutePath(const char* path) { return path && path[0] == '/'; }

std::string homeDir() {
  const char* home = std::getenv("HOME");
  if (isAbsolutePath(home)) return home;
#if !defined(__EMSCRIPTEN__)
  const passwd* user = getpwuid(getuid());
  if (user && isAbsolutePath(user->pw_dir)) return user->pw_dir;
#endif
  return {};
}

}  // namespace nv
