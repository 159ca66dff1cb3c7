#include "games/foodpacker/ObjectDragger.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "games/foodpacker/CoverPack.h"
#include "games/foodpacker/FoodPackController.h"
#include "platform/audio/Audio.h"
#include "platform/components/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Screen.h"
#include "platform/core/Tween.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"

namespace {

// What the ray through a window point hits first, if anything.
nv::GameObject* under(nv::Vec2 point) {
  nv::Camera* camera = nv::Camera::main();
  if (!camera) return nullptr;
  nv::RaycastHit hit;
  if (!nv::Physics::raycast(camera->screenPointToRay(point), hit)) return nullptr;
  return hit.object;
}

nv::GameObject* underPointer() { return under(nv::Input::pointerPosition()); }

}  // namespace

nv::BoxCollider* ObjectDragger::collider() const { return gameObject()->getComponent<nv::BoxCollider>(); }

nv::Vec2 ObjectDragger::halfSize() const {
  const nv::BoxCollider* box = collider();
  if (!box) return {0, 0};
  nv::Vec3 scale = gameObject()->lossyScale();
  return {std::fabs(box->size.x * scale.x) / 2, std::fabs(box->size.y * scale.y) / 2};
}

void ObjectDragger::start() {
  cscale = gameObject()->localScale();
  Reset();
}

void ObjectDragger::Reset() {
  startdrag = false;
  lifted_ = false;
  // A grow still running would bring a packed or cleared item back into view.
  nv::tween::stop(gameObject());
  gameObject()->setLocalPosition({0, 0, 0});
  gameObject()->setLocalScale({0, 0, 0});
  if (nv::BoxCollider* box = collider()) box->setEnabled(true);
}

void ObjectDragger::update() {
  if (nv::Input::pointerDown()) {
    pressAt_ = nv::Input::pointerPosition();
    pressOnButton_ = nv::Input::pointerDownOnButton();
  }
  // Checked on every held frame, so pressing beside the item and sliding onto it picks it up.
  if (nv::Input::pointerHeld() && !startdrag && underPointer() == gameObject()) {
    startdrag = true;
    pickedOnPress_ = nv::Input::pointerDown();
    restAt_ = gameObject()->position();
  }
  if (nv::Input::pointerUp()) {
    if (startdrag && WasTap()) {
      startdrag = false;
      gameObject()->setPosition(restAt_);  // a tap lifts the item where it stands
      Lift(true);
    } else if (lifted_ && !startdrag && !pressOnButton_) {
      PutOnTappedPack();
    } else {
      Release();
    }
  }
  if (startdrag) Follow();
}

bool ObjectDragger::WasTap() const {
  if (!pickedOnPress_) return false;
  nv::Vec2 from = nv::Screen::windowToCanvas(pressAt_);
  nv::Vec2 to = nv::Screen::windowToCanvas(nv::Input::pointerPosition());
  float dx = to.x - from.x, dy = to.y - from.y;
  return dx * dx + dy * dy < kTapTravel * kTapTravel;
}

void ObjectDragger::Lift(bool up) {
  if (lifted_ == up) return;
  lifted_ = up;
  FoodPackController* game = FoodPackController::instance.get();
  if (up && game && game->source3) game->source3->playOneShot(game->liftsnd);
  float k = up ? kLifted : 1.0f;
  nv::tween::scaleTo(gameObject(), nv::tween::Axes{.x = cscale.x * k, .y = cscale.y * k},
                     {.time = kLiftSeconds, .ease = nv::Ease::OutBack});
}

// A tap on a pack while the item is lifted: the item goes there and is dropped there. A tap on
// anything else keeps it lifted.
void ObjectDragger::PutOnTappedPack() {
  nv::GameObject* tapped = underPointer();
  if (!tapped || !tapped->getComponent<CoverPack>()) return;
  Lift(false);
  nv::tween::stop(gameObject());
  gameObject()->setLocalScale({cscale.x, cscale.y, gameObject()->localScale().z});
  startdrag = true;
  Release();
}

void ObjectDragger::Release() {
  if (startdrag) Lift(false);
  nv::BoxCollider* box = collider();
  // The item itself must not hide the pack beneath it from the ray.
  if (startdrag && box) box->setEnabled(false);
  // Judged where the child sees it: under the pointer, or as near as it may go when the pointer
  // went past the edge of the screen.
  nv::GameObject* target = nullptr;
  if (startdrag) {
    Follow();
    nv::Camera* camera = nv::Camera::main();
    if (camera) {
      nv::Vec3 seen = camera->worldToScreen(gameObject()->position());
      target = under({seen.x, seen.y});
    }
  }
  CoverPack* pack = target ? target->getComponent<CoverPack>() : nullptr;
  if (pack) {
    FoodPackController* game = FoodPackController::instance.get();
    nv::Vec3 platepos = target->position();
    int itemid = static_cast<int>(currentitem);
    if (pack->packitem == currentitem) {
      if (!pack->isfilled) {
        Reset();
        if (game) game->PackedItem(true, platepos, itemid);
      }
    } else {
      if (!pack->isfilled) {
        if (game && game->Gentle()) SendBack();
        else Reset();
      }
      if (game) game->PackedItem(false, platepos, itemid);
    }
  }
  startdrag = false;
  if (box) box->setEnabled(true);
}

void ObjectDragger::SendBack() {
  nv::GameObject* self = gameObject();
  nv::tween::stop(self);
  self->setLocalPosition({0, 0, 0});
  self->setLocalScale({cscale.x, cscale.y, self->localScale().z});
  nv::tween::punchScale(self, nv::tween::Axes{.x = kShake, .y = kShake}, {.time = kShakeSeconds});
}

void ObjectDragger::Follow() {
  nv::Camera* camera = nv::Camera::main();
  if (!camera) return;
  nv::GameObject* self = gameObject();
  nv::Vec2 pointer = nv::Input::pointerPosition();
  float depth = self->position().z - camera->gameObject()->position().z;
  nv::Vec3 at = camera->screenToWorld({pointer.x, pointer.y, depth});
  // No grab offset: the item's origin sits under the pointer, the whole item kept inside the area.
  nv::Vec2 half = halfSize();
  at.x = std::clamp(at.x, areamin.x + half.x, std::max(areamin.x + half.x, areamax.x - half.x));
  at.y = std::clamp(at.y, areamin.y + half.y, std::max(areamin.y + half.y, areamax.y - half.y));
  self->setPosition(at);
}

void ObjectDragger::describe(nv::Inspector& out) const {
  out.field("startdrag", startdrag);
  out.field("currentitem", itemName(currentitem));
  out.field("cscale", std::vector<float>{cscale.x, cscale.y, cscale.z});
}
