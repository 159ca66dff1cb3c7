/*
 * Makes the objects scenes are put together from. Canvas pieces go through node(), which places,
 * sizes and anchors them; image(), text() and button() add a component to that, and icon(),
 * backdrop(), hudBadge() and starBar() build on those. World pictures and sounds skip node(), so
 * they get no rect size or edge anchor from it. Sounds that begin with the scene rely on a second
 * component on the same object, PlayOnStart or SayOnStart.
 */
#include "shell/SceneKit.h"

#include <algorithm>

#include "platform/audio/Audio.h"
#include "platform/components/Button.h"
#include "platform/components/Camera.h"
#include "platform/components/Canvas.h"
#include "platform/components/Image.h"
#include "platform/components/ParticleEmitter.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "shell/SayOnStart.h"
#include "widgets/StarProgress.h"

namespace kit {

nv::GameObject* camera(nv::Color background) {
  nv::GameObject* cam = nv::GameObject::create("Main Camera");
  cam->setLocalPosition({0, 0, -10});
  cam->addComponent<nv::Camera>()->background = background;
  return cam;
}

nv::GameObject* canvas(const std::string& name, int sortOrder) {
  nv::GameObject* c = nv::GameObject::create(name);
  c->addComponent<nv::Canvas>()->sortOrder = sortOrder;
  c->setRectSize({nv::Canvas::kWidth, nv::Canvas::kHeight});
  return c;
}

namespace {

// Placed straight on the canvas: under it through groups that sit unmoved at its centre.
bool onCanvas(const nv::GameObject* parent) {
  // The walk begins at the parent itself and tests for the canvas first, so the canvas's own
  // position does not matter. A group that is moved or anchored elsewhere ends it with false, as
  // does running out of parents.
  for (const nv::GameObject* o = parent; o; o = o->parent()) {
    if (o->getComponent<nv::Canvas>()) return true;
    if (o->localPosition() != nv::Vec3{} || o->anchor() != nv::Anchor::Centre) return false;
  }
  return false;
}

}  // namespace

// Only a piece placed straight on the canvas clings to a screen edge. Inside a moved group, such
// as a result board at height 40, it stays centred and moves with the group. The band's limits
// count as edge, and x plays no part.
nv::Anchor edgeAnchor(nv::GameObject* parent, nv::Vec2 pos) {
  if (!onCanvas(parent)) return nv::Anchor::Centre;
  if (pos.y >= kEdgeBand) return nv::Anchor::Top;
  if (pos.y <= -kEdgeBand) return nv::Anchor::Bottom;
  return nv::Anchor::Centre;
}

nv::GameObject* node(nv::GameObject* parent, const std::string& name, nv::Vec2 pos, nv::Vec2 size) {
  nv::GameObject* o = nv::GameObject::create(name, parent);
  o->setLocalPosition({pos.x, pos.y, 0});
  o->setRectSize(size);
  // A default chosen from the position; backdrop() and starBar() set another anchor afterwards.
  o->setAnchor(edgeAnchor(parent, pos));
  return o;
}

nv::Image* image(nv::GameObject* parent, const std::string& name, const std::string& sprite, nv::Vec2 pos,
                 nv::Vec2 size, nv::Color color) {
  auto* img = node(parent, name, pos, size)->addComponent<nv::Image>(sprite, color);
  // Decoration must not catch taps meant for what lies under it. Callers that need the pointer,
  // such as button() and backdrop(), turn it on again.
  img->raycastTarget = false;
  return img;
}

nv::Text* text(nv::GameObject* parent, const std::string& name, const std::string& content, nv::Vec2 pos,
               nv::Vec2 size, float fontSize, nv::Color color, bool bold, nv::TextAlign align) {
  auto* t = node(parent, name, pos, size)->addComponent<nv::Text>(content, fontSize, color);
  t->bold = bold;
  t->alignment = align;
  return t;
}

nv::Button* button(nv::GameObject* parent, const std::string& handler, std::function<void()> onClick,
                   const std::string& sprite, nv::Vec2 pos, nv::Vec2 size, bool clicks) {
  // Each side is raised on its own, so a small button gets a larger picture and touch area than
  // asked for, and its neighbours need room for that.
  size = {std::max(size.x, kMinButton), std::max(size.y, kMinButton)};
  nv::GameObject* o = node(parent, handler, pos, size);
  o->addComponent<nv::Image>(sprite)->raycastTarget = true;
  auto* b = o->addComponent<nv::Button>();
  if (clicks) {
    // The click sounds before the handler runs, since the handler may leave the scene. It is heard
    // even when no handler was given.
    b->setHandler(handler, [call = std::move(onClick)] {
      playClick();
      if (call) call();
    });
  } else {
    b->setHandler(handler, std::move(onClick));
  }
  return b;
}

void playClick() {
  // On an object that outlives scene loads: a button that leaves the scene is still heard.
  static nv::Ref<nv::AudioSource> source;
  // Made at the first click and shared by every button after that; an empty reference makes a new
  // one.
  if (!source) {
    nv::GameObject* o = nv::GameObject::create(kClickSource);
    nv::Scenes::keepAcrossLoads(o);
    source = o->addComponent<nv::AudioSource>();
  }
  source->playOneShot(kClick);
}

nv::Image* icon(nv::GameObject* parent, const std::string& name, const std::string& sprite, nv::Vec2 pos,
                nv::Vec2 size) {
  auto* img = image(parent, name, sprite, pos, size);
  img->preserveAspect = true;
  return img;
}

nv::SpriteRenderer* worldPicture(nv::GameObject* parent, const std::string& name, const std::string& sprite,
                                 nv::Vec3 pos, nv::Vec2 size, int sortingOrder) {
  nv::GameObject* o = nv::GameObject::create(name, parent);
  o->setLocalPosition(pos);
  auto* art = o->addComponent<nv::SpriteRenderer>(sprite, size);
  art->sortingOrder = sortingOrder;
  return art;
}

nv::SpriteRenderer* worldBackground(const std::string& sprite, nv::GameObject* parent,
                                    const std::string& name, float z) {
  // Order -10 draws it behind pictures with a higher sorting order.
  nv::SpriteRenderer* art = worldPicture(parent, name, sprite, {0, 0, z}, {11.2f, 19.8f}, -10);
  art->gameObject()->setAnchor(nv::Anchor::Cover);
  return art;
}

nv::Image* backdrop(nv::GameObject* parent, const std::string& name, const std::string& sprite,
                    nv::Color color, bool blocksPointer) {
  auto* img = image(parent, name, sprite, {0, 0}, {nv::Canvas::kWidth, nv::Canvas::kHeight}, color);
  // Replaces the setting image() made: when true, the layer keeps taps from what it covers.
  img->raycastTarget = blocksPointer;
  img->gameObject()->setAnchor(nv::Anchor::Cover);
  return img;
}

nv::AudioSource* sound(nv::GameObject* parent, const std::string& name, const std::string& clip, bool loop,
                       bool playAtStart, float volume) {
  nv::GameObject* o = nv::GameObject::create(name, parent);
  auto* s = o->addComponent<nv::AudioSource>();
  s->clip = clip;
  s->loop = loop;
  s->volume = volume;
  // Without this component nothing here starts the clip, and playing it is left to the caller.
  if (playAtStart) o->addComponent<PlayOnStart>();
  return s;
}

nv::AudioSource* prompt(nv::GameObject* parent, const std::string& line) {
  // The source needs no clip of its own, because SayOnStart plays its line as a one-shot.
  nv::AudioSource* s = sound(parent, "prompt", "");
  s->gameObject()->addComponent<SayOnStart>()->line = line;
  return s;
}

nv::ParticleEmitter* burst(nv::GameObject* holder, const BurstLook& look) {
  // Added to `holder` itself, without looking for an emitter already there, so call this once for
  // each holder.
  auto* p = holder->addComponent<nv::ParticleEmitter>();
  p->sprite = "star_solid";
  p->randomHue = true;
  p->minSize = look.minSize;
  p->maxSize = look.maxSize;
  p->minSpeed = look.minSpeed;
  p->maxSpeed = look.maxSpeed;
  p->gravity = look.gravity;
  p->spreadDegrees = look.spreadDegrees;
  return p;
}

nv::Text* hudBadge(nv::GameObject* canvas, const std::string& name, const std::string& picture, nv::Vec2 pos,
                   float width, const std::string& shown) {
  auto* back = image(canvas, name + "_badge", "rounded", pos, {width, 150}, nv::Color(1, 1, 1, 0.92f));
  // The picture's centre stays 75 inside the left edge and the text box takes the rest. At width
  // 300 the picture spans -130 to -20 and the text -30 to 140, with the badge's edge at 150. The
  // width has to be well over 130 or no text box is left.
  icon(back->gameObject(), "icon", picture, {-width / 2 + 75, 0}, {110, 110});
  return text(back->gameObject(), name, shown, {55, 0}, {width - 130, 120}, 80, kTitle);
}

void starBar(nv::GameObject* canvas, StarProgress& stars, nv::Vec2 flightStart, nv::Vec2 starPos) {
  nv::GameObject* bar = image(canvas, "starbar", "bar_frame", {0, 590}, {860, 66})->gameObject();
  bar->setAnchor(nv::Anchor::Top);  // a row of the top bar, under the badges
  auto* fill = image(bar, "starprogressbar", "bar_fill", {0, 0}, {860, 66});
  fill->fillAmount = 0;
  for (int k = 1; k <= StarProgress::kStars; ++k) {
    // Thresholds are fractions of the bar's 860 width, measured from its left end at -430: 0.5
    // puts a star at 0, and 1 at 430. Names count from 1 but the array from 0, hence k - 1.
    float x = -430 + 860 * StarProgress::starprogressvalue[k - 1];
    icon(bar, "star" + std::to_string(k), "star_slot", {x, 0}, {110, 110});
  }
  stars.starprogressbar = fill;
  stars.litsprite = "star_gold";
  // An object without a picture, there only to mark where the flight starts.
  stars.starinitpos = node(canvas, "starinitpos", flightStart, {10, 10});
  nv::GameObject* star = icon(canvas, "animstar", "star_gold", starPos, {110, 110})->gameObject();
  star->setActive(false);
  stars.animstar = star;
  stars.starcoll = "star";
}

}  // namespace kit

// Plays whatever clip the source on the same object holds by then; without a source it does
// nothing.
void PlayOnStart::start() {
  if (auto* s = gameObject()->getComponent<nv::AudioSource>()) s->play();
}
