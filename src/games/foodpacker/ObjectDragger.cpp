#include "games/foodpacker/ObjectDragger.h"

#include <algorithm>
#include <vector>

#include "games/foodpacker/CoverPack.h"
#include "games/foodpacker/FoodPackController.h"
#include "platform/components/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Tween.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"

namespace {

// What the pointer's ray hits first, if anything.
nv::GameObject* underPointer() {
  nv::Camera* camera = nv::Camera::main();
  if (!camera) return nullptr;
  nv::RaycastHit hit;
  if (!nv::Physics::raycast(camera->screenPointToRay(nv::Input::pointerPosition()), hit)) return nullptr;
  return hit.object;
}

}  // namespace

nv::BoxCollider* ObjectDragger::collider() const { return gameObject()->getComponent<nv::BoxCollider>(); }

void ObjectDragger::start() {
  cscale = gameObject()->localScale();
  Reset();
}

void ObjectDragger::Reset() {
  startdrag = false;
  // A grow still running would bring a packed or cleared item back into view.
  nv::tween::stop(gameObject());
  gameObject()->setLocalPosition({0, 0, 0});
  gameObject()->setLocalScale({0, 0, 0});
  if (nv::BoxCollider* box = collider()) box->setEnabled(true);
}

void ObjectDragger::update() {
  // Checked on every held frame, so pressing beside the item and sliding onto it picks it up.
  if (nv::Input::pointerHeld() && !startdrag && underPointer() == gameObject()) startdrag = true;
  if (nv::Input::pointerUp()) Release();
  if (startdrag) Follow();
}

void ObjectDragger::Release() {
  nv::BoxCollider* box = collider();
  // The item itself must not hide the pack beneath it from the ray.
  if (startdrag && box) box->setEnabled(false);
  nv::GameObject* target = startdrag ? underPointer() : nullptr;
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
      if (!pack->isfilled) Reset();
      if (game) game->PackedItem(false, platepos, itemid);
    }
  }
  startdrag = false;
  if (box) box->setEnabled(true);
}

void ObjectDragger::Follow() {
  nv::Camera* camera = nv::Camera::main();
  if (!camera) return;
  nv::GameObject* self = gameObject();
  nv::Vec2 pointer = nv::Input::pointerPosition();
  float depth = self->position().z - camera->gameObject()->position().z;
  nv::Vec3 at = camera->screenToWorld({pointer.x, pointer.y, depth});
  // No grab offset: the item's origin sits under the pointer, kept where the child can reach it.
  at.x = std::clamp(at.x, areamin.x, areamax.x);
  at.y = std::clamp(at.y, areamin.y, areamax.y);
  self->setPosition(at);
}

void ObjectDragger::describe(nv::Inspector& out) const {
  out.field("startdrag", startdrag);
  out.field("currentitem", itemName(currentitem));
  out.field("cscale", std::vector<float>{cscale.x, cscale.y, cscale.z});
}
