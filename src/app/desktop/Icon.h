#pragma once
#include <string>

#include "platform/render/Renderer.h"

namespace nv {

// The desktop icon, drawn by the game's own renderer from its title screen: the menu's sky with
// the burger (the window's icon too), on a square whose rounded corners are see-through.
// False when it cannot be drawn, or when the emoji font is missing (the burger would be the
// catalogue's placeholder).
bool drawIcon(int size, Picture& out);

}  // namespace nv
