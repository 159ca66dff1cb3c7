#include "games/foodpacker/FoodPackerScene.h"

#include <string>
#include <vector>

#include "games/foodpacker/CoverPack.h"
#include "games/foodpacker/FoodPackController.h"
#include "games/foodpacker/FoodPackerGame.h"
#include "games/foodpacker/Help_2.h"
#include "games/foodpacker/Item.h"
#include "games/foodpacker/ObjectDragger.h"
#include "platform/audio/Audio.h"
#include "platform/components/Image.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/Text.h"
#include "platform/core/GameObject.h"
#include "platform/core/Tween.h"
#include "platform/input/KeyTarget.h"
#include "platform/physics/Collider.h"
#include "shell/HomeButton.h"
#include "shell/ResultPanel.h"
#include "shell/SceneKit.h"
#include "widgets/StarProgress.h"

using namespace kit::scene;
namespace tween = nv::tween;

namespace {

const Color kWhite = Color::white();

// Each kind's picture and the colour of the box that takes it, in `item` order.
struct Kind {
  const char* name;
  const char* picture;
  const char* box;
};
const Kind kKinds[kItemKinds] = {
    {"burger", "burger", "box_red"}, {"sandwitch", "sandwich", "box_yellow"},
    {"donut", "donut", "box_pink"},  {"puff", "croissant", "box_orange"},
    {"Corn", "corn", "box_green"},   {"chicken", "drumstick", "box_blue"},
};

// World layout, portrait: the bars on top, two rows of three boxes, the supply plate near the
// bottom, the banner strip (below canvas y -810) left clear.
constexpr float kWorldPerPixel = 11.0f / 1080.0f;
const Vec3 kSupply{0, -5.2f, 0};
constexpr float kItemSize = 2.4f;  // about 235 canvas pixels
const Vec2 kBoxSize{3.3f, 2.7f};
const std::vector<float> kBoxX = {-3.6f, 0, 3.6f};
const std::vector<float> kBoxY = {3.3f, -0.4f};
constexpr float kBoxZ = 1;  // behind the items, so the pointer's ray meets an item first
// The screen's width, and from the banner strip's top to the bars' lower edge: an item's centre
// stays between -7.2 and 5.0 as before, and no part of it leaves the screen at the sides.
const Vec2 kDragMin{-5.5f, -7.2f - kItemSize / 2};
const Vec2 kDragMax{5.5f, 5.0f + kItemSize / 2};

Vec2 canvasOf(Vec3 world) { return {world.x / kWorldPerPixel, world.y / kWorldPerPixel}; }

GameObject* worldPicture(GameObject* parent, const std::string& name, const std::string& sprite, Vec3 pos,
                         Vec2 size, int order) {
  return kit::worldPicture(parent, name, sprite, pos, size, order)->gameObject();
}

// The boxes, each showing on its front the food it takes.
void buildPacks() {
  GameObject* packs = GameObject::create("packs");
  for (int k = 0; k < kItemKinds; ++k) {
    Vec3 at{kBoxX[static_cast<size_t>(k % 3)], kBoxY[static_cast<size_t>(k / 3)], kBoxZ};
    GameObject* box =
        worldPicture(packs, std::string("pack_") + kKinds[k].name, kKinds[k].box, at, kBoxSize, 1);
    box->addComponent<nv::BoxCollider>()->size = {kBoxSize.x, kBoxSize.y, 0.2f};
    box->addComponent<CoverPack>()->packitem = static_cast<item>(k);
    worldPicture(box, "label", "circle", {0, -0.35f, -0.01f}, {1.45f, 1.45f}, 2);
    worldPicture(box, "kind", kKinds[k].picture, {0, -0.35f, -0.02f}, {1.15f, 1.15f}, 3);
  }
}

// The items, children of the controller's object whose origin is the supply point.
void buildItems(GameObject* holder) {
  for (int k = 0; k < kItemKinds; ++k) {
    GameObject* food = worldPicture(holder, kKinds[k].name, kKinds[k].picture, {}, {kItemSize, kItemSize}, 8);
    food->addComponent<nv::BoxCollider>()->size = {kItemSize, kItemSize, 0.2f};
    auto* dragger = food->addComponent<ObjectDragger>();
    // Keys: the highlight starts on the food; a press picks it up, one on a box lets it go there.
    auto* key = food->addComponent<nv::KeyTarget>();
    key->first = key->holds = true;
    dragger->currentitem = static_cast<item>(k);
    dragger->areamin = kDragMin;
    dragger->areamax = kDragMax;
  }
}

// The plate display: the packed kind seen at its box, then shrinking away.
void buildPlate(FoodPackController* game) {
  GameObject* plate = GameObject::create("animatable");
  plate->setLocalPosition({0, 0, -0.5f});
  for (const Kind& kind : kKinds)
    worldPicture(plate, kind.name, kind.picture, {0, 0.3f, 0}, {1.9f, 1.9f}, 6)->setActive(false);
  plate->setLocalScale({0, 0, 0});
  game->animatable = plate;

  game->fx1 = kit::burst(GameObject::create("fx1"));
}

void buildHud(GameObject* canvas, FoodPackController* game) {
  game->timerdisplay = kit::hudBadge(canvas, "timerdisplay", "clock", {60, 850}, 420, "20.00");

  // Five right boxes in a row fill it; the hourglass at its end swells when the 5 s come.
  GameObject* bonus = kit::image(canvas, "bonusbar", "bar_frame", {0, 715}, {760, 64})->gameObject();
  game->inctimecount = kit::image(bonus, "inctimecount", "bar_fill", {0, 0}, {760, 64});
  game->inctimecount->fillAmount = 0;
  kit::icon(game->inctimecount->gameObject(), "bonusicon", "hourglass", {420, 0}, {100, 100});

  kit::starBar(canvas, game->stars, canvasOf(kSupply) + Vec2{0, 80}, {-380, 200});

  // Between the lower boxes and the supply plate.
  game->appr = kit::text(canvas, "appr", "", {0, -225}, {1000, 150}, 110, kTitle);
  game->appr->outlineWidth = 10;
  game->appr->outlineColor = kWhite;
  game->appr->color = kTitle.withAlpha(0);

  // The hold after a wrong box: over the supply plate, counting 3, 2, 1.
  GameObject* hold = kit::image(canvas, "holddisplay", "rounded", canvasOf(kSupply), {760, 400},
                                Color(1, 0.85f, 0.85f, 0.9f))
                         ->gameObject();
  kit::icon(hold, "icon", "hourglass", {-180, 0}, {220, 220});
  game->holdtimertext =
      kit::text(hold, "holdtimertext", "3", {130, 0}, {300, 300}, 240, Color::rgb(0xe63946));
  hold->setActive(false);
}

void arrow(GameObject* parent, Vec2 pos, float degrees) {
  auto* img = kit::icon(parent, "arrow", "arrow", pos, {140, 140});
  img->color = kTitle;
  img->gameObject()->setLocalRotation({0, 0, degrees});
}

GameObject* buildHelp(GameObject* canvas) {
  GameObject* overlay = kit::node(canvas, "helpref", {0, 0}, {1080, 1920});
  kit::backdrop(overlay, "dim", "", Color(0, 0, 0, 0.5f), true);
  overlay->addComponent<Help_2>();
  overlay->addComponent<nv::KeyTarget>()->first = true;
  GameObject* p = kit::image(overlay, "page", "panel", {0, 40}, {940, 1000})->gameObject();
  kit::text(p, "line", "Drag the food to its box!", {0, 380}, {880, 160}, 72, kInk);
  kit::icon(p, "food", "burger", {-250, 60}, {230, 230});
  kit::icon(p, "hand", "point_up", {-200, -60}, {150, 150});
  arrow(p, {0, 60}, -90);
  kit::icon(p, "box", "box_red", {260, 40}, {300, 245});
  kit::icon(p, "boxkind", "burger", {260, 5}, {120, 120});
  kit::icon(p, "good", "tick", {-130, -300}, {140, 140});
  kit::icon(p, "coin", "coin", {30, -300}, {130, 130});
  kit::icon(p, "clock", "clock", {180, -300}, {130, 130});
  kit::icon(p, "tap", "point_up", {360, -400}, {120, 120});
  overlay->setActive(false);
  return overlay;
}

void buildTimeup(GameObject* canvas, FoodPackController* game) {
  game->timeup = kit::timeUpBoard(
                     canvas, "AddExtraTimeClick", [game] { game->AddExtraTimeClick(); }, "OnContinueClick",
                     [game] { game->OnContinueClick(); })
                     .panel;
}

}  // namespace

void buildFoodPackerScene() {
  kit::camera(Color::rgb(0xe6f7ef));
  kit::worldBackground("bg_mint");

  buildPacks();
  worldPicture(nullptr, "supply", "plate", kSupply + Vec3{0, -0.2f, 0.5f}, {3.3f, 3.3f}, 0);

  GameObject* holder = GameObject::create(FoodPackController::kType);
  holder->setLocalPosition(kSupply);
  auto* game = holder->addComponent<FoodPackController>();
  buildItems(holder);
  buildPlate(game);

  GameObject* canvas = kit::canvas();
  buildHud(canvas, game);
  game->helpref = buildHelp(canvas);
  // Over the tutorial too, whose copy joins the canvas: a child is never stuck.
  kit::homeButton(kit::canvas("HomeCanvas", 1));
  buildTimeup(canvas, game);
  kit::scoreBoardOf(canvas, "package", game, [game] { return game->gainedcoins > 0; });

  kit::gameSounds(game, nullptr, FoodPackerGame::kPrompt.clip);
}
