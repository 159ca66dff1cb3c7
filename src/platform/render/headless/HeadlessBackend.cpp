#include "platform/render/headless/HeadlessBackend.h"

#include "platform/render/Screen.h"

namespace nv {

void HeadlessBackend::open() { Screen::setSize(kWidth, kHeight); }

}  // namespace nv
