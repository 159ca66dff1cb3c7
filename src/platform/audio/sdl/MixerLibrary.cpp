#include "platform/audio/sdl/MixerLibrary.h"

#include <string>

#include "platform/core/sdl/LoadedLibrary.h"

namespace nv::sdl {

namespace {
std::string& loadError() {
  static std::string why;
  return why;
}
}  // namespace

const std::string& mixerLibraryError() { return loadError(); }

const MixerLibrary* mixerLibrary() {
  static MixerLibrary library;
  static const bool loaded = [] {
#if NOMVIA_LINKED_MEDIA_LIBRARIES
#define NOMVIA_MIXER_LINKED(name) library.name = &::Mix_##name;
    NOMVIA_MIXER_FUNCTIONS(NOMVIA_MIXER_LINKED)
#undef NOMVIA_MIXER_LINKED
    return true;
#else
#define NOMVIA_MIXER_ENTRY(name) {"Mix_" #name, reinterpret_cast<void**>(&library.name)},
    return loadLibrary({"libSDL2_mixer-2.0.so.0", NOMVIA_MIXER_LIBRARY_FILE},
                       {NOMVIA_MIXER_FUNCTIONS(NOMVIA_MIXER_ENTRY)}, loadError());
#undef NOMVIA_MIXER_ENTRY
#endif
  }();
  return loaded ? &library : nullptr;
}

}  // namespace nv::sdl
