/*
 * Picks the tutorial pages from TapFoodControl's maxitemindex, then uses the pages' own active
 * flags as the step counter until a press calls ContinueFromHelp.
 */
#include "games/feedthefood/Help.h"

#include "games/feedthefood/TapFoodControl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/input/Input.h"

namespace {

bool shown(const nv::GameObject* page) { return page && page->activeSelf(); }

}  // namespace

void Help::start() {
  TapFoodControl* game = TapFoodControl::main.get();
  int kinds = game ? game->maxitemindex : TapFoodControl::kMinKinds;
  if (kinds == TapFoodControl::kMinKinds && help1) help1->setActive(true);
  // The scene puts a filler node at child 0, so three kinds open child 1.
  if (mparent)
    if (nv::GameObject* hint = mparent->child(kinds - 2)) hint->setActive(true);
}

void Help::update() {
  if (!nv::Input::pointerDown()) return;
  if (shown(help1)) {
    help1->setActive(false);
    if (help2) help2->setActive(true);
  } else if (shown(help2)) {
    help2->setActive(false);
  } else {
    if (TapFoodControl* game = TapFoodControl::main.get()) game->ContinueFromHelp();
    nv::GameObject::destroy(gameObject());
  }
}

void Help::describe(nv::Inspector& out) const {
  out.field("mparent", mparent);
  out.field("help1", help1);
  out.field("help2", help2);
}

void Help::remapReferences(const nv::ObjectMap& map) {
  // A pointer found in the map moves to its mapped object and others stay, so a copied overlay can
  // drive its own pages.
  for (nv::GameObject** field : {&mparent, &help1, &help2})
    if (auto it = map.find(*field); it != map.end()) *field = it->second;
}
