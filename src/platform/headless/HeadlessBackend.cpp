/*
 * Opening this backend only sets Screen to its fixed size.
 */
#include "platform/headless/HeadlessBackend.h"

#include "platform/Screen.h"

namespace nv {

void HeadlessBackend::open() { Screen::setSize(kWidth, kHeight); }

}  // namespace nv
