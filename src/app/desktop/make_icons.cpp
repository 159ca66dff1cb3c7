// Build tool: draws the desktop icon at each size asked for, as DIR/icon-SIZE.png.
#include <cstdio>
#include <string>

#include "app/desktop/Icon.h"
#include "platform/math/Parse.h"

// Writes one PNG per size given, each drawn afresh by drawIcon. Sizes from 1 to 4096 are checked
// as they are reached, so icons before a bad one are already written. Bad arguments exit with 2, a
// failed drawing or save with 1.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: nomvia_icons DIR SIZE...\n");
    return 2;
  }
  const std::string dir = argv[1];
  for (int i = 2; i < argc; ++i) {
    long long size = 0;
    if (!nv::parseWholeNumber(argv[i], 1, 4096, size)) {
      std::fprintf(stderr, "nomvia_icons: bad size %s\n", argv[i]);
      return 2;
    }
    nv::Picture icon;
    std::string path = dir + "/icon-" + std::to_string(size) + ".png";
    if (!nv::drawIcon(static_cast<int>(size), icon) || !nv::savePng(icon, path)) {
      std::fprintf(stderr, "nomvia_icons: cannot draw %s (is the emoji font installed?)\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
