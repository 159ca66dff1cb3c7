#pragma once

namespace nv {
class Button;
class GameObject;
}  // namespace nv

namespace kit {

// The in-game home button: a house on a round button in the top left corner of a game screen's
// canvas, named OnHomeClick. It does what the back key does there, so a child with only a mouse
// or a touch screen is never stuck in a game.
constexpr float kHomeButtonSize = 150;
nv::Button* homeButton(nv::GameObject* canvas);

}  // namespace kit
