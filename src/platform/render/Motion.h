#pragma once

namespace nv {

// Reduced motion: the motion that only decorates (a menu's idle bobbing, a breathing button, a
// bobbing hint) stands still; scene fades and the motion that is play still run.
class Motion {
 public:
  static bool reduced();
  static void setReduced(bool on);
  // The system's own wish (the browser's prefers-reduced-motion); false where it has none.
  static bool systemPrefersReduced();
};

}  // namespace nv
