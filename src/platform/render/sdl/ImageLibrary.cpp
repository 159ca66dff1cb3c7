/*
 * Fills a table of SDL_image functions on first use, either from the linked library or by loading
 * a shared one at run time. Both ways expand the same NOMVIA_IMAGE_FUNCTIONS list that declares
 * the slots, so a name added there gets its slot and its address together.
 */
#include "platform/render/sdl/ImageLibrary.h"

#include "platform/core/sdl/LoadedLibrary.h"

namespace nv::sdl {

namespace {

bool openImage([[maybe_unused]] ImageLibrary& table, [[maybe_unused]] std::string& why) {
#if NOMVIA_LINKED_MEDIA_LIBRARIES
#define NOMVIA_IMAGE_LINKED(name) table.name = &::IMG_##name;
  NOMVIA_IMAGE_FUNCTIONS(NOMVIA_IMAGE_LINKED)
#undef NOMVIA_IMAGE_LINKED
  return true;
#else
// Pairs a symbol name with the slot to fill: Load gives "IMG_Load" and the address of table.Load.
#define NOMVIA_IMAGE_ENTRY(name) {"IMG_" #name, reinterpret_cast<void**>(&table.name)},
  return loadLibrary({"libSDL2_image-2.0.so.0", NOMVIA_IMAGE_LIBRARY_FILE},
                     {NOMVIA_IMAGE_FUNCTIONS(NOMVIA_IMAGE_ENTRY)}, why);
#undef NOMVIA_IMAGE_ENTRY
#endif
}

OpenedOnFirstUse<ImageLibrary>& image() {
  static OpenedOnFirstUse<ImageLibrary> library(openImage);
  return library;
}

}  // namespace

const ImageLibrary* imageLibrary() { return image().get(); }
const std::string& imageLibraryError() { return image().why(); }

}  // namespace nv::sdl
