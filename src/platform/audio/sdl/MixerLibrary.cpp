/*
 * Fills a table of mixer function pointers, either from linked symbols or by name from a shared
 * library.
 */
#include "platform/audio/sdl/MixerLibrary.h"

#include "platform/core/sdl/LoadedLibrary.h"

namespace nv::sdl {

namespace {

bool openMixer([[maybe_unused]] MixerLibrary& table, [[maybe_unused]] std::string& why) {
#if NOMVIA_LINKED_MEDIA_LIBRARIES
#define NOMVIA_MIXER_LINKED(name) table.name = &::Mix_##name;
  NOMVIA_MIXER_FUNCTIONS(NOMVIA_MIXER_LINKED)
#undef NOMVIA_MIXER_LINKED
  return true;
#else
// For OpenAudio this pairs the symbol name "Mix_OpenAudio" with the address of table.OpenAudio.
#define NOMVIA_MIXER_ENTRY(name) {"Mix_" #name, reinterpret_cast<void**>(&table.name)},
  return loadLibrary({"libSDL2_mixer-2.0.so.0", NOMVIA_MIXER_LIBRARY_FILE},
                     {NOMVIA_MIXER_FUNCTIONS(NOMVIA_MIXER_ENTRY)}, why);
#undef NOMVIA_MIXER_ENTRY
#endif
}

OpenedOnFirstUse<MixerLibrary>& mixer() {
  // Built on the first call, and shared so that table and error text come from the same attempt.
  static OpenedOnFirstUse<MixerLibrary> library(openMixer);
  return library;
}

}  // namespace

const MixerLibrary* mixerLibrary() { return mixer().get(); }
const std::string& mixerLibraryError() { return mixer().why(); }

}  // namespace nv::sdl
