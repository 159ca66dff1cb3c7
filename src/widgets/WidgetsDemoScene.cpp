/*
 * Builds the widgets demo from code: a camera, a canvas with a star bar, praise pictures and a
 * walking chick, and last a control object that drives the bar and the praise. The build functions
 * return the parts the control needs, and buildWidgetsDemo stores those pointers in it. The
 * builder itself runs when the scene is loaded under its registered name.
 */
#include "widgets/WidgetsDemoScene.h"

#include <string>
#include <utility>

#include "platform/audio/Audio.h"
#include "platform/components/Camera.h"
#include "platform/components/Canvas.h"
#include "platform/components/Image.h"
#include "platform/components/Text.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "widgets/AnimProp.h"
#include "widgets/Movement.h"
#include "widgets/StarProgress.h"
#include "widgets/WidgetsDemoControl.h"

using nv::Color;
using nv::GameObject;
using nv::Vec2;

namespace {

const Color kInk = Color::rgb(0x2b3a67);

constexpr float kBarY = 640;
constexpr float kBarWidth = 860;
constexpr float kBarHeight = 70;
constexpr float kSlotSize = 120;
constexpr Vec2 kStarStart{0, 330};
// Also the middle point of the star's curve, because the control takes it from where the star
// stands at start.
constexpr Vec2 kStarParked{-380, 470};
constexpr float kPraiseY = -300;
constexpr float kPatrolY = -700;

GameObject* node(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size) {
  GameObject* o = GameObject::create(name, parent);
  o->setLocalPosition({pos.x, pos.y, 0});
  o->setRectSize(size);
  return o;
}

// Keeps the sprite's proportions within the given size and lets the pointer pass through. Returns
// the image, from which callers reach the object.
nv::Image* picture(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 pos,
                   Vec2 size) {
  auto* img = node(parent, name, pos, size)->addComponent<nv::Image>(sprite);
  img->preserveAspect = true;
  img->raycastTarget = false;
  return img;
}

void caption(GameObject* parent, const std::string& name, const std::string& content, float y) {
  auto* t = node(parent, name, {0, y}, {1000, 80})->addComponent<nv::Text>(content, 52, kInk);
  t->bold = true;
}

// The bar's parent: the track, the fill (child 0) and the five slots at their fill levels.
nv::Image* buildStarBar(GameObject* canvas) {
  GameObject* bar = node(canvas, "starbar", {0, kBarY}, {kBarWidth, kBarHeight});
  bar->addComponent<nv::Image>("bar_frame")->raycastTarget = false;
  // Created before the slots so that it becomes child 0 and the slots become children 1 to 5, the
  // indexes StarProgress looks them up by.
  auto* fill =
      node(bar, "starprogressbar", {0, 0}, {kBarWidth, kBarHeight})->addComponent<nv::Image>("bar_fill");
  fill->raycastTarget = false;
  fill->fillAmount = 0;
  for (int k = 1; k <= StarProgress::kStars; ++k) {
    // Measured from the bar's centre, so that the fill's edge meets a slot just as its star is
    // gained: the first is at -430 + 860 * 0.15 = -301 and the fifth at 430, the right end.
    float x = -kBarWidth / 2 + kBarWidth * StarProgress::starprogressvalue[k - 1];
    picture(bar, "star" + std::to_string(k), "star_slot", {x, 0}, {kSlotSize, kSlotSize});
  }
  return fill;
}

// The picker and the list of pictures sit under parents with the same origin, so their local
// heights agree. AnimProp relies on this when it works out the rise from the picker's own height:
// from -300 to -300 + 450 = 150.
AnimProp* buildPraise(GameObject* canvas) {
  GameObject* area = node(canvas, "praise", {0, 0}, {1080, 1920});
  auto* picker = node(area, "apprtexts", {0, kPraiseY}, {100, 100})->addComponent<AnimProp>();
  const std::pair<const char*, float> texts[] = {{"clap", -220}, {"thumbs_up", 220}};
  GameObject* list = node(area, "animtexts", {0, 0}, {1080, 1920});
  for (auto [sprite, x] : texts) {
    GameObject* text = picture(list, sprite, sprite, {x, kPraiseY}, {220, 220})->gameObject();
    // Has to start hidden, because AnimProp::Activate leaves a picture that is already shown
    // alone.
    text->setActive(false);
    picker->animtexts.push_back(text);
  }
  return picker;
}

void buildPatrol(GameObject* canvas) {
  GameObject* walker = picture(canvas, "chick", "chick", {-360, kPatrolY}, {200, 200})->gameObject();
  auto* patrol = walker->addComponent<Movement>();
  // Relative to the start, so the walk runs from x = -360 to x = 360, centred on the canvas.
  patrol->movingdir = {720, 0, 0};
  patrol->deltamove = 0.02f;  // a slow walk: 50 frames a leg
}

void buildWidgetsDemo() {
  GameObject* cam = GameObject::create("Main Camera");
  cam->setLocalPosition({0, 0, -10});
  cam->addComponent<nv::Camera>()->background = Color::rgb(0xdff3ff);

  GameObject* canvas = GameObject::create("Canvas");
  canvas->addComponent<nv::Canvas>();
  canvas->setRectSize({nv::Canvas::kWidth, nv::Canvas::kHeight});
  // The one picture allowed to stretch, so that it covers the whole canvas whatever the sprite's
  // proportions.
  picture(canvas, "background", "bg_sky", {0, 0}, {nv::Canvas::kWidth, nv::Canvas::kHeight})->preserveAspect =
      false;
  caption(canvas, "starcaption", "Stars", kBarY + 120);
  caption(canvas, "praisecaption", "Praise", kPraiseY - 180);
  caption(canvas, "patrolcaption", "Patrol", kPatrolY - 160);

  nv::Image* bar = buildStarBar(canvas);
  // An empty object; only its position is used, as the point where each flight begins.
  GameObject* init = node(canvas, "starinitpos", kStarStart, {10, 10});
  GameObject* star =
      picture(canvas, "animstar", "star_gold", kStarParked, {kSlotSize, kSlotSize})->gameObject();
  // Hidden until the first gain; its position can still be read for the curve while it is
  // inactive.
  star->setActive(false);
  AnimProp* praise = buildPraise(canvas);
  buildPatrol(canvas);

  // Made last, as it points to the parts built above. Its start() already uses the bar and the
  // star, so the fields below must be filled before that runs.
  GameObject* controlObject = GameObject::create(WidgetsDemoControl::kType);
  auto* control = controlObject->addComponent<WidgetsDemoControl>();
  control->stars.starprogressbar = bar;
  // The same sprite as the flying star, so the slot looks like the star that lands on it.
  control->stars.litsprite = "star_gold";
  control->stars.starinitpos = init;
  control->stars.animstar = star;
  auto* source = GameObject::create("source2", controlObject)->addComponent<nv::AudioSource>();
  control->stars.source2 = source;
  control->stars.starcoll = "star";
  control->apprtexts = praise;
}

}  // namespace

void registerWidgetsDemoScene() { nv::Scenes::add(kWidgetsDemoScene, buildWidgetsDemo); }
