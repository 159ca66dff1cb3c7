/*
 * Puts together all that the burger round shows and hands the pieces to one BurgerMaker component
 * through its public fields. That component is made early, because the end panels capture its
 * pointer for their buttons and the complete panel also writes its number displays into it.
 * Recipes and ingredient buttons both take their pictures from ingredientLook, so a new size there
 * shifts the stacked layers and rescales the button picture as well. The wrong mark and both end
 * panels start hidden.
 */
#include "games/burgermaker/BurgerMakerScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "games/burgermaker/BClick2.h"
#include "games/burgermaker/BurgerMaker.h"
#include "games/burgermaker/BurgerMakerGame.h"
#include "games/burgermaker/BurgerRecipes.h"
#include "platform/audio/Audio.h"
#include "platform/components/Image.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/Text.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "shell/HomeButton.h"
#include "shell/ResultPanel.h"
#include "shell/SceneKit.h"
#include "shell/VoiceLines.h"

using namespace kit::scene;

namespace {

// World layout: the tray on the left, the order card on the right, the buttons underneath.
constexpr Vec3 kTrayPos{-2.7f, -3.95f, 0};
constexpr Vec2 kTraySize{3.6f, 0.9f};
constexpr Vec3 kRecipesPos{2.95f, -3.95f, 0};
constexpr Vec3 kOrderCardPos{2.75f, 0.9f, 1};
constexpr Vec2 kOrderCardSize{4.9f, 10.6f};
constexpr Vec3 kHandPos{0.85f, -3.5f, 0};
constexpr Vec3 kWrongMarkPos{-2.7f, 0.6f, 0};
constexpr float kLayerBase = 0.3f;      // the bottom layer rests on the tray's top, above its origin
constexpr float kLayerOverlap = 0.08f;  // layers sink into each other a little, as in a real burger

constexpr Vec2 kButtonSize{3.3f, 1.5f};  // about 320 × 150 canvas pixels
// Columns lie 3.6 apart for buttons 3.3 wide, a gap of 0.3; rows lie 1.65 apart for a height of
// 1.5, a gap of 0.15. Larger buttons need wider spacing, or their colliders overlap.
constexpr float kButtonColumns[] = {-3.6f, 0.0f, 3.6f};
constexpr float kButtonRows[] = {-5.6f, -7.25f, -8.9f};
constexpr Vec2 kButtonPicture{2.6f, 1.15f};

// Buttons in an order a child meets them: the buns and the patty first, fries and drink last.
constexpr Items kButtonOrder[] = {Items::Bun,   Items::brownln, Items::ybun,  Items::yellowpr, Items::leaf,
                                  Items::redcr, Items::onion,   Items::fries, Items::drink};

// The list runs from the top layer down and the children keep that order, so child i is layers[i].
// The centres are worked out in a pass of their own because stacking has to start at the other
// end. An empty list gives a recipe without children.
void buildRecipe(GameObject* itemref, int index, const std::vector<Items>& layers) {
  GameObject* recipe = GameObject::create("recipe" + std::to_string(index), itemref);
  int n = static_cast<int>(layers.size());
  std::vector<float> heights;
  for (Items item : layers) heights.push_back(ingredientLook(item).size.y);
  // Stacked from the bottom layer (the last child) up.
  std::vector<float> centres(static_cast<size_t>(n));
  float y = kLayerBase;
  // A centre lies half a height above y, then y rises by the height less the overlap. With a
  // bottom layer 0.5 high and 0.4 above it, the first centre is 0.3 + 0.25 = 0.55, y becomes 0.72
  // and the second centre is 0.92.
  for (int i = n - 1; i >= 0; --i) {
    centres[static_cast<size_t>(i)] = y + heights[static_cast<size_t>(i)] / 2;
    y += heights[static_cast<size_t>(i)] - kLayerOverlap;
  }
  for (int i = 0; i < n; ++i) {
    IngredientLook look = ingredientLook(layers[static_cast<size_t>(i)]);
    // An ingredient used twice in a recipe gives two children of the same name, so only their
    // index tells them apart.
    GameObject* layer =
        GameObject::create(std::to_string(static_cast<int>(layers[static_cast<size_t>(i)])), recipe);
    layer->setLocalPosition({0, centres[static_cast<size_t>(i)], 0});
    // Upper layers are drawn over the ones they rest on.
    layer->addComponent<nv::SpriteRenderer>(look.sprite, look.size)->sortingOrder = 2 + (n - 1 - i);
  }
}

void buildIngredientButton(GameObject* parent, Items item, Vec3 pos) {
  // For brownln the name is OnItemSelect(3); the click component below carries the same item.
  GameObject* button =
      GameObject::create("OnItemSelect(" + std::to_string(static_cast<int>(item)) + ")", parent);
  button->setLocalPosition(pos);
  button->addComponent<nv::SpriteRenderer>("button_blue", kButtonSize);
  button->addComponent<nv::BoxCollider>()->size = {kButtonSize.x, kButtonSize.y, 0.2f};
  button->addComponent<BClick2>()->mitem = item;

  IngredientLook look = ingredientLook(item);
  // The smaller ratio keeps the whole picture inside the area without stretching it. A look of 1.3
  // by 2.3 gives ratios 2 and 0.5, so it is drawn 0.65 by 1.15. Both sizes must be above zero.
  float fit = std::min(kButtonPicture.x / look.size.x, kButtonPicture.y / look.size.y);
  GameObject* picture = GameObject::create("picture", button);
  picture->setLocalPosition({0, 0.05f, 0});
  picture->addComponent<nv::SpriteRenderer>(look.sprite, Vec2{look.size.x * fit, look.size.y * fit})
      ->sortingOrder = 1;
}

// The complete panel's rows: a picture and, named after its field, the number.
const kit::ResultRowLook kRow{
    .size = {560, 130}, .pictureX = -190, .pictureSize = 105, .numberSize = {300, 120}, .numberFont = 92};

// Both end panels offer the same two ways on.
void waysOn(GameObject* panel, BurgerMaker* game, float againY, float gamesY, float height) {
  kit::waysOn(
      panel, {.againY = againY, .gamesY = gamesY, .height = height}, [game] { game->OnPlayAgainClick(); },
      [game] { game->OnMiniGamesClick(); });
}

// Besides returning the panel, this sets the game's four number displays, so the game must outlive
// the panel and its callbacks.
GameObject* buildComplete(GameObject* canvas, BurgerMaker* game) {
  GameObject* panel = kit::resultPanel(
      canvas,
      {.boardHeight = 1440, .title = {"Time's up!", 610, 110}, .picture = {"burger", "burger", 445, 190}});
  kit::praiseOnlyWhen(panel, [game] { return game->itemserve > 0; });
  // The rows sit 145 apart and are 130 high, which leaves 15 between them; a fifth at that spacing
  // would run into the first button at -355.
  game->itemservedisp = kit::resultRow(panel, {"served", "itemservedisp", "burger", {0, 285}}, kRow);
  game->scoredisp = kit::resultRow(panel, {"score", "scoredisp", "star_gold", {0, 140}}, kRow);
  game->hiscoredisp = kit::resultRow(panel, {"hiscore", "hiscoredisp", "trophy", {0, -5}}, kRow);
  game->coinsdisp = kit::resultRow(panel, {"reward", "coinsdisp", "coin", {0, -150}}, kRow);
  waysOn(panel, game, -355, -545, 170);
  panel->setActive(false);
  return panel;
}

// Has no number rows, hence the lower board, and sets no field of the game itself; the caller
// stores the result.
GameObject* buildFail(GameObject* canvas, BurgerMaker* game) {
  GameObject* panel = kit::resultPanel(canvas, {.name = "fail",
                                                .boardHeight = 1000,
                                                .title = {"Oops!", 380},
                                                .picture = {"face", "thinking", 170, 230},
                                                .effect = "",
                                                .line = voice::kGoodTry});
  waysOn(panel, game, -110, -320, 180);
  panel->setActive(false);
  return panel;
}

}  // namespace

void buildBurgerMakerScene() {
  kit::camera(Color::rgb(0xffe9b8));
  kit::worldBackground("bg_sunny");
  kit::worldPicture(nullptr, "ordercard", "panel", kOrderCardPos, kOrderCardSize, -5);

  GameObject* holder = GameObject::create("BurgerMaker");
  auto* game = holder->addComponent<BurgerMaker>();

  game->itemref = GameObject::create("itemref");
  game->itemref->setLocalPosition(kRecipesPos);
  const auto& recipes = burgerRecipes();
  // A recipe's index is its place in burgerRecipes, so reordering that list also renames these
  // objects.
  for (size_t i = 0; i < recipes.size(); ++i) buildRecipe(game->itemref, static_cast<int>(i), recipes[i]);

  // Order 1 keeps the tray beneath the layers, whose orders start at 2. The hand at 20 and the
  // wrong mark at 40 stay above them as long as a recipe has fewer than 19 layers.
  game->tray = kit::worldPicture(nullptr, "tray", "tray", kTrayPos, kTraySize, 1)->gameObject();
  game->handsym =
      kit::worldPicture(nullptr, "handsym", "point_right", kHandPos, {0.9f, 0.9f}, 20)->gameObject();
  game->wrongmark =
      kit::worldPicture(nullptr, "wrongmark", "cross", kWrongMarkPos, {2.6f, 2.6f}, 40)->gameObject();
  game->wrongmark->setActive(false);

  game->eff = kit::burst(GameObject::create("eff"), {.minSize = 0.2f, .maxSize = 0.45f, .maxSpeed = 4.5f});

  GameObject* buttons = GameObject::create("ingredients");
  // Fills the grid row by row: k = 5 gives column 2 and row 1, so redcr lands at (3.6, -7.25).
  // Three columns by three rows hold exactly kItemKinds buttons; a tenth kind needs another entry
  // in kButtonOrder and another row, or the indexes run past both arrays.
  for (int k = 0; k < kItemKinds; ++k)
    buildIngredientButton(buttons, kButtonOrder[k], {kButtonColumns[k % 3], kButtonRows[k / 3], 0});

  GameObject* canvas = kit::canvas();
  kit::homeButton(canvas);
  auto* badge = kit::image(canvas, "timer_badge", "rounded", {250, 850}, {420, 160}, Color(1, 1, 1, 0.92f));
  kit::icon(badge->gameObject(), "icon", "clock", {-135, 0}, {110, 110});
  game->timerdisplay =
      kit::text(badge->gameObject(), "timerdisplay", "20.02", {55, 0}, {290, 130}, 96, kit::kTitle);
  game->complete = buildComplete(canvas, game);
  game->fail = buildFail(canvas, game);

  kit::gameSounds(game, nullptr, BurgerMakerGame::kPrompt.clip);
}
