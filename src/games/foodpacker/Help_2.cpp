#include "games/foodpacker/Help_2.h"

#include "games/foodpacker/FoodPackController.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/storage/Prefs.h"
#include "progress/Controller.h"

void Help_2::update() {
  // A press on a button (home) is that button's, not the "I have seen it" press.
  if (!nv::Input::pointerDown() || nv::Input::pointerDownOnButton()) return;
  if (FoodPackController* game = FoodPackController::instance.get()) game->StartGame();
  nv::Prefs::setString(Controller::kFoodPackerHelp, "done");
  nv::GameObject::destroy(gameObject());
}
