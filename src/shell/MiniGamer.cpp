/*
 * Lights the two star rows from the Controller's counts when the list starts, then answers its
 * buttons. Home swaps this object for the menu panel within the same scene, a tile loads another
 * scene, and the store buttons hand a page to StoreLinks. Loader::directmini is shared with
 * Navigation::BackToList, which sets it; home clears it.
 */
#include "shell/MiniGamer.h"

#include "platform/audio/Audio.h"
#include "platform/components/Image.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Scene.h"
#include "progress/Controller.h"
#include "shell/Loader.h"
#include "shell/StoreLinks.h"

void MiniGamer::start() {
  int feedStars = Controller::G1Stars();
  int packStars = Controller::G2Stars();
  for (size_t i = 0; i < feedthefoodstarcount.size(); ++i) {
    int index = static_cast<int>(i);
    // With 2 stars earned, images 0 and 1 get the lit sprite and later ones keep the sprite the
    // scene gave them.
    if (index < feedStars && feedthefoodstarcount[i]) feedthefoodstarcount[i]->sprite = enabledstarref;
    // A shorter second row than the first is a scene mistake: skip rather than read past it.
    if (index < packStars && i < servethefood.size() && servethefood[i])
      servethefood[i]->sprite = enabledstarref;
  }
}

void MiniGamer::OnHomeClick() {
  playClick();
  // Left set, the flag would open the next menu load on this list again.
  Loader::directmini = false;
  gameObject()->setActive(false);
  if (menu) menu->setActive(true);
}

void MiniGamer::OnGameClick(const std::string& scene) {
  playClick();
  nv::Scenes::load(scene);
}

void MiniGamer::OnTinfallDownload() { StoreLinks::Open(StoreLinks::Page::Tinfall); }
void MiniGamer::OnPulpreignDownload() { StoreLinks::Open(StoreLinks::Page::Pulpreign); }

void MiniGamer::playClick() {
  if (bsound) bsound->play();
}

void MiniGamer::describe(nv::Inspector& out) const {
  out.field("menu", menu);
  out.field("enabledstarref", enabledstarref);
  std::vector<std::string> first, second;
  for (auto* img : feedthefoodstarcount) first.push_back(img ? img->sprite : "");
  for (auto* img : servethefood) second.push_back(img ? img->sprite : "");
  out.field("feedthefoodstarcount", first);
  out.field("servethefood", second);
}
