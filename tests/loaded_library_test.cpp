// The sound and picture-file libraries are opened on first use: the program does not load them at
// start, and what it opens later works.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "binary_runner.h"
#include "platform/audio/sdl/MixerLibrary.h"
#include "platform/core/sdl/LoadedLibrary.h"
#include "platform/render/Renderer.h"
#include "platform/render/sdl/ImageLibrary.h"

namespace nv {
namespace {

// Two checks of run-time library loading. The first calls sdl::loadLibrary directly with candidate
// files and function names paired with pointer slots, then looks at the slots and the reason text.
// The second has the dynamic loader list what the game binary links, then drives the mixer and
// image libraries through their function tables inside the test process.
TEST(LoadedLibrary, AMissingFileOrFunctionLeavesNothingFilledAndSaysWhy) {
  struct Case {
    const char* what;
    const char* file;
    const char* function;
  } cases[] = {
      {"no such file", "libnomvia-no-such-library.so.9", "SDL_Init"},
      {"no such function", "libSDL2-2.0.so.0", "SDL_NoSuchFunctionAnywhere"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    void* first = nullptr;
    void* second = nullptr;
    std::string why;
    // SDL_GetTicks exists in the second case's file, so its slot could be filled before the other
    // name fails. Both must still end null: the fill is all or nothing.
    EXPECT_FALSE(sdl::loadLibrary({c.file}, {{"SDL_GetTicks", &first}, {c.function, &second}}, why));
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_FALSE(why.empty());
  }
  void* ticks = nullptr;
  std::string why;
  EXPECT_TRUE(sdl::loadLibrary({"libnomvia-no-such-library.so.9", "libSDL2-2.0.so.0"},
                               {{"SDL_GetTicks", &ticks}}, why))
      << "the next file is tried";
  EXPECT_NE(ticks, nullptr);
}

TEST(LoadedLibrary, TheGameStartsWithoutTheMediaLibrariesAndOpensThemWhenUsed) {
#if NOMVIA_LINKED_MEDIA_LIBRARIES
  GTEST_SKIP() << "this build links them";
#else
  // Not among the libraries the loader brings in with the program.
  testing::TempDir dir;
  std::string listing = (dir.path() / "needed").string();
  // With this variable set, the glibc loader prints the libraries it would map and exits without
  // running the program, so no game starts here.
  std::string command = std::string("LD_TRACE_LOADED_OBJECTS=1 ") + NOMVIA_BINARY + " > " + listing;
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(listing);
  std::string needed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Finding SDL itself shows that the listing was really produced. On an empty file the two
  // absence checks below would pass for nothing.
  EXPECT_NE(needed.find("libSDL2-2.0"), std::string::npos) << needed;
  EXPECT_EQ(needed.find("SDL2_mixer"), std::string::npos) << needed;
  EXPECT_EQ(needed.find("SDL2_image"), std::string::npos) << needed;
#endif

  // Opened, they work: a mixer on SDL's file-writing driver, and a PNG written and read back.
  const sdl::MixerLibrary* mixer = sdl::mixerLibrary();
  ASSERT_NE(mixer, nullptr) << sdl::mixerLibraryError();
  testing::TempDir out;
  std::string wav = (out.path() / "out.raw").string();
  // SDL picks its audio driver when the subsystem starts, so both variables have to be set before
  // SDL_InitSubSystem.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", wav.c_str(), 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  EXPECT_EQ(mixer->OpenAudio(22050, AUDIO_S16SYS, 2, 512), 0) << SDL_GetError();
  EXPECT_EQ(mixer->AllocateChannels(4), 4);
  // Channel -1 asks for the number of playing channels, which is 0 because nothing was started.
  EXPECT_EQ(mixer->Playing(-1), 0);
  mixer->CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");

  ASSERT_NE(sdl::imageLibrary(), nullptr) << sdl::imageLibraryError();
  std::string png = (out.path() / "shot.png").string();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_TRUE(s);
  // Opaque, with red 12, green c0 and blue 34 all different, so a swapped channel would change the
  // value read back.
  SDL_FillRect(s, nullptr, 0xff12c034u);
  EXPECT_EQ(sdl::imageLibrary()->SavePNG(s, png.c_str()), 0);
  SDL_FreeSurface(s);
  Picture back;
  ASSERT_TRUE(loadPng(png, back));
  EXPECT_EQ(back.width, 3);
  // The last pixel of the 3 by 2 picture, so both row and column order are covered.
  EXPECT_EQ(back.at(2, 1), 0xff12c034u);
}

}  // namespace
}  // namespace nv
