#include "platform/render/SceneFade.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/DrawList.h"

namespace nv::SceneFade {

float coverNow() {
  const Engine& e = Engine::get();
  if (e.previousSceneFrames() <= 1) return 0;
  double since = e.time() - e.loadedAt();
  // The frame of the load shows the old scene still; the new one is first drawn a frame later.
  return static_cast<float>(std::clamp(1.0 - since / kSeconds, 0.0, 1.0));
}

void install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  DrawList::addOverlaySource([](DrawList& list) {
    float cover = coverNow();
    if (cover <= 0) return;
    // Under the toasts and ad cards, which register later, over the whole window.
    DrawItem item;
    item.kind = DrawItem::Kind::Rect;
    item.rect = list.viewport;
    item.color = kColour.withAlpha(cover);
    list.items.push_back(item);
  });
}

}  // namespace nv::SceneFade
