#pragma once

namespace nv::detail {
// Draws the stand-in's banner and full-screen cards over the game, through the draw list's overlays.
void installAdOverlay();
}  // namespace nv::detail
