/*
 * Opening only hands Screen its size, so nothing needs closing afterwards.
 */
#include "platform/render/headless/HeadlessBackend.h"

#include "platform/core/Screen.h"

namespace nv {

void HeadlessBackend::open(int width, int height) { Screen::setSize(width, height); }

}  // namespace nv
