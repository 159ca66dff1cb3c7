/*
 * Hands the built-in translation catalogues over once, however often it is called.
 */
#include "shell/Languages.h"

namespace languages {

void Install() {
  static bool done = false;
  if (done) return;
  done = true;
  nv::Translation::install(Catalogues());
}

}  // namespace languages
