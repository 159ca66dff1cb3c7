#include "games/sandwichtower/SandwichTowerScene.h"

#include <string>

#include "games/sandwichtower/Help3.h"
#include "games/sandwichtower/SandwichTowerGame.h"
#include "games/sandwichtower/TowerController.h"
#include "platform/audio/Audio.h"
#include "platform/components/Camera.h"
#include "platform/components/Image.h"
#include "platform/components/SpriteBatch.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/Text.h"
#include "platform/core/GameObject.h"
#include "platform/input/KeyTarget.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/RigidBody2D.h"
#include "shell/HomeButton.h"
#include "shell/ResultPanel.h"
#include "shell/SceneKit.h"
#include "shell/Words.h"

using namespace kit::scene;

namespace {

// World layout: the camera starts at y 0 and shows about ±9.8 units up and down.
constexpr float kGroundTop = -7.6f;
constexpr float kGroundDepth = 2.6f;
constexpr float kGroundWidth = 40;  // far wider than the view: every miss lands on it
constexpr float kTrayWidth = 3.6f;
constexpr float kTrayHeight = 0.8f;
// A piece is drawn a little flatter than its picture, so the tower climbs about as fast as the
// camera does and the next piece keeps its distance above the top.
constexpr Vec2 kPieceArt{2.6f, 0.62f};
constexpr Vec2 kPieceBox{2.5f, 0.5f};
constexpr float kPieceFriction = 1.0f;
constexpr float kGroundArt = 12;  // one picture of the ground, wider than a portrait view
constexpr int kDeepEarth = 2;
constexpr int kLandAside = 2;        // pictures of ground either side, past a phone held sideways (20:9)
constexpr float kSpawnHeight = 4;    // where the anchor sits until the first landing moves it
constexpr float kDropHeight = 1.2f;  // the drop's outline, about a piece high

void buildWorld(TowerController* game, GameObject* camera) {
  kit::worldBackground("bg_sky", camera, "sky", 20);

  // Things the camera climbs past, so a tall tower feels tall.
  struct Decor {
    const char* name;
    const char* picture;
    float x, y, size;
  };
  const Decor decor[] = {
      {"sun", "sun", 3.3f, 5.4f, 2.0f},          {"balloon1", "balloon", -3.6f, 11.5f, 1.6f},
      {"rainbow", "rainbow", 2.8f, 17.0f, 3.0f}, {"balloon2", "balloon", -3.2f, 23.0f, 1.4f},
      {"star1", "glowstar", 3.3f, 28.0f, 1.2f},  {"star2", "glowstar", -3.0f, 33.0f, 1.0f}};
  GameObject* scenery = GameObject::create("scenery");
  for (const Decor& d : decor) {
    GameObject* o = GameObject::create(d.name, scenery);
    o->setLocalPosition({d.x, d.y, 4});
    o->addComponent<nv::SpriteRenderer>(d.picture, Vec2{d.size, d.size})->sortingOrder = -5;
  }

  // Before any piece, so the pieces that join it are drawn under the ones above them, as before.
  GameObject* base = GameObject::create(TowerController::kTowerBase);
  base->addComponent<nv::SpriteBatch>();
  base->addComponent<nv::BoxSetCollider2D>();
  base->setActive(false);
  game->towerBase = base;

  GameObject* ground = GameObject::create("Ground");
  ground->setLocalPosition({0, kGroundTop - kGroundDepth / 2, 0});
  ground->addComponent<nv::SpriteRenderer>("ground", Vec2{kGroundArt, kGroundDepth})->sortingOrder = -2;
  ground->addComponent<nv::BoxCollider2D>()->size = {kGroundWidth, kGroundDepth};
  ground->setAnchor(nv::Anchor::Spread);
  // The land runs on past a wide screen's sides, with more earth under it, behind its grass, for
  // the taller view of a tall phone.
  for (int row = 0; row <= kDeepEarth; ++row) {
    for (int side = -kLandAside; side <= kLandAside; ++side) {
      if (row == 0 && side == 0) continue;
      GameObject* land = GameObject::create("land", ground);
      // Side by side with a little overlap, so no seam shows; each row under the one above.
      land->setLocalPosition({side * (kGroundArt - 0.5f), -row * kGroundDepth * 0.6f, 0});
      land->addComponent<nv::SpriteRenderer>("ground", Vec2{kGroundArt, kGroundDepth})->sortingOrder =
          -2 - row;
      land->setAnchor(nv::Anchor::Spread);
    }
  }

  GameObject* tray = GameObject::create("Tray");
  tray->setLocalPosition({0, kGroundTop + kTrayHeight / 2 - 0.05f, 0});
  tray->addComponent<nv::SpriteRenderer>("tray", Vec2{kTrayWidth, kTrayHeight})->sortingOrder = -1;
  // The rim is the top part of the picture; the legs stand on the grass.
  auto* rim = tray->addComponent<nv::BoxCollider2D>();
  rim->size = {kTrayWidth - 0.1f, kTrayHeight * 0.5f};
  rim->offset = {0, kTrayHeight * 0.25f};

  GameObject* piece = GameObject::create("sandwitchref");
  piece->addComponent<nv::SpriteRenderer>("sandwich_piece", kPieceArt);
  auto* box = piece->addComponent<nv::BoxCollider2D>();
  box->size = kPieceBox;
  box->friction = kPieceFriction;
  box->bounciness = 0;
  piece->addComponent<nv::RigidBody2D>()->mass = 1;
  piece->setActive(false);
  game->sandwitchref = piece;

  game->content = GameObject::create("content");
  game->content->setLocalPosition({0, kSpawnHeight, 0});
  // Keys and a switch drop the piece here: the outline shows where it should be let go, and
  // scanning waits on it, so the press is the timing.
  auto* drop = game->content->addComponent<nv::KeyTarget>();
  drop->first = drop->keepsScan = true;
  drop->size = {kTrayWidth, kDropHeight};

  game->colleffect =
      kit::burst(GameObject::create("colleffect"),
                 {.minSize = 0.2f, .maxSize = 0.45f, .maxSpeed = 4.5f, .gravity = 7, .spreadDegrees = 160});
}

GameObject* buildHelp(GameObject* canvas) {
  GameObject* help = kit::node(canvas, "helpref", {0, 0}, {1080, 1920});
  auto* bubble = kit::image(help, "bubble", "rounded", {0, -120}, {900, 140}, Color(1, 1, 1, 0.9f));
  kit::text(bubble->gameObject(), "label", "Tap to drop the sandwich!", {0, 0}, {860, 120}, 60, kInk);
  kit::icon(help, "arrow", "point_up", {0, 120}, {200, 200});
  // The hint sits on the parent node because Help3 destroys its own object when done, and the
  // bubble and arrow must go with it.
  auto* hint = help->addComponent<Help3>();
  // Children are numbered in the order they were made, bubble 0 and arrow 1. Swapping those calls
  // would make the bubble bob and the arrow vanish at the first drop.
  hint->arrow = help->child(1);
  hint->bubble = help->child(0);
  // Both pointers are set while the hint is still to be shown; Help3 reads the arrow once at its
  // start and would never bob it if it were null then.
  help->setActive(false);
  return help;
}

// A result row: a picture, a small label and the number, named after the field it fills.
const kit::ResultRowLook kRow{.size = {640, 150},
                              .pictureX = -230,
                              .pictureSize = 120,
                              .numberPos = {190, 0},
                              .numberSize = {240, 130},
                              .numberColor = kTitle,
                              .numberAlign = nv::TextAlign::Right};

// The field name goes on the number itself and, with "_row" added, on the row around it. The
// returned text is the number, which the caller stores in the controller.
nv::Text* resultRow(GameObject* panel, const std::string& field, const std::string& label,
                    const std::string& picture, Vec2 pos) {
  return kit::resultRow(panel, {field + "_row", field, picture, pos, label}, kRow);
}

void buildComplete(GameObject* canvas, TowerController* game) {
  GameObject* panel = kit::resultPanel(canvas, {.boardHeight = 1420,
                                                .title = {"Great tower!", 560, 116},
                                                .picture = {"picture", "sandwich", 360, 210},
                                                .gentleTitle = words::text(words::Id::GoodTry)});
  kit::praiseOnlyWhen(panel, [game] { return game->score > 0; });
  game->scoretxt = resultRow(panel, "scoretxt", "Score", "star_gold", {0, 180});
  game->highscoretxt = resultRow(panel, "highscoretxt", "Best", "trophy", {0, 15});
  game->allcoinstxt = resultRow(panel, "allcoinstxt", "Coins", "coin", {0, -150});
  kit::waysOn(
      panel,
      {.againHandler = "PlayAgainCLick",
       .gamesHandler = "MiniGamesCLick",
       .againY = -350,
       .gamesY = -550,
       .height = 180},
      [game] { game->PlayAgainCLick(); }, [game] { game->MiniGamesCLick(); });
  panel->setActive(false);
  game->complete = panel;
}

void buildInterface(TowerController* game) {
  GameObject* canvas = kit::canvas();
  kit::homeButton(canvas);

  // At 290 with a width of 420, the badge spans x 80 to 500, inside the canvas's right edge at
  // 540.
  auto* badge = kit::image(canvas, "coins_badge", "rounded", {290, 820}, {420, 150}, Color(1, 1, 1, 0.92f));
  kit::icon(badge->gameObject(), "icon", "coin", {-130, 0}, {110, 110});
  game->coinstxt = kit::text(badge->gameObject(), "coinstxt", "0", {60, 0}, {260, 130}, 96, kTitle);

  game->helpref = buildHelp(canvas);

  game->displayfx = kit::text(canvas, "displayfx", "+10", {0, 0}, {360, 160}, 120, kTitle);
  // The white outline keeps the points readable over both sky and tower.
  game->displayfx->outlineWidth = 8;
  game->displayfx->outlineColor = Color::white();
  game->displayfx->gameObject()->setActive(false);

  buildComplete(canvas, game);
}

}  // namespace

void buildSandwichTowerScene() {
  GameObject* camera = kit::camera(Color::rgb(0x8fd3ff));
  GameObject* holder = GameObject::create("TowerController");
  auto* game = holder->addComponent<TowerController>();
  game->cam = camera->getComponent<nv::Camera>();

  buildWorld(game, camera);
  buildInterface(game);

  kit::gameSounds(game, nullptr, SandwichTowerGame::kPrompt.clip);
}
