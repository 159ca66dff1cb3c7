#include "platform/render/sdl/ImageLibrary.h"

#include "platform/core/sdl/LoadedLibrary.h"

namespace nv::sdl {

namespace {
std::string& loadError() {
  static std::string why;
  return why;
}
}  // namespace

const std::string& imageLibraryError() { return loadError(); }

const ImageLibrary* imageLibrary() {
  static ImageLibrary library;
  static const bool loaded = [] {
#if NOMVIA_LINKED_MEDIA_LIBRARIES
#define NOMVIA_IMAGE_LINKED(name) library.name = &::IMG_##name;
    NOMVIA_IMAGE_FUNCTIONS(NOMVIA_IMAGE_LINKED)
#undef NOMVIA_IMAGE_LINKED
    return true;
#else
#define NOMVIA_IMAGE_ENTRY(name) {"IMG_" #name, reinterpret_cast<void**>(&library.name)},
    return loadLibrary({"libSDL2_image-2.0.so.0", NOMVIA_IMAGE_LIBRARY_FILE},
                       {NOMVIA_IMAGE_FUNCTIONS(NOMVIA_IMAGE_ENTRY)}, loadError());
#undef NOMVIA_IMAGE_ENTRY
#endif
  }();
  return loaded ? &library : nullptr;
}

}  // namespace nv::sdl
