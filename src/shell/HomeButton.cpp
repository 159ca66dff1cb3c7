/*
 * Places the shared home button from the canvas size, so it keeps to the top left corner.
 */
#include "shell/HomeButton.h"

#include "platform/components/Button.h"
#include "platform/components/Canvas.h"
#include "platform/core/GameObject.h"
#include "shell/Navigation.h"
#include "shell/SceneKit.h"

namespace kit {

nv::Button* homeButton(nv::GameObject* canvas) {
  constexpr float kMargin = 20;
  // The origin is the canvas centre and pos is the button's centre: at 1080 by 1920, x is -540 +
  // 20 + 75 = -445 and y is 960 - 20 - 75 = 865.
  const nv::Vec2 pos{-nv::Canvas::kWidth / 2 + kMargin + kHomeButtonSize / 2,
                     nv::Canvas::kHeight / 2 - kMargin - kHomeButtonSize / 2};
  auto* home = button(canvas, "OnHomeClick", [] { Navigation::LeaveGame(); }, "round_orange", pos,
                      {kHomeButtonSize, kHomeButtonSize});
  icon(home->gameObject(), "icon", "home", {0, 4}, {90, 90});
  return home;
}

}  // namespace kit
