/*
 * Builds the screen and wires it together: the controller comes first because the label is stored
 * in it and the button's callback captures it.
 */
#include "games/example/ExampleScene.h"

#include "games/example/ExampleControl.h"
#include "games/example/ExampleGame.h"
#include "platform/core/GameObject.h"
#include "shell/HomeButton.h"
#include "shell/SceneKit.h"

void buildExampleScene() {
  kit::camera(nv::Color::rgb(0xfff3d6));
  nv::GameObject* canvas = kit::canvas();
  kit::backdrop(canvas, "background", "bg_sunny", nv::Color::white(), false);
  kit::homeButton(canvas);

  auto* game = nv::GameObject::create("ExampleControl")->addComponent<ExampleControl>();
  game->taps = kit::text(canvas, "taps", "0", {0, 600}, {600, 160}, 110, kit::kTitle);
  // The bot finds the plate by this object name, so renaming it here means changing ExampleBot
  // too.
  kit::button(canvas, "OnFoodClick", [game] { game->OnFoodClick(); }, "example_plate", {0, 0}, {500, 300});
  kit::sound(nullptr, "music", "music_example", true, true, kit::kMusicVolume);
  kit::prompt(nullptr, ExampleGame::kPrompt.clip);
}
