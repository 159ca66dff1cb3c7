#pragma once
#include <string>

namespace nv {

// True for a path starting at the root; the XDG variables count only then.
bool isAbsolutePath(const char* path);

// $HOME when it is an absolute path, else the user database's home; empty when neither is known.
std::string homeDir();

}  // namespace nv
