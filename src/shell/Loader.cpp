#include "shell/Loader.h"

#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/TestReset.h"

bool Loader::directmini = false;
const nv::TestReset resetDirectMini([] { Loader::directmini = false; });

void Loader::onEnable() {
  // The scene wakes every awake before any enable, so this runs before any start of the scene.
  if (directmini) {
    if (minilist) minilist->setActive(true);
    if (menu) menu->setActive(false);
  } else {
    if (menu) menu->setActive(true);
    if (minilist) minilist->setActive(false);
  }
  gameObject()->setActive(false);
  directmini = false;
}

void Loader::describe(nv::Inspector& out) const {
  out.field("directmini", directmini);
  out.field("menu", menu);
  out.field("minilist", minilist);
}
