#include "games/feedthefood/ButtonClick.h"

#include <vector>

#include "games/feedthefood/TapFoodControl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"

void ButtonClick::onPointerDown() {
  TapFoodControl* game = TapFoodControl::main.get();
  if (game && game->gameholdwithouttimer) return;
  // A press while the feedback runs keeps the scale saved before it, or the button would stay
  // shrunk for good.
  if (!act) inits = gameObject()->localScale();
  act = true;
  timer = 0;
  if (game) game->OnItemClick(id);
}

void ButtonClick::update() {
  if (act) {
    gameObject()->setLocalScale({kPressedScale, kPressedScale, kPressedScale});
    timer += 1;
  }
  if (timer >= kPressFrames) {
    gameObject()->setLocalScale(inits);
    act = false;
    timer = 0;
  }
}

void ButtonClick::describe(nv::Inspector& out) const {
  out.field("id", id);
  out.field("act", act);
  out.field("timer", static_cast<int>(timer));
  out.field("inits", std::vector<float>{inits.x, inits.y, inits.z});
}
