#pragma once
#include <SDL_mixer.h>

#include <string>

namespace nv::sdl {

// The SDL_mixer functions the sound device uses. The library is opened the first time they are
// asked for, when the device opens after the first picture, not by the loader at start-up.
// clang-format off
#define NOMVIA_MIXER_FUNCTIONS(X)                                                          \
  X(OpenAudio) X(CloseAudio) X(QuerySpec) X(AllocateChannels) X(LoadWAV_RW) X(QuickLoad_RAW) X(FreeChunk) \
  X(PlayChannel) X(HaltChannel) X(Playing) X(Pause) X(Resume) X(Volume)
// clang-format on

struct MixerLibrary {
#define NOMVIA_MIXER_SLOT(name) decltype(&::Mix_##name) name = nullptr;
  NOMVIA_MIXER_FUNCTIONS(NOMVIA_MIXER_SLOT)
#undef NOMVIA_MIXER_SLOT
};

// Null when the library cannot be loaded (mixerLibraryError() says why); the game is then silent.
const MixerLibrary* mixerLibrary();
const std::string& mixerLibraryError();

}  // namespace nv::sdl
