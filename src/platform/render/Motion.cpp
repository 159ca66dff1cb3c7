/*
 * Holds one process-wide flag, off at start; the system's preference is queried apart from it and
 * not stored here, so a caller has to pass it to setReduced.
 */
#include "platform/render/Motion.h"

#include "platform/core/TestReset.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace nv {

namespace {
bool reducedMotion = false;
}  // namespace

bool Motion::reduced() { return reducedMotion; }
void Motion::setReduced(bool on) { reducedMotion = on; }

bool Motion::systemPrefersReduced() {
#if defined(__EMSCRIPTEN__)
  // The typeof test makes a host without matchMedia answer 0 instead of throwing.
  return EM_ASM_INT({
           return typeof matchMedia == 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches
                      ? 1
                      : 0;
         }) != 0;
#else
  return false;
#endif
}

const TestReset resetMotion([] { reducedMotion = false; });

}  // namespace nv
