/*
 * Runs the beginner's hint off the round's shared state: each frame it reads the turn counter and
 * the failed flag, hides the bubble after the first drop and destroys its own object once either
 * limit is reached.
 */
#include "games/sandwichtower/Help3.h"

#include "games/sandwichtower/SandwitchProp.h"
#include "games/sandwichtower/TowerController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Tween.h"
#include "platform/render/Motion.h"

void Help3::start() {
  if (!arrow || nv::Motion::reduced()) return;
  nv::tween::moveTo(arrow, nv::tween::Axes{.y = arrow->position().y - kBob},
                    {.ease = nv::Ease::Linear, .loop = nv::tween::Loop::PingPong});
}

void Help3::update() {
  // The counter goes up on each hand-over, so it first exceeds 4 when piece 4, the fifth, is
  // passed on.
  if (TowerController::controlpizzaid > kLastHelpedPiece || TowerController::failed) {
    nv::GameObject::destroy(gameObject());
    return;
  }
  if (bubble && bubble->activeSelf() && droppedOne()) bubble->setActive(false);
}

bool Help3::droppedOne() {
  if (TowerController::controlpizzaid > 0) return true;
  // The counter stays 0 for half a second after the first tap, so piece 0 having stopped sliding
  // already counts as a drop.
  for (SandwitchProp* piece : nv::Engine::get().findAll<SandwitchProp>())
    if (piece->id == 0 && !piece->startmove) return true;
  return false;
}

void Help3::remapReferences(const nv::ObjectMap& map) {
  // A pointer with no entry in the map keeps its old target.
  if (auto it = map.find(arrow); it != map.end()) arrow = it->second;
  if (auto it = map.find(bubble); it != map.end()) bubble = it->second;
}

void Help3::describe(nv::Inspector& out) const {
  out.field("arrow", arrow);
  out.field("bubble", bubble);
}
