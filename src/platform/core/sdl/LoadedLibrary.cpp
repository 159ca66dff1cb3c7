/*
 * Tries the given library files in turn and resolves every wanted function from the first that
 * opens, or none at all.
 */
#include "platform/core/sdl/LoadedLibrary.h"

#include <SDL.h>

namespace nv::sdl {

bool loadLibrary(std::initializer_list<const char*> files, std::initializer_list<LibraryFunction> functions,
                 std::string& why) {
  void* library = nullptr;
  for (const char* file : files) {
    if (!file || !*file) continue;
    if ((library = SDL_LoadObject(file))) break;
    why = SDL_GetError();
  }
  if (!library) return false;
  for (const LibraryFunction& f : functions) {
    *f.slot = SDL_LoadFunction(library, f.name);
    if (!*f.slot) {
      why = std::string(f.name) + " is missing from its library";
      // Slots filled so far would point into code about to be unloaded, so all are cleared first.
      for (const LibraryFunction& g : functions) *g.slot = nullptr;
      SDL_UnloadObject(library);
      return false;
    }
  }
  return true;  // kept open for the rest of the process
}

}  // namespace nv::sdl
