#pragma once
#include <vector>

#include "platform/text/Translation.h"

// The game's texts in every language: the catalogues po/*.po (the English text is each entry's
// key), built into the program by scripts/embed_catalogues.cmake.
namespace languages {

// Made at build time from po/*.po.
std::vector<nv::Translation::Source> Catalogues();
// Installs the catalogues once a process.
void Install();

}  // namespace languages
