/*
 * Lays out one fixed screen from a title text and a picture name and keeps no state of its own.
 * Its two buttons both end in Navigation: the large one goes back to the list, the corner one
 * leaves as it does in a game.
 */
#include "shell/ComingSoonScene.h"

#include "platform/components/Button.h"
#include "platform/core/GameObject.h"
#include "shell/HomeButton.h"
#include "shell/Navigation.h"
#include "shell/SceneKit.h"

void buildComingSoonScene(const char* title, const char* picture) {
  kit::camera(nv::Color::rgb(0xfff3d6));
  nv::GameObject* canvas = kit::canvas();
  kit::backdrop(canvas, "background", "bg_sunny", nv::Color::white(), false);
  kit::text(canvas, "title", title, {0, 520}, {1000, 160}, 110, kit::kTitle);
  kit::icon(canvas, "picture", picture, {0, 120}, {420, 420});
  kit::text(canvas, "note", "Coming soon!", {0, -220}, {1000, 140}, 90, kit::kInk);
  auto* back = kit::button(canvas, "OnMiniGamesClick", [] { Navigation::BackToList(); }, "round_orange",
                           {0, -560}, {240, 240});
  kit::icon(back->gameObject(), "icon", "home", {0, 0}, {130, 130});
  kit::homeButton(canvas);
}
