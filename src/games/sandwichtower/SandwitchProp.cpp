#include "games/sandwichtower/SandwitchProp.h"

#include "games/sandwichtower/TowerController.h"
#include "platform/components/ParticleEmitter.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Tween.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody2D.h"

void SandwitchProp::update() {
  if (TowerController::failed || !startmove) return;
  nv::GameObject* piece = gameObject();
  // Per displayed frame, on purpose: the frame rate sets the pace.
  piece->setPosition(piece->position() + nv::Vec3{speed, 0, 0});

  if (nv::Input::pointerDown() && id == TowerController::controlpizzaid) {
    if (auto* body = piece->getComponent<nv::RigidBody2D>())
      body->setBodyType(nv::RigidBody2D::BodyType::Dynamic);
    startmove = false;
    if (TowerController* game = TowerController::instance.get()) game->Dropped();
    invoke("PassNext", kHandOverSeconds, [this] { PassNext(); });
  }

  float x = piece->localPosition().x;
  if ((speed < 0 && x < -kFarSide) || (speed > 0 && x > kFarSide)) {
    TowerController* game = TowerController::instance.get();
    if (game && game->TurnsBack()) {
      speed = -speed;
      return;
    }
    startmove = false;
    TowerController::failed = true;
    ShowMissed();
  }
}

void SandwitchProp::ShowMissed() {
  // Seen, not only heard: the piece that got away blushes, jumps and wears a cross.
  nv::GameObject* piece = gameObject();
  if (auto* sprite = piece->getComponent<nv::SpriteRenderer>()) sprite->color = kMissedTint;
  nv::tween::punchScale(piece, nv::tween::Axes{.x = 0.3f, .y = 0.3f}, {.time = 0.6f});
  nv::GameObject* mark = nv::GameObject::create(kMissedMark, piece);
  // Towards the middle: the piece itself is half off the screen by now.
  float inward = piece->localPosition().x < 0 ? kMissedMarkInward : -kMissedMarkInward;
  mark->setLocalPosition({inward, kMissedMarkRise, 0});
  auto* cross = mark->addComponent<nv::SpriteRenderer>("cross", nv::Vec2{kMissedMarkSize, kMissedMarkSize});
  cross->sortingOrder = 5;
  nv::tween::scaleFrom(mark, nv::tween::Axes{.x = 0, .y = 0}, {.time = 0.4f, .ease = nv::Ease::OutBack});
}

void SandwitchProp::PassNext() { TowerController::controlpizzaid += 1; }

bool SandwitchProp::dropped() const {
  auto* body = gameObject()->getComponent<nv::RigidBody2D>();
  return body && body->bodyType() == nv::RigidBody2D::BodyType::Dynamic;
}

namespace {
// What a piece lands on: the tray, a piece of the tower (or the still base the lowest ones joined),
// or (both falling) a piece dropped before it.
// A piece still sliding in is no ground, nor is a falling one to a piece that slides.
bool landsOn(const SandwitchProp& piece, nv::GameObject& other) {
  if (other.name() == "Tray" || other.name() == TowerController::kTowerBase) return true;
  if (other.name() != "Sandwitch") return false;
  auto* below = other.getComponent<SandwitchProp>();
  if (!below) return true;
  return below->isgrounded || (below->dropped() && piece.dropped());
}
}  // namespace

void SandwitchProp::onCollisionBegin2D(nv::GameObject& other) {
  const std::string& name = other.name();
  if (name == "Ground") {
    TowerController* game = TowerController::instance.get();
    if (!game || !game->Gentle()) TowerController::failed = true;
    else if (!fallen_) game->Fell(gameObject());
    fallen_ = true;
    return;
  }
  if (isgrounded || !landsOn(*this, other)) return;
  isgrounded = true;
  nv::Vec3 pos = gameObject()->position();
  TowerController* game = TowerController::instance.get();
  if (!game) return;
  game->Landed(gameObject());
  game->AnimateScoreDisplay(pos);
  game->MoveUp();
  if (nv::ParticleEmitter* burst = game->colleffect) {
    burst->gameObject()->setPosition(pos + nv::Vec3{0, TowerController::kBurstRise, 0});
    burst->emit(TowerController::kBurstParticles);
  }
}

void SandwitchProp::describe(nv::Inspector& out) const {
  out.field("speed", speed);
  out.field("id", id);
  out.field("startmove", startmove);
  out.field("isgrounded", isgrounded);
}
