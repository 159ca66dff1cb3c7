#include "games/sandwichtower/Help3.h"

#include "games/sandwichtower/TowerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Tween.h"

void Help3::start() {
  if (!arrow) return;
  nv::tween::moveTo(arrow, nv::tween::Axes{.y = arrow->position().y - kBob},
                    {.ease = nv::Ease::Linear, .loop = nv::tween::Loop::PingPong});
}

void Help3::update() {
  if (TowerController::controlpizzaid > kLastHelpedPiece || TowerController::failed)
    nv::GameObject::destroy(gameObject());
}

void Help3::remapReferences(const nv::ObjectMap& map) {
  if (auto it = map.find(arrow); it != map.end()) arrow = it->second;
}

void Help3::describe(nv::Inspector& out) const { out.field("arrow", arrow); }
