/*
 * Builds the round's scene: camera, canvas and backdrop first, then the controller, then the
 * widgets that feed it or show its state. The controller has to exist before the texts are stored
 * in it and before the plate's click handler captures it.
 */
#include "games/example/ExampleScene.h"

#include "games/example/ExampleControl.h"
#include "games/example/ExampleGame.h"
#include "platform/core/GameObject.h"
#include "shell/HomeButton.h"
#include "shell/ResultPanel.h"
#include "shell/SceneKit.h"

void buildExampleScene() {
  kit::camera(nv::Color::rgb(0xfff3d6));
  nv::GameObject* canvas = kit::canvas();
  kit::backdrop(canvas, "background", "bg_sunny", nv::Color::white(), false);
  kit::homeButton(canvas);

  nv::GameObject* holder = nv::GameObject::create(ExampleControl::kType);
  auto* game = holder->addComponent<ExampleControl>();
  game->taps = kit::text(canvas, "taps", "0", {0, 600}, {600, 160}, 110, kit::kTitle);
  game->clock = kit::hudBadge(canvas, "clock", "clock", {250, 850}, 420, "10");
  // The handler keeps a plain pointer, so the controller must live as long as the button can be
  // tapped.
  kit::button(canvas, "OnFoodClick", [game] { game->OnFoodClick(); }, "example_plate", {0, 0}, {500, 300});
  // Score, best and coins with play again and the list; it praises only a round that tapped.
  kit::scoreBoardOf(canvas, "example_plate", game, [game] { return game->count > 0; });

  kit::gameSounds(game, nullptr, ExampleGame::kPrompt.clip);
}
