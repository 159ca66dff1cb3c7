#pragma once
#include <initializer_list>
#include <string>

namespace nv::sdl {

// A shared library opened when it is first needed rather than by the loader at start-up, so a
// start does not pay for the sound and picture-file libraries (and everything they pull in)
// before its first picture.
struct LibraryFunction {
  const char* name;
  void** slot;
};

// Opens the first of `files` that loads and fills every slot. False, with the reason in `why`,
// when none loads or a function is missing; no slot is left filled then.
bool loadLibrary(std::initializer_list<const char*> files, std::initializer_list<LibraryFunction> functions,
                 std::string& why);

}  // namespace nv::sdl
