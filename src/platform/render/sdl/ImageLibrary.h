#pragma once
#include <SDL_image.h>

#include <string>

namespace nv::sdl {

// The SDL_image functions that read and write PNG files (shots, pictures compared in tests). The
// library is opened the first time they are asked for, not by the loader at start-up.
#define NOMVIA_IMAGE_FUNCTIONS(X) X(Load) X(SavePNG)

struct ImageLibrary {
#define NOMVIA_IMAGE_SLOT(name) decltype(&::IMG_##name) name = nullptr;
  NOMVIA_IMAGE_FUNCTIONS(NOMVIA_IMAGE_SLOT)
#undef NOMVIA_IMAGE_SLOT
};

// Null when the library cannot be loaded (imageLibraryError() says why).
const ImageLibrary* imageLibrary();
const std::string& imageLibraryError();

}  // namespace nv::sdl
