#include "widgets/AnimProp.h"

#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Tween.h"
#include "platform/math/Random.h"
#include "widgets/FadeOutt.h"

namespace {

bool shown(const nv::GameObject* text) { return text && text->activeSelf(); }

}  // namespace

void AnimProp::Activate() {
  int count = static_cast<int>(animtexts.size());
  if (count == 0) return;

  // A repeat of the last pick waits until that picture has finished. With one picture there is
  // nothing else to draw, so it stays the pick.
  int p = nv::Random::range(0, count);
  if (count > 1)
    while (p == previd && shown(animtexts[p])) p = nv::Random::range(0, count);
  previd = p;

  nv::GameObject* text = animtexts[p];
  if (!text || shown(text)) return;  // still rising from an earlier pick

  text->setActive(true);
  auto* fade = text->addComponent<FadeOutt>();
  fade->resetpos = text->localPosition();
  nv::tween::moveTo(text, nv::tween::Axes{.y = gameObject()->localPosition().y + kRise},
                    {.time = kRiseSeconds, .ease = nv::Ease::InOutQuad, .isLocal = true});
}

void AnimProp::describe(nv::Inspector& out) const {
  out.field("animtexts", animtexts);
  out.field("previd", previd);
}

void AnimProp::remapReferences(const nv::ObjectMap& map) {
  for (auto& text : animtexts)
    if (auto it = map.find(text); it != map.end()) text = it->second;
}
