/*
 * Turns a store page into a web address and opens it behind the parental gate. A setting may
 * replace the built-in address, and in kiosk mode the gate is not even asked.
 */
#include "shell/StoreLinks.h"

#include "platform/storage/Config.h"
#include "platform/system/System.h"
#include "progress/GameSwitches.h"
#include "shell/ParentalGate.h"

namespace StoreLinks {

namespace {
struct Setting {
  const char* key;
  const char* fallback;
};

Setting settingOf(Page page) {
  switch (page) {
    case Page::Tinfall:
      return {"store.tinfall_url", "https://play.google.com/store/apps/details?id=com.nomvia.tinfall"};
    case Page::Pulpreign:
      return {"store.pulpreign_url", "https://play.google.com/store/apps/details?id=com.nomvia.pulpreign"};
    case Page::Roadlark:
      return {"store.roadlark_url", "https://play.google.com/store/apps/details?id=com.nomvia.roadlark"};
    case Page::Developer:
      // Leaves the switch for the return below it, which also catches a value outside the enum.
      break;
  }
  return {"store.developer_url", "https://play.google.com/store/apps/developer?id=Nomvia+Studio"};
}
}  // namespace

std::string Url(Page page) {
  Setting s = settingOf(page);
  return nv::Config::getString(s.key, s.fallback);
}

void Open(Page page) {
  if (GameSwitches::On(GameSwitches::kKiosk)) return;  // nothing leaves a kiosk's game
  // `page` is captured by value, and its setting is read only when the gate runs the callback.
  ParentalGate::Ask([page] { nv::openUrl(Url(page)); });
}

}  // namespace StoreLinks
