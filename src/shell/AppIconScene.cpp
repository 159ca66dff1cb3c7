#include "shell/AppIconScene.h"

#include "platform/components/Camera.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Math.h"

namespace {
constexpr int kBackground = 0xffb347;  // the page's theme colour
constexpr float kHalfView = 5.0f;      // 10 units tall; the icon is the middle square
constexpr float kBurgerSize = 3.7f;    // two thirds across: inside the circle a mask keeps

void buildAppIcon() {
  nv::GameObject* camera = nv::GameObject::create("Main Camera");
  camera->setPosition({0, 0, -10});
  auto* view = camera->addComponent<nv::Camera>();
  view->orthographicSize = kHalfView;
  view->background = nv::Color::rgb(kBackground);
  nv::GameObject::create("Icon")->addComponent<nv::SpriteRenderer>("burger",
                                                                   nv::Vec2{kBurgerSize, kBurgerSize});
}
}  // namespace

void registerAppIconScene() { nv::Scenes::add(kAppIconSceneName, buildAppIcon); }
