// Build tool: writes the manual page from the program's own flags and --help text.
#include <cstdio>
#include <fstream>

#include "app/desktop/ManPage.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: nomvia_man_page OUT.6 VERSION YYYY-MM-DD\n");
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << nv::manPage({argv[2], argv[3]});
  out.close();
  if (!out) {
    std::fprintf(stderr, "nomvia_man_page: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
