/*
 * Builds the menu scene: a sky with clouds, the title panel, the list of games and the exit popup
 * on one canvas, then the sounds and the Loader. Both panels are built in the same place, and
 * buildMenuScene hands each one to the other's controller once both exist; the Loader picks the
 * one to show as the scene wakes. The tiles follow the table of games, with their places from
 * TileGrid. One IdleMotion is passed through the builders to collect what bobs, drifts or
 * breathes.
 */
#include <string>
#include <utility>
#include <vector>

#include "games/feedthefood/FeedTheFoodGame.h"
#include "games/foodpacker/FoodPackerGame.h"
#include "platform/audio/Audio.h"
#include "platform/components/Button.h"
#include "platform/components/Image.h"
#include "platform/core/GameObject.h"
#include "platform/core/Tween.h"
#include "platform/input/KeyTarget.h"
#include "progress/GameSwitches.h"
#include "shell/BootScene.h"
#include "shell/EaseIn.h"
#include "shell/ExitPopup.h"
#include "shell/GameTable.h"
#include "shell/IdleMotion.h"
#include "shell/Loader.h"
#include "shell/Menu.h"
#include "shell/MiniGamer.h"
#include "shell/SceneKit.h"
#include "shell/TileGrid.h"

using namespace kit::scene;

namespace {

const Color kWhite = Color::white();
constexpr int kStarsPerRow = 5;

// Idle motion: tweens on transforms only, looping until the menu rests (IdleMotion).
void bob(IdleMotion* motion, GameObject* o, float height, float seconds, float delay) {
  // Measured from the built position, so place the object first: the apple at y 230 with a height
  // of 22 swings between 230 and 252.
  const float top = o->localPosition().y + height;
  motion->add(o, [top, seconds, delay](GameObject* g) {
    nv::tween::moveTo(g, nv::tween::Axes{.y = top},
                      {.time = seconds,
                       .delay = delay,
                       .ease = nv::Ease::InOutSine,
                       .loop = nv::tween::Loop::PingPong,
                       .isLocal = true});
  });
}

// Clouds that drift slowly across the sky behind both panels, children of the background.
void buildClouds(GameObject* background, IdleMotion* motion) {
  // `size` scales the puffs and `drift` is a signed distance along x: the first cloud goes from
  // -330 to -70, the second from 300 back to 80. The unequal times keep the clouds out of step.
  struct Cloud {
    Vec2 pos;
    float size, drift, seconds;
  } clouds[] = {{{-330, 700}, 1.0f, 260, 19}, {{300, 330}, 0.8f, -220, 23}, {{-250, -360}, 0.7f, 240, 17}};
  int n = 0;
  for (const Cloud& c : clouds) {
    GameObject* cloud = kit::node(background, "cloud" + std::to_string(++n), c.pos, {300, 160});
    // Each puff is x, y and width before scaling: in the 0.8 cloud the middle one sits at (0, 16)
    // and is 120 wide.
    const float puffs[][3] = {{-80, -10, 110}, {0, 20, 150}, {85, -5, 115}};
    for (auto& p : puffs)
      kit::image(cloud, "puff", "circle", {p[0] * c.size, p[1] * c.size}, {p[2] * c.size, p[2] * c.size},
                 Color(1, 1, 1, 0.7f));
    // Copied out of `c`, because IdleMotion calls the lambda again after each rest, when the
    // `clouds` array is long gone.
    const float far = c.pos.x + c.drift, seconds = c.seconds;
    motion->add(cloud, [far, seconds](GameObject* g) {
      nv::tween::moveTo(
          g, nv::tween::Axes{.x = far},
          {.time = seconds, .ease = nv::Ease::InOutSine, .loop = nv::tween::Loop::PingPong, .isLocal = true});
    });
  }
}

GameObject* buildTitleMenu(GameObject* canvas, Menu*& menu, IdleMotion* motion) {
  GameObject* panel = kit::node(canvas, "menu", {0, 0}, {1080, 1920});
  auto* title = kit::text(panel, "title", "Nomvia", {0, 600}, {1000, 240}, 190, kTitle);
  title->outlineWidth = 10;
  title->outlineColor = kWhite;
  kit::text(panel, "subtitle", "Yummy mini games!", {0, 450}, {1000, 100}, 70, kInk);

  struct Food {
    const char* sprite;
    Vec2 pos;
  } foods[] = {{"apple", {-370, 230}},   {"burger", {370, 230}},  {"banana", {-400, -170}},
               {"cupcake", {400, -170}}, {"pizza", {-330, -640}}, {"strawberry", {330, -640}}};
  float delay = 0;
  for (auto& f : foods) {
    // Each bobs on its own beat, so the screen is alive without moving as one.
    GameObject* food = kit::icon(panel, f.sprite, f.sprite, f.pos, {170, 170})->gameObject();
    // `delay` serves twice, as a later start and as a slower swing: the third food starts 0.34 s
    // late with a time of 1.64 s, so the foods do not fall back into step.
    bob(motion, food, 22, 1.3f + delay, delay);
    delay += 0.17f;
  }

  // Set before the buttons are made: each `[menu]` below copies the pointer as it is at that
  // moment, not the reference, so a later assignment would leave the clicks with null.
  menu = panel->addComponent<Menu>();
  auto* play = kit::button(
      panel, "OnPlayClick", [menu] { menu->OnPlayClick(); }, "round_green", {0, 40}, {400, 400}, false);
  play->gameObject()->addComponent<EaseIn>();
  play->gameObject()->addComponent<nv::KeyTarget>()->first = true;  // a key's first press plays
  GameObject* arrow = kit::icon(play->gameObject(), "icon", "arrow", {25, 0}, {220, 220})->gameObject();
  arrow->setLocalRotation({0, 0, -90});
  // The play button breathes: its arrow, so a press still squashes the button itself.
  motion->add(arrow, [](GameObject* g) {
    // The scaling is on the arrow also because the button has an EaseIn: IdleMotion stops tweens
    // and restores the scale of what it moves, which would upset the button's growing.
    nv::tween::scaleTo(g, nv::Vec3{1.12f, 1.12f, 1},
                       {.time = 0.9f, .ease = nv::Ease::InOutSine, .loop = nv::tween::Loop::PingPong});
  });

  // Two holders share one spot, and Menu::OnSoundClick shows one of them at a time. The picture
  // tells the present state while the click asks for the opposite, so the button inside `sound_on`
  // passes false.
  GameObject* on = kit::node(panel, "sound_on", {0, -400}, {220, 220});
  auto* off_btn = kit::button(
      on, "OnSoundClick(false)", [menu] { menu->OnSoundClick(false); }, "round_blue", {0, 0}, {220, 220},
      false);
  kit::icon(off_btn->gameObject(), "icon", "sound_on", {0, 0}, {130, 130});
  GameObject* off = kit::node(panel, "sound_off", {0, -400}, {220, 220});
  auto* on_btn = kit::button(
      off, "OnSoundClick(true)", [menu] { menu->OnSoundClick(true); }, "round_blue", {0, 0}, {220, 220},
      false);
  kit::icon(on_btn->gameObject(), "icon", "sound_off", {0, 0}, {130, 130});
  // Holds only until Menu::start, which sets the pair by the real volume.
  off->setActive(false);

  // The grown-ups' settings, behind the gate, in the corner away from the child's buttons.
  // It clicks through the menu's own source, as the menu's other buttons do.
  auto* parents = kit::button(
      panel, "OnParentsClick", [menu] { menu->OnParentsClick(); }, "round_orange", {400, 830}, {150, 150},
      false);
  kit::icon(parents->gameObject(), "icon", "gear", {0, 0}, {95, 95});
  // A kiosk has no parents' corner: the gear is not shown rather than shown doing nothing.
  if (GameSwitches::On(GameSwitches::kKiosk)) parents->gameObject()->setActive(false);

  // Menu skips a null holder without a word, so forgetting one of these would leave its icon stuck
  // as built.
  menu->sound_on = on;
  menu->sound_off = off;
  return panel;
}

nv::Button* tile(GameObject* parent, const GameTile& g, const TileGrid::Spot& at,
                 std::function<void()> onClick, float beat, IdleMotion* motion) {
  // Every offset, size and font size is multiplied by the scale, so a smaller tile keeps its
  // proportions: at 0.5 the picture is 105 wide and sits 20 above the centre.
  const float s = at.scale;
  auto* b = kit::button(parent, g.handler, std::move(onClick), g.sprite, at.centre,
                        {TileGrid::kTile.x * s, TileGrid::kTile.y * s}, false);
  // Only the picture bobs. The button itself gets an EaseIn in buildList, and IdleMotion resetting
  // the same object's scale would interfere with it.
  bob(motion, kit::icon(b->gameObject(), "icon", g.picture, {0, 40 * s}, {210 * s, 210 * s})->gameObject(),
      10 * s, 1.1f, beat);
  kit::text(b->gameObject(), "label", g.label, {0, -125 * s}, {450 * s, 90 * s}, 54 * s, kWhite);
  return b;
}

GameObject* starRow(GameObject* parent, const std::string& name, const TileGrid::Spot& at,
                    std::vector<nv::Image*>& row) {
  const float s = at.scale;
  GameObject* holder = kit::node(parent, name, at.stars, {TileGrid::kStars.x * s, TileGrid::kStars.y * s});
  // The centres run -168, -84, 0, 84, 168 times the scale, which keeps five stars centred on the
  // holder; another count needs another start value. Index 0 is the leftmost star. The images are
  // appended, so building a row twice would double it.
  for (int i = 0; i < kStarsPerRow; ++i)
    row.push_back(kit::icon(holder, "star" + std::to_string(i + 1), "star_slot", {(-168.0f + 84 * i) * s, 0},
                            {78 * s, 78 * s}));
  return holder;
}

// The games whose earned stars the list shows, each under its own tile.
struct StarredGame {
  // Matched against the scene names in the table of games; `images` says which of MiniGamer's
  // vectors the row fills, so one loop serves every entry.
  const char* scene;
  const char* row;  // the star row's name
  std::vector<nv::Image*> MiniGamer::*images;
};
// An entry whose scene is not in the table gets no row, and its vector in MiniGamer stays empty.
const StarredGame kStarredGames[] = {
    {FeedTheFoodGame::kScene, "feedthefoodstarcount", &MiniGamer::feedthefoodstarcount},
    {FoodPackerGame::kScene, "servethefood", &MiniGamer::servethefood},
};

GameObject* buildList(GameObject* canvas, MiniGamer*& list, IdleMotion* motion) {
  GameObject* panel = kit::node(canvas, "minilist", {0, 0}, {1080, 1920});
  list = panel->addComponent<MiniGamer>();
  MiniGamer* l = list;
  kit::text(panel, "title", "Mini Games", {60, 810}, {800, 150}, 110, kTitle)->outlineWidth = 8;
  auto* home = kit::button(
      panel, "OnHomeClick", [l] { l->OnHomeClick(); }, "round_orange", {-420, 810}, {170, 170}, false);
  kit::icon(home->gameObject(), "icon", "home", {0, 0}, {100, 100});

  const std::vector<GameRow>& games = GameTable::Games();
  // Which tile each starred game has, if the table lists it.
  std::vector<std::pair<const StarredGame*, size_t>> starTiles;
  // Runs parallel to `games`, and the same index picks the tile's spot in the grid. The matches
  // are gathered before any tile is made because the layout depends on which tiles carry stars.
  // Scene names are compared as strings, since comparing the two char pointers would compare
  // addresses.
  std::vector<bool> starred(games.size(), false);
  for (const StarredGame& g : kStarredGames)
    for (size_t i = 0; i < games.size(); ++i)
      if (std::string(games[i].scene) == g.scene) {
        starTiles.push_back({&g, i});
        starred[i] = true;
      }
  const TileGrid::Grid grid = TileGrid::lay(starred);

  float beat = 0;
  for (size_t i = 0; i < games.size(); ++i) {
    // The click keeps its own copy of the name, as it runs long after this loop.
    std::string scene = games[i].scene;
    nv::Button* b = tile(
        panel, games[i].tile, grid.spots[i], [l, scene] { l->OnGameClick(scene); }, beat, motion);
    // The tiles grow in one after another, a fifth of the beat apart: 0, 0.046, 0.092 seconds and
    // so on.
    b->gameObject()->addComponent<EaseIn>()->delay = beat * 0.2f;
    // `beat` is 0 on the first pass alone, so just one tile asks to be the first key target.
    if (beat == 0) b->gameObject()->addComponent<nv::KeyTarget>()->first = true;  // a game, not home
    beat += 0.23f;
  }

  // The rows are children of the panel, not of the tiles, so they neither grow in nor get squashed
  // with them. `l->*g->images` reads as `l->*(g->images)`: the vector of this list that the entry
  // names.
  for (const auto& [g, i] : starTiles) starRow(panel, g->row, grid.spots[i], l->*g->images);
  l->enabledstarref = "star_gold";

  auto* tinfall = kit::button(panel, "OnTinfallDownload", [l] { l->OnTinfallDownload(); }, "button_yellow",
                              {-260, -800}, {440, 160});
  kit::text(tinfall->gameObject(), "label", "Tinfall", {50, 0}, {300, 100}, 56, kInk);
  kit::icon(tinfall->gameObject(), "icon", "gamepad", {-150, 0}, {100, 100});
  auto* pulpreign = kit::button(panel, "OnPulpreignDownload", [l] { l->OnPulpreignDownload(); },
                                "button_yellow", {260, -800}, {440, 160});
  kit::text(pulpreign->gameObject(), "label", "Pulpreign", {50, 0}, {300, 100}, 56, kInk);
  kit::icon(pulpreign->gameObject(), "icon", "gamepad", {-150, 0}, {100, 100});
  // Nothing leaves a kiosk's game, so its store buttons are not there at all.
  if (GameSwitches::On(GameSwitches::kKiosk))
    for (nv::Button* b : {tinfall, pulpreign}) b->gameObject()->setActive(false);
  return panel;
}

void buildExitPopup(GameObject* canvas) {
  GameObject* holder = kit::node(canvas, "ExitPopup", {0, 0}, {1080, 1920});
  // Child 0 is the popup panel; ExitPopup finds it when it wakes.
  GameObject* popup = kit::node(holder, "popup", {0, 0}, {1080, 1920});
  kit::backdrop(popup, "dim", "", Color(0, 0, 0, 0.6f), true);
  auto* board = kit::image(popup, "panel", "panel", {0, 0}, {900, 1000});
  board->raycastTarget = true;
  board->gameObject()->addComponent<EaseIn>();
  nv::Text* question = kit::text(popup, "question", "Leave the game?", {0, 340}, {820, 140}, 90, kInk);
  // Sits on the holder, which stays active, and hides only the child. On the popup itself it would
  // be switched off along with it and miss the back key that should open it.
  auto* exit = holder->addComponent<ExitPopup>();
  auto* yes = kit::button(popup, "ExitClick(true)", [exit] { exit->ExitClick(true); }, "button_red",
                          {-200, 120}, {340, 200});
  // Colour and picture agree: leaving is the red bye-bye, staying the green play-on.
  kit::icon(yes->gameObject(), "icon", "wave", {-95, 0}, {110, 110});
  kit::text(yes->gameObject(), "label", "Yes", {45, 0}, {190, 120}, 80, kWhite);
  auto* no = kit::button(popup, "ExitClick(false)", [exit] { exit->ExitClick(false); }, "button_green",
                         {200, 120}, {340, 200});
  kit::icon(no->gameObject(), "icon", "play", {-95, 0}, {110, 110});
  kit::text(no->gameObject(), "label", "No", {45, 0}, {190, 120}, 80, kWhite);
  no->gameObject()->addComponent<nv::KeyTarget>()->first = true;  // a stray Enter stays in the game
  nv::Text* more = kit::text(popup, "more", "More games", {0, -130}, {820, 100}, 64, kInk);
  auto* tinfall = kit::button(popup, "OnTinfallDownload", [exit] { exit->OnTinfallDownload(); },
                              "button_yellow", {-200, -300}, {360, 160});
  kit::icon(tinfall->gameObject(), "icon", "gamepad", {-125, 0}, {90, 90});
  kit::text(tinfall->gameObject(), "label", "Tinfall", {50, 0}, {260, 100}, 52, kInk);
  auto* pulpreign = kit::button(popup, "OnPulpreignDownload", [exit] { exit->OnPulpreignDownload(); },
                                "button_yellow", {200, -300}, {360, 160});
  kit::icon(pulpreign->gameObject(), "icon", "gamepad", {-125, 0}, {90, 90});
  kit::text(pulpreign->gameObject(), "label", "Pulpreign", {50, 0}, {260, 100}, 52, kInk);
  // A kiosk's popup only closes: no leaving, no store links, the one button in the middle.
  if (GameSwitches::On(GameSwitches::kKiosk)) {
    // Switched off rather than left out, so the loop below can treat all four buttons alike.
    for (nv::Button* b : {yes, tinfall, pulpreign}) b->gameObject()->setActive(false);
    more->gameObject()->setActive(false);
    // The shorter board reaches from 300 to -300. The question then covers 200 to 60 and the
    // button -10 to -210, so both fit without touching.
    board->gameObject()->setRectSize({900, 600});
    question->gameObject()->setLocalPosition({0, 130, 0});
    no->gameObject()->setLocalPosition({0, -110, 0});
  }
  // The board starts growing at once and the buttons follow at 0.05, 0.09, 0.13 and 0.17 seconds.
  float delay = 0.05f;
  for (nv::Button* b : {yes, no, tinfall, pulpreign}) {
    b->gameObject()->addComponent<EaseIn>()->delay = delay;
    delay += 0.04f;
  }
}

}  // namespace

void buildMenuScene() {
  kit::camera(Color::rgb(0x87ceeb));
  GameObject* canvas = kit::canvas();
  // On the canvas and not on a panel, so it goes on counting and moving whichever panel is shown.
  auto* motion = canvas->addComponent<IdleMotion>();
  buildClouds(kit::backdrop(canvas, "background", "bg_sky", Color::white(), false)->gameObject(), motion);

  // Filled in by the builders through their reference parameters.
  Menu* menu = nullptr;
  MiniGamer* list = nullptr;
  GameObject* titlePanel = buildTitleMenu(canvas, menu, motion);
  GameObject* listPanel = buildList(canvas, list, motion);
  buildExitPopup(canvas);

  // Belongs to neither panel: Menu::OnPlayClick starts the click and hides the title panel
  // straight after, and a source inside that panel would go with it.
  nv::AudioSource* click = kit::sound(nullptr, "bsound", "click");
  kit::sound(nullptr, "music", "music_menu", true, true, kit::kMusicVolume);
  menu->minigame = listPanel;
  menu->bsound = click;
  list->menu = titlePanel;
  list->bsound = click;

  // Needs an object of its own, because Loader switches its own object off once it has chosen; on
  // the canvas it would take the whole menu along.
  auto* loader = GameObject::create("Loader")->addComponent<Loader>();
  // Both must be set before the scene wakes, or Loader::onEnable finds null and leaves the panels
  // as built.
  loader->menu = titlePanel;
  loader->minilist = listPanel;
}
