#pragma once

// Pictures more than one game uses, painted in code:
//   tray    serving tray (side view, sliced)
//   plate   plate
void registerSharedPictures();
