/*
 * Builds a scene that lays out one page of sprite names and pictures in a grid, above a panel of
 * sample widgets. The page number lives outside the scene: an arrow changes it and loads the scene
 * again, and the grid builder reads it to pick its slice of the sprite list. The page count is
 * worked out from that list each time it is needed.
 */
#include "platform/demo/CatalogueDemo.h"

#include <algorithm>
#include <string>

#include "platform/components/Button.h"
#include "platform/components/Camera.h"
#include "platform/components/Canvas.h"
#include "platform/components/Image.h"
#include "platform/components/Text.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Renderer.h"

namespace nv {

namespace {

constexpr int kColumns = 5;
constexpr int kRows = 6;
constexpr int kPerPage = kColumns * kRows;
constexpr float kCell = Canvas::kWidth / kColumns;
constexpr float kRowStep = 178;
constexpr float kGridTop = 740;  // centre of the first row's pictures
constexpr float kPicture = 112;

const Color kInk = Color::rgb(0x3b2a5c);
const Color kTitle = Color::white();
const Color kTitleRim = Color::rgb(0x7b4fd0);

// Counted from 0, and kept outside the scene because a page turn rebuilds the scene's objects.
int page = 0;

GameObject* ui(const std::string& name, GameObject* parent, Vec2 position, Vec2 size) {
  GameObject* o = GameObject::create(name, parent);
  o->setLocalPosition({position.x, position.y, 0});
  o->setRectSize(size);
  return o;
}

Image* picture(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 position,
               Vec2 size) {
  auto* img = ui(name, parent, position, size)->addComponent<Image>(sprite);
  img->preserveAspect = true;
  // Icons made here sit on top of buttons, so they must not catch the pointer meant for the
  // button.
  img->raycastTarget = false;
  return img;
}

Text* label(GameObject* parent, const std::string& name, const std::string& text, Vec2 position, Vec2 size,
            float fontSize, Color color, bool bold = false) {
  auto* t = ui(name, parent, position, size)->addComponent<Text>(text, fontSize, color);
  t->bold = bold;
  return t;
}

GameObject* button(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 position,
                   Vec2 size, std::function<void()> onClick) {
  GameObject* o = ui(name, parent, position, size);
  o->addComponent<Image>(sprite);
  o->addComponent<Button>()->setHandler(name, std::move(onClick));
  return o;
}

void turnPage(int by) {
  int pages = catalogueDemoPages();
  // The remainder keeps the sign of its left side, hence the second round. With 4 pages, going
  // back from page 0 gives -1 % 4 = -1, then (-1 + 4) % 4 = 3, the last page.
  page = ((page + by) % pages + pages) % pages;
  Scenes::load(kCatalogueDemoScene);
}

void buildGrid(GameObject* canvas) {
  std::vector<std::string> names = spriteNames();
  GameObject* grid = ui("grid", canvas, {0, 0}, {Canvas::kWidth, Canvas::kHeight});
  int first = page * kPerPage;
  // The last page may be partly filled: with 70 sprites, page 2 runs from 60 to min(70, 90) = 70.
  // An empty list draws no cells.
  int last = std::min(static_cast<int>(names.size()), first + kPerPage);
  for (int i = first; i < last; ++i) {
    int cell = i - first;
    // Cells run left to right, then down, around the canvas centre; the 0.5 moves from a cell's
    // edge to its middle. Cell 7 is column 2, row 1, so y = 740 - 178 = 562.
    float x = -Canvas::kWidth / 2 + kCell * (cell % kColumns + 0.5f);
    float y = kGridTop - kRowStep * static_cast<float>(cell / kColumns);
    GameObject* slot = ui(names[i], grid, {x, y}, {kCell, kRowStep});
    picture(slot, "picture", "rounded", {0, -6}, {kCell - 24, kRowStep - 12})->color =
        Color::white().withAlpha(0.55f);
    picture(slot, "sprite", names[i], {0, 18}, {kPicture, kPicture});
    // Long names shrink to stay on one line.
    float size = std::min(30.0f, 30.0f * 12 / static_cast<float>(names[i].size()));
    label(slot, "name", names[i], {0, -62}, {kCell - 4, 40}, size, kInk);
  }
}

void buildControls(GameObject* canvas) {
  // Pager under the grid.
  float pagerY = kGridTop - kRowStep * kRows - 10;
  GameObject* prev =
      button(canvas, "previous", "round_blue", {-420, pagerY}, {120, 120}, [] { turnPage(-1); });
  picture(prev, "icon", "point_left", {0, 4}, {70, 70});
  GameObject* next = button(canvas, "next", "round_blue", {420, pagerY}, {120, 120}, [] { turnPage(1); });
  picture(next, "icon", "point_right", {0, 4}, {70, 70});
  label(canvas, "page", "Page " + std::to_string(page + 1) + " of " + std::to_string(catalogueDemoPages()),
        {0, pagerY}, {600, 90}, 52, kInk, true);

  // A panel with the widgets a game screen is made of.
  GameObject* panel = ui("panel", canvas, {0, -700}, {1000, 470});
  panel->addComponent<Image>("panel");

  GameObject* bar = ui("bar", panel, {0, 150}, {640, 70});
  bar->addComponent<Image>("bar_frame");
  auto* fill = ui("fill", bar, {0, 0}, {640, 70})->addComponent<Image>("bar_fill");
  // The "30%" label below is fixed text, so the two must be changed together.
  fill->fillAmount = 0.3f;
  picture(panel, "barstar", "star_gold", {-360, 150}, {110, 110});
  label(panel, "percent", "30%", {400, 150}, {140, 70}, 48, kInk, true);

  GameObject* play = button(panel, "play", "button_green", {-250, 10}, {360, 130}, [] {});
  label(play, "label", "Play", {20, 6}, {300, 110}, 64, Color::white(), true)->outlineWidth = 0;
  picture(play, "icon", "play", {-120, 6}, {64, 64});
  GameObject* home = button(panel, "home", "round_purple", {30, 10}, {130, 130}, [] {});
  picture(home, "icon", "home", {0, 6}, {74, 74});
  GameObject* sound = button(panel, "sound", "round_orange", {190, 10}, {130, 130}, [] {});
  picture(sound, "icon", "sound_on", {0, 6}, {74, 74});
  GameObject* video = button(panel, "video", "round_pink", {350, 10}, {130, 130}, [] {});
  picture(video, "icon", "video", {0, 6}, {74, 74});

  auto* big = label(panel, "big", "Yummy! \xF0\x9F\x8D\x93", {-190, -150}, {600, 130}, 92,
                    Color::rgb(0xff7a2e), true);
  big->outlineWidth = 6;
  big->outlineColor = Color::rgb(0xfff1d6);
  label(panel, "small", "Tap the food to feed the bear. Small text wraps in its box.", {270, -140},
        {360, 150}, 32, kInk)
      ->alignment = TextAlign::Left;
}

void buildCatalogueDemo() {
  GameObject* cam = GameObject::create("Main Camera");
  cam->setLocalPosition({0, 0, -10});
  cam->addComponent<Camera>()->background = Color::rgb(0xede3ff);

  GameObject* canvas = GameObject::create("Canvas");
  canvas->addComponent<Canvas>();
  canvas->setRectSize({Canvas::kWidth, Canvas::kHeight});
  // picture() keeps the sprite's proportions, which could leave canvas edges bare; the background
  // is stretched to cover it all.
  picture(canvas, "background", "bg_lilac", {0, 0}, {Canvas::kWidth, Canvas::kHeight})->preserveAspect =
      false;
  auto* title = label(canvas, "title", "Picture catalogue", {0, 880}, {1000, 120}, 84, kTitle, true);
  title->outlineWidth = 7;
  title->outlineColor = kTitleRim;
  buildGrid(canvas);
  buildControls(canvas);
}

}  // namespace

int catalogueDemoPages() {
  int n = static_cast<int>(spriteNames().size());
  // Rounds up: 60 sprites give 89 / 30 = 2 pages, 61 give 90 / 30 = 3. At least 1 is returned even
  // for an empty list, so turnPage() never divides by zero and the clamp below has a valid range.
  return std::max(1, (n + kPerPage - 1) / kPerPage);
}

// Numbers out of range go to the nearest page. Nothing is loaded here, so a scene already built
// keeps its page.
void showCatalogueDemoPage(int p) { page = std::clamp(p, 0, catalogueDemoPages() - 1); }

void registerCatalogueDemoScene() { Scenes::add(kCatalogueDemoScene, buildCatalogueDemo); }

}  // namespace nv
