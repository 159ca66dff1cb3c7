/*
 * Sends a press to the running BurgerMaker, if there is one, and shrinks the button; update then
 * counts the time and restores the size.
 */
#include "games/burgermaker/BClick2.h"

#include "games/burgermaker/BurgerMaker.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Time.h"

void BClick2::onPointerDown() {
  if (BurgerMaker* game = BurgerMaker::instance.get()) game->OnItemSelect(static_cast<int>(mitem));
  click = 1;
  gameObject()->setLocalScale({kPressedScale, kPressedScale, kPressedScale});
}

void BClick2::update() {
  if (click != 1) return;
  // A press during the feedback does not reset tmr, so the size returns on the first press's
  // schedule.
  tmr += nv::Time::deltaTime();
  if (tmr > kPressSeconds) {
    click = 0;
    tmr = 0;
    gameObject()->setLocalScale({1, 1, 1});
  }
}

void BClick2::describe(nv::Inspector& out) const {
  out.field("mitem", static_cast<int>(mitem));
  out.field("click", static_cast<int>(click));
  out.field("tmr", tmr);
}
