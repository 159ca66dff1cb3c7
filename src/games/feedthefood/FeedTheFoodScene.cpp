#include "games/feedthefood/FeedTheFoodScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "games/feedthefood/ButtonClick.h"
#include "games/feedthefood/FeedTheFoodGame.h"
#include "games/feedthefood/Help.h"
#include "games/feedthefood/TapFoodControl.h"
#include "platform/audio/Audio.h"
#include "platform/components/Animator.h"
#include "platform/components/Button.h"
#include "platform/components/Image.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/Text.h"
#include "platform/core/GameObject.h"
#include "platform/core/Tween.h"
#include "platform/input/KeyTarget.h"
#include "platform/physics/Collider.h"
#include "platform/render/Motion.h"
#include "progress/Controller.h"
#include "shell/EaseIn.h"
#include "shell/HomeButton.h"
#include "shell/ResultPanel.h"
#include "shell/SceneKit.h"
#include "widgets/AnimProp.h"
#include "widgets/StarProgress.h"

using namespace kit::scene;
namespace tween = nv::tween;

namespace {

const Color kWhite = Color::white();
const Color kLowTimeRed = Color::rgb(0xe63946);

// Ten foods a small child tells apart at a glance, in variant order.
const std::vector<std::string> kFoods = {"apple",  "banana",  "strawberry", "grapes", "watermelon",
                                         "carrot", "cupcake", "pizza",      "cheese", "donut"};
constexpr int kTemplates = TapFoodControl::kMaxKinds;
constexpr int kButtons = TapFoodControl::kMaxKinds - 1;

// World layout, portrait: the bear and the basket on top, the queue on the table, the food
// buttons under it.
constexpr float kWorldPerPixel = 11.0f / 1080.0f;
const Vec3 kCharacterPos{-2.4f, 3.3f, 0};
const Vec3 kBasketPos{3.0f, 3.0f, 0};
constexpr float kQueueY = 0.1f;
constexpr Vec2 kTableArt{11.4f, 2.6f};
const std::vector<float> kSlotX = {-6.4f, -3.9f, -1.3f, 1.3f, 3.9f};
constexpr float kItemSize = 2.2f;
constexpr float kButtonSize = 2.7f;  // before the 0.7 the game gives a shown button: 185 canvas px
constexpr float kButtonGap = 3.4f;
const std::vector<float> kButtonRows = {-4.3f, -7.1f};

Vec2 canvasOf(Vec3 world) { return {world.x / kWorldPerPixel, world.y / kWorldPerPixel}; }

GameObject* worldPicture(GameObject* parent, const std::string& name, const std::string& sprite, Vec3 pos,
                         float size, int order) {
  GameObject* o = GameObject::create(name, parent);
  o->setLocalPosition(pos);
  o->addComponent<nv::SpriteRenderer>(sprite, Vec2{size, size})->sortingOrder = order;
  return o;
}

// One item template: a plate with every food on it, only the first shown.
GameObject* buildTemplate(GameObject* parent, int kind) {
  GameObject* item = GameObject::create("item" + std::to_string(kind), parent);
  item->addComponent<nv::SpriteRenderer>("plate", Vec2{kItemSize, kItemSize})->sortingOrder = 1;
  for (size_t v = 0; v < kFoods.size(); ++v)
    worldPicture(item, kFoods[v], kFoods[v], {0, 0.1f, 0}, kItemSize * 0.72f, 2)->setActive(v == 0);
  return item;
}

// Rows of at most three buttons, centred, for the kinds this round will play.
std::vector<Vec3> buttonPlaces(int shown) {
  std::vector<Vec3> places;
  int firstRow = shown <= 3 ? shown : (shown + 1) / 2;
  for (int i = 0; i < kButtons; ++i) {
    int row = i < firstRow ? 0 : 1;
    int inRow = row == 0 ? firstRow : shown - firstRow;
    int col = row == 0 ? i : i - firstRow;
    if (inRow <= 0) inRow = 1;
    float x = (static_cast<float>(col) - static_cast<float>(inRow - 1) / 2) * kButtonGap;
    places.push_back({x, kButtonRows[static_cast<size_t>(row)], 0});
  }
  return places;
}

void buildButtons(TapFoodControl* game) {
  GameObject* list = GameObject::create("clickerbtns");
  int shown = TapFoodControl::PlayableKinds(Controller::ItemHelpCount()) - 1;
  std::vector<Vec3> places = buttonPlaces(shown);
  for (int i = 0; i < kButtons; ++i) {
    GameObject* button = GameObject::create("btn" + std::to_string(i), list);
    button->setLocalPosition(places[static_cast<size_t>(i)]);
    button
        ->addComponent<nv::SpriteRenderer>(kFoods[static_cast<size_t>(i)],
                                           Vec2{kButtonSize * 0.66f, kButtonSize * 0.66f})
        ->sortingOrder = 6;
    button->addComponent<nv::BoxCollider>()->size = {kButtonSize, kButtonSize, 0.2f};
    button->addComponent<ButtonClick>()->id = i;
    worldPicture(button, "base", "round_yellow", {0, 0, 0.01f}, kButtonSize, 5);
    game->clickerbtns.push_back(button);
  }
}

// The bear: its normal figure and the puzzled one of a wrong tap. It munches while fed.
void buildCharacter(TapFoodControl* game) {
  GameObject* character = GameObject::create("charanims");
  character->setLocalPosition(kCharacterPos);
  auto* anims = character->addComponent<nv::Animator>();
  GameObject* figures = GameObject::create("charanimlist", character);
  GameObject* normal = worldPicture(figures, "bear", "bear", {}, 4.0f, 3);
  GameObject* wrong = worldPicture(figures, "thinking", "thinking", {}, 3.4f, 3);
  wrong->setActive(false);
  game->charanimlist = {normal, wrong};
  anims->onChanged = [figures](const std::string& name, int value) {
    if (name == "AnimState" && value == 1)
      tween::punchScale(figures, tween::Axes{.x = 0.18f, .y = -0.12f}, {.time = 0.5f});
  };
  game->charanims = anims;
}

// The basket: where the last kind goes, and the tap that sends it there.
GameObject* buildBasket(TapFoodControl* game) {
  GameObject* basket = GameObject::create("OnItemClick(-1)");
  basket->setLocalPosition(kBasketPos);
  basket->addComponent<nv::SpriteRenderer>("basket", Vec2{3.0f, 3.0f})->sortingOrder = 3;
  basket->addComponent<nv::BoxCollider>()->size = {3.0f, 3.0f, 0.2f};
  basket->addComponent<ButtonClick>()->id = TapFoodControl::kLastKindTap;
  worldPicture(basket, "sign", "circle", {1.05f, 1.15f, 0}, 1.45f, 4);
  game->lastkindicon = worldPicture(basket, "lastkindicon", kFoods[2], {1.05f, 1.15f, 0}, 1.1f, 5)
                           ->getComponent<nv::SpriteRenderer>();
  return basket;
}

void buildQueue(TapFoodControl* game) {
  GameObject* table = worldPicture(nullptr, "table", "table", {0, kQueueY - 0.5f, 1}, 1, -5);
  table->getComponent<nv::SpriteRenderer>()->size = kTableArt;
  table->setAnchor(nv::Anchor::Spread);
  // The table runs on past a wide screen's sides, overlapping a little past a portrait view's edge
  // (11 wide) so no seam shows.
  for (int side : {-2, -1, 1, 2}) {
    GameObject* more = worldPicture(table, "more", "table", {side * (kTableArt.x - 0.15f), 0, 0}, 1, -5);
    more->getComponent<nv::SpriteRenderer>()->size = kTableArt;
    more->setAnchor(nv::Anchor::Spread);
  }
  GameObject* queue = GameObject::create("itemqueue");
  queue->setLocalPosition({0, kQueueY, 0});
  for (size_t i = 0; i < kSlotX.size(); ++i) {
    GameObject* s = GameObject::create("slot" + std::to_string(i), queue);
    s->setLocalPosition({kSlotX[i], 0, 0});
  }
  // The front item stands out: a glow under it and a hand pointing at it.
  worldPicture(nullptr, "front", "circle", {kSlotX[1], kQueueY, 0.5f}, kItemSize * 1.25f, 0)
      ->getComponent<nv::SpriteRenderer>()
      ->color = Color::rgb(0xfff3a0);
  GameObject* hand =
      worldPicture(nullptr, "fronthand", "point_down", {kSlotX[1], kQueueY + 1.8f, 0}, 1.2f, 4);
  if (!nv::Motion::reduced())
    tween::moveTo(hand, tween::Axes{.y = kQueueY + 1.5f},
                  {.time = 0.6f, .ease = nv::Ease::InOutSine, .loop = tween::Loop::PingPong});
  game->itemqueue = queue;
  game->pooler = GameObject::create("pooler");
  GameObject* templates = GameObject::create("fooditems");
  for (int k = 0; k < kTemplates; ++k) game->fooditems.push_back(buildTemplate(templates, k));
  templates->setActive(false);
}

// The carrier: the served food flies from the front slot into the bear's mouth or the basket.
void buildCarrier(TapFoodControl* game) {
  GameObject* carrier = GameObject::create("animobj");
  GameObject* flyer = GameObject::create("flyer", carrier);
  GameObject* holder = GameObject::create("variants", flyer);
  for (const std::string& food : kFoods) worldPicture(holder, food, food, {}, kItemSize * 0.72f, 8);
  auto* anim = carrier->addComponent<nv::Animator>();
  Vec3 from{kSlotX[1], kQueueY, 0};
  anim->onChanged = [carrier, from](const std::string& name, int value) {
    if (name != "MoveTo") return;
    Vec3 to = value == 0 ? kCharacterPos + Vec3{0.2f, -0.3f, 0} : kBasketPos;
    carrier->setPosition(from);
    carrier->setLocalScale({1, 1, 1});
    tween::moveTo(carrier, to, {.time = 0.45f, .ease = nv::Ease::OutQuad});
    tween::scaleTo(carrier, Vec3{0.55f, 0.55f, 0.55f}, {.time = 0.45f, .ease = nv::Ease::InQuad});
  };
  carrier->setActive(false);
  game->animobj = anim;
}

void buildHud(GameObject* canvas, TapFoodControl* game) {
  game->timerdisplay = kit::hudBadge(canvas, "timerdisplay", "clock", {30, 850}, 380, "0");
  game->timercolor1 = kInk;
  game->timercolor2 = kLowTimeRed;
  game->coinsdisplay = kit::hudBadge(canvas, "coinsdisplay", "coin", {370, 850}, 300, "0");

  // Five serves fill the bonus bar; the clock at its end says what it gives.
  GameObject* bonus = kit::image(canvas, "bonusbar", "bar_frame", {40, 710}, {640, 60})->gameObject();
  game->barprogress = kit::image(bonus, "barprogress", "bar_fill", {0, 0}, {640, 60});
  game->barprogress->fillAmount = 0;
  kit::icon(bonus, "bonusicon", "hourglass", {370, 0}, {90, 90});

  kit::starBar(canvas, game->stars, canvasOf(kCharacterPos) + Vec2{0, 260}, {-420, 420});

  game->efx_timeadd = kit::burst(kit::node(canvas, "efx_timeadd", {20, 850}), {.gravity = 4});

  game->startcounter = kit::text(canvas, "startcounter", "", {0, 120}, {900, 360}, 300, kTitle);
  game->startcounter->outlineWidth = 12;
  game->startcounter->outlineColor = kWhite;

  // The wrong-tap hold: the foods rest behind a strip that counts down.
  GameObject* strip = kit::image(canvas, "WrongItemStrip", "rounded", {0, canvasOf({0, -5.7f, 0}).y},
                                 {1000, 560}, Color(1, 0.85f, 0.85f, 0.88f))
                          ->gameObject();
  kit::icon(strip, "icon", "hourglass", {-250, 0}, {220, 220});
  game->wrongselcounter = kit::text(strip, "wrongselcounter", "3", {150, 0}, {300, 300}, 240, kLowTimeRed);
  strip->setActive(false);
  game->WrongItemStrip = strip;
}

AnimProp* buildPraise(GameObject* canvas) {
  // Between the bear and the basket, from just above the plates to under the bars. The area is
  // drawn at a smaller scale, so the picker's rise of 450 of its units is a short hop on screen.
  constexpr float kScale = 0.45f;
  constexpr float kSize = 200;  // canvas pixels
  GameObject* area = kit::node(canvas, "praise", {45, 235}, {1080, 1920});
  area->setLocalScale({kScale, kScale, 1});
  auto* picker = kit::node(area, "apprtexts", {0, 0}, {100, 100})->addComponent<AnimProp>();
  GameObject* list = kit::node(area, "animtexts", {0, 0}, {1080, 1920});
  for (const char* sprite : {"yum", "thumbs_up", "clap", "heart_eyes", "star-eyes"}) {
    GameObject* text =
        kit::icon(list, sprite, sprite, {0, 0}, {kSize / kScale, kSize / kScale})->gameObject();
    text->setActive(false);
    picker->animtexts.push_back(text);
  }
  return picker;
}

// A picture page of the tutorial: a few pictures and a short line for the grown-up reading along.
GameObject* page(GameObject* overlay, const std::string& name, const std::string& line) {
  GameObject* p = kit::image(overlay, name, "panel", {0, 60}, {940, 1100})->gameObject();
  kit::text(p, "line", line, {0, 430}, {860, 160}, 76, kInk);
  kit::icon(p, "next", "point_up", {330, -440}, {130, 130});
  p->addComponent<EaseIn>();
  p->setActive(false);
  return p;
}

void arrow(GameObject* p, Vec2 pos, float degrees) {
  auto* img = kit::icon(p, "arrow", "arrow", pos, {130, 130});
  img->color = kTitle;
  GameObject* a = img->gameObject();
  a->setLocalRotation({0, 0, degrees});
}

GameObject* buildHelp(GameObject* canvas) {
  GameObject* overlay = kit::node(canvas, "helpref", {0, 0}, {1080, 1920});
  kit::backdrop(overlay, "dim", "", Color(0, 0, 0, 0.5f), true);
  auto* help = overlay->addComponent<Help>();
  overlay->addComponent<nv::KeyTarget>()->first = true;

  // The hints (under the pages, which cover them while shown) for each number of kinds: which food
  // goes in the basket and, past the first, the new button.
  help->mparent = kit::node(overlay, "mparent", {0, 0}, {1080, 1920});
  kit::node(help->mparent, "unused", {0, 0}, {10, 10});
  for (int kinds = TapFoodControl::kMinKinds; kinds <= TapFoodControl::kMaxKinds; ++kinds) {
    GameObject* hint = page(help->mparent, "hint" + std::to_string(kinds), "This food goes in the basket!");
    hint->setActive(false);
    const std::string& last = kFoods[static_cast<size_t>(kinds - 1)];
    kit::icon(hint, "food", last, {-260, 120}, {220, 220});
    arrow(hint, {-40, 120}, -90);
    kit::icon(hint, "basket", "basket", {220, 100}, {320, 320});
    kit::icon(hint, "hand", "point_up", {260, -80}, {150, 150});
    if (kinds > TapFoodControl::kMinKinds) {
      kit::text(hint, "new", "New food:", {-120, -260}, {420, 100}, 64, kInk);
      kit::icon(hint, "newbutton", "round_yellow", {200, -260}, {200, 200});
      kit::icon(hint, "newfood", kFoods[static_cast<size_t>(kinds - 2)], {200, -260}, {140, 140});
    }
  }
  // Page 1: the food at the front, and its button.
  help->help1 = page(overlay, "help1", "Tap the food at the front!");
  kit::icon(help->help1, "food", "plate", {-230, 150}, {300, 300});
  kit::icon(help->help1, "front", kFoods[0], {-230, 160}, {210, 210});
  arrow(help->help1, {0, 40}, -120);
  kit::icon(help->help1, "button", "round_yellow", {230, -120}, {260, 260});
  kit::icon(help->help1, "icon", kFoods[0], {230, -120}, {180, 180});
  // From the left, pointing at the button: clear of the page's own "tap to go on" hand below.
  kit::icon(help->help1, "hand", "point_up", {40, -120}, {150, 150})
      ->gameObject()
      ->setLocalRotation({0, 0, -90});

  // Page 2: the bear eats it and coins come.
  help->help2 = page(overlay, "help2", "The bear eats it. Yum!");
  kit::icon(help->help2, "food", kFoods[0], {-300, 80}, {200, 200});
  arrow(help->help2, {-110, 80}, -90);
  kit::icon(help->help2, "bear", "bear", {120, 100}, {330, 330});
  kit::icon(help->help2, "yum", "yum", {330, 280}, {150, 150});
  kit::icon(help->help2, "coin", "coin", {-120, -220}, {150, 150});
  kit::icon(help->help2, "clock", "clock", {120, -220}, {150, 150});

  overlay->setActive(false);
  return overlay;
}

void buildTimeup(GameObject* canvas, TapFoodControl* game) {
  kit::TimeUpBoard board = kit::timeUpBoard(
      canvas, "playbtn", [game] { game->GetExtra10secs(); }, "nothnksbtn", [game] { game->Continue(); });
  game->timeupbg = board.panel->child(0)->getComponent<nv::Image>();
  game->timeupbg->color = Color(0, 0, 0, 0);
  GameObject* head = board.panel->child(1)->child(0);
  head->setName("timeuphead");
  game->timeuphead = head;
  game->playbtn = board.video->gameObject();
  game->nothnksbtn = board.noThanks->gameObject();
  game->timeup = board.panel;
}

}  // namespace

void buildFeedTheFoodScene() {
  kit::camera(Color::rgb(0xfff3d6));
  kit::worldBackground("bg_sunny");

  GameObject* holder = GameObject::create(TapFoodControl::kType);
  auto* game = holder->addComponent<TapFoodControl>();
  game->RandomIcons = kFoods;

  buildCharacter(game);
  buildBasket(game);
  buildQueue(game);
  buildButtons(game);
  buildCarrier(game);

  GameObject* canvas = kit::canvas();
  buildHud(canvas, game);
  game->apprtexts = buildPraise(canvas);
  game->helpref = buildHelp(canvas);
  // Over the tutorial too, whose copy joins the canvas when the round starts: a child is never stuck.
  kit::homeButton(kit::canvas("HomeCanvas", 1));
  buildTimeup(canvas, game);
  kit::scoreBoardOf(canvas, "bear", game, [game] { return game->coinscollected > 0; });

  kit::gameSounds(game, holder, FeedTheFoodGame::kPrompt.clip);
}
