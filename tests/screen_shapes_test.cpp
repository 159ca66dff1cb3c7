// Every scene at the shapes of today's phones and tablets: each target a finger can reach now lies
// whole on the screen, clear of the notch and the home indicator, and clear of every other target.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fresh_process.h"
#include "game_driver.h"
#include "games/feedthefood/FeedTheFoodGame.h"
#include "games/foodpacker/FoodPackerGame.h"
#include "platform/components/Button.h"
#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/DrawList.h"
#include "platform/storage/Config.h"
#include "progress/GameSwitches.h"
#include "shell/GameTable.h"
#include "shell/SceneNames.h"
#include "shell/TileGrid.h"

namespace {

using nv::GameObject;
using nv::Rect;
using nv::Screen;
using nv::Vec2;
using nv::Vec3;

struct Shape {
  const char* name;
  int width, height;
  nv::SafeArea insets;  // a phone's notch and home indicator, a tablet's status bar
};

const Shape kShapes[] = {
    {"phone 9:19.5", 1080, 2340, {141, 0, 102, 0}},
    {"phone 9:20", 1080, 2400, {150, 0, 102, 0}},
    {"tablet 3:4", 1536, 2048, {48, 0, 40, 0}},
    {"tablet 4:3", 2048, 1536, {48, 0, 40, 0}},
    {"phone held sideways", 2400, 1080, {0, 150, 63, 150}},
    {"window 9:16", 540, 960, {}},
};

constexpr float kNearTheTop = 80;  // canvas px from the top to a top button's edge; the design has 20 to 65

struct Target {
  std::string name;
  Rect rect;  // window pixels
};

std::string pathOf(const GameObject* o) {
  std::string path = o->name();
  for (const GameObject* p = o->parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

bool inside(const GameObject* o, const GameObject* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

void eachObject(GameObject* o, const std::function<void(GameObject*)>& visit) {
  if (o->isDestroyed() || !o->activeInHierarchy()) return;
  visit(o);
  for (int i = 0; i < o->childCount(); ++i) eachObject(o->child(i), visit);
}

// What a finger can tap now: interface buttons that are on top at their centre, and the world's
// boxes the pointer reaches there through the interface.
std::vector<Target> reachableTargets() {
  std::vector<Target> out;
  nv::Camera* camera = nv::Camera::main();
  for (GameObject* root : nv::Engine::get().roots()) {
    eachObject(root, [&](GameObject* o) {
      if (o->isUi()) {
        auto* button = o->getComponent<nv::Button>();
        if (!button || !button->isActiveAndEnabled() || !button->interactable) return;
        Rect r = nv::interfaceRectOnScreen(o);
        if (inside(nv::Input::pointerTargetAt({r.x + r.w / 2, r.y + r.h / 2}), o))
          out.push_back({pathOf(o), r});
        return;
      }
      auto* box = o->getComponent<nv::BoxCollider>();
      if (!camera || !box || !box->enabled()) return;
      Vec3 scale = o->lossyScale();
      Vec3 c = o->transformPoint(box->center);
      Vec2 a = nv::worldToWindow({c.x - box->size.x * scale.x / 2, c.y + box->size.y * scale.y / 2, c.z});
      Vec2 b = nv::worldToWindow({c.x + box->size.x * scale.x / 2, c.y - box->size.y * scale.y / 2, c.z});
      Rect r{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
      if (r.w < 1 || r.h < 1) return;
      Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
      Rect play = Screen::canvasRect();
      if (centre.x < play.x || centre.x > play.x + play.w || centre.y < play.y || centre.y > play.y + play.h)
        return;  // beside the play area the world takes no touch
      nv::RaycastHit hit;
      if (nv::Input::pointerTargetAt(centre) ||
          !nv::Physics::raycast(camera->screenPointToRay(centre), hit) || hit.object != o)
        return;
      out.push_back({pathOf(o), r});
    });
  }
  return out;
}

// Every fault of the targets on screen now, one line each.
std::vector<std::string> faults(const Shape& shape) {
  std::vector<std::string> out;
  const float w = static_cast<float>(shape.width), h = static_cast<float>(shape.height);
  const nv::SafeArea& e = shape.insets;
  const float slack = 1;  // rounding of a pixel
  std::vector<Target> targets = reachableTargets();
  for (size_t i = 0; i < targets.size(); ++i) {
    const Rect& r = targets[i].rect;
    if (r.x < -slack || r.y < -slack || r.x + r.w > w + slack || r.y + r.h > h + slack)
      out.push_back(targets[i].name + " off screen");
    else if (r.y < e.top - slack || r.y + r.h > h - e.bottom + slack || r.x < e.left - slack ||
             r.x + r.w > w - e.right + slack)
      out.push_back(targets[i].name + " under an inset");
    for (size_t j = i + 1; j < targets.size(); ++j) {
      const Rect& q = targets[j].rect;
      if (std::min(r.x + r.w, q.x + q.w) - std::max(r.x, q.x) > slack &&
          std::min(r.y + r.h, q.y + q.h) - std::max(r.y, q.y) > slack)
        out.push_back(targets[i].name + " overlaps " + targets[j].name);
    }
  }
  return out;
}

GameObject* findEvenInactive(GameObject* o, const std::string& name) {
  if (o->name() == name) return o;
  for (int i = 0; i < o->childCount(); ++i)
    if (GameObject* found = findEvenInactive(o->child(i), name)) return found;
  return nullptr;
}

class ScreenShapes : public ::testing::Test, protected nv::testing::GameDriver<> {
 protected:
  void TearDown() override { teardown(); }

  void begin(const Shape& shape) {
    nv::testing::freshProcess();
    Screen::setSize(shape.width, shape.height);
    Screen::setSafeArea(shape.insets);
    nv::Engine::get().loadNow(SceneNames::Boot);
    frames(2);
  }
  void expectClear(const Shape& shape, const std::string& screen) {
    SCOPED_TRACE(screen);
    EXPECT_FALSE(reachableTargets().empty()) << "nothing to tap: the check would see no fault";
    for (const std::string& fault : faults(shape)) ADD_FAILURE() << fault;
    // The home button and the grown-ups' gear keep to the real top, just under the notch, on a
    // tall phone as in the design: not left where a centred canvas would put them.
    const float top = std::max(shape.insets.top, Screen::canvasRect().y);
    for (const char* name : {"OnHomeClick", "OnParentsClick"}) {
      GameObject* o = GameObject::find(name);
      if (!o || !o->activeInHierarchy()) continue;
      const float below = (nv::interfaceRectOnScreen(o).y - top) / Screen::canvasScale();
      EXPECT_LE(below, kNearTheTop) << name << " is " << below << " canvas px under the top";
    }
  }
  // A result panel of the running game, shown as the game shows it at the end of a round.
  void expectPanelClear(const Shape& shape, const std::string& panel) {
    GameObject* found = nullptr;
    for (GameObject* root : nv::Engine::get().roots())
      if (!found) found = findEvenInactive(root, panel);
    if (!found) return;
    found->setActive(true);
    seconds(1);
    expectClear(shape, nv::Scenes::activeName() + " " + panel);
    found->setActive(false);
  }
};

TEST_F(ScreenShapes, EveryScreenKeepsItsTargetsWholeClearOfTheInsetsAndApart) {
  std::vector<std::string> games;
  for (const GameRow& row : GameTable::Games()) games.push_back(row.scene);
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    begin(shape);
    seconds(1);
    expectClear(shape, "title menu");
    press("OnPlayClick");
    seconds(1);
    expectClear(shape, "list of games");
    press("OnTinfallDownload");
    seconds(1);
    expectClear(shape, "grown-up gate");
    press("Close");
    seconds(1);
    nv::Input::queue(nv::Input::EventKind::BackKey);
    seconds(1);
    expectClear(shape, "leave popup");

    for (const std::string& scene :
         {std::string(SceneNames::ParentsCorner), std::string(SceneNames::TimeToRest)}) {
      nv::Scenes::load(scene);
      seconds(1);
      expectClear(shape, scene);
      if (scene == SceneNames::ParentsCorner) {
        press("OnPageClick(1)");
        seconds(1);
        expectClear(shape, scene + " second page");
      }
    }

    // A kiosk's leave popup has its one button in the middle.
    nv::Config::set(GameSwitches::kKiosk, 1.0);
    nv::Scenes::load(SceneNames::Menu);
    seconds(1);
    nv::Input::queue(nv::Input::EventKind::BackKey);
    seconds(1);
    expectClear(shape, "kiosk's leave popup");
    nv::Config::set(GameSwitches::kKiosk, 0.0);
    for (const std::string& game : games) {
      nv::Scenes::load(game);
      seconds(1.5);
      expectClear(shape, game + " first screen");
      // A tap turns each page of a first round's pictures, then the game's own targets show.
      tap({shape.width / 2.0f, shape.height / 2.0f});
      seconds(1.5);
      for (int page = 0; page < 4; ++page) {
        GameObject* help = GameObject::find("helpref");
        if (!help || !help->activeInHierarchy()) break;
        tap({shape.width / 2.0f, shape.height / 2.0f});
        seconds(0.5);
      }
      expectClear(shape, game + " playing");
      for (const char* panel : {"complete", "timeup", "fail"}) expectPanelClear(shape, panel);
    }
  }
}

// A box of the list's grid (canvas px, y up, where a centred object lies) in window pixels.
Rect onWindow(const TileGrid::Box& b) {
  Vec2 a = Screen::canvasToWindow({b.left, b.top}), c = Screen::canvasToWindow({b.right, b.bottom});
  return {a.x, a.y, c.x - a.x, c.y - a.y};
}

bool within(const Rect& inner, const Rect& outer) {
  const float slack = 1;  // rounding of a pixel
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
         inner.x + inner.w <= outer.x + outer.w + slack && inner.y + inner.h <= outer.y + outer.h + slack;
}

// The list's grid for any number of games the table may come to hold, with the table's star rows
// (Feed the Food's and Food Packer's) and with a star row under every tile: at every shape each
// tile and star row lies between the title row and the store buttons, inside the canvas and the
// safe area, apart from every other, and a tile stays a finger's target. The listed games' tiles
// and star rows are where the grid says.
TEST_F(ScreenShapes, TheListsGridKeepsAnyNumberOfGamesInsideItsPanelAndApart) {
  constexpr size_t kMostGames = 12;
  constexpr float kSmallestTarget = 120;  // canvas px
  const std::vector<GameRow>& rows = GameTable::Games();
  std::vector<bool> tableStars;
  for (const GameRow& row : rows)
    tableStars.push_back(std::string(row.scene) == FeedTheFoodGame::kScene ||
                         std::string(row.scene) == FoodPackerGame::kScene);
  ASSERT_LE(rows.size(), kMostGames) << "the check covers fewer games than the table holds";

  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    begin(shape);
    press("OnPlayClick");
    seconds(1);
    GameObject* list = GameObject::find("minilist");
    ASSERT_TRUE(list && list->activeInHierarchy());

    // The panel's room for tiles on this screen: under the title and the home button, above the
    // store buttons, within the canvas and clear of the insets.
    const Rect canvas = Screen::canvasRect();
    const nv::SafeArea& e = shape.insets;
    float top = std::max(canvas.y, e.top), bottom = std::min(canvas.y + canvas.h, shape.height - e.bottom);
    for (const char* name : {"title", "OnHomeClick"}) {
      Rect r = nv::interfaceRectOnScreen(findEvenInactive(list, name));
      top = std::max(top, r.y + r.h);
    }
    for (const char* name : {"OnTinfallDownload", "OnPulpreignDownload"})
      bottom = std::min(bottom, nv::interfaceRectOnScreen(findEvenInactive(list, name)).y);
    const float left = std::max(canvas.x, e.left),
                right = std::min(canvas.x + canvas.w, shape.width - e.right);
    const Rect room{left, top, right - left, bottom - top};

    // What the list built is the grid's own picture.
    const TileGrid::Grid listed = TileGrid::lay(tableStars);
    for (size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(rows[i].scene);
      const Rect built = nv::interfaceRectOnScreen(findEvenInactive(list, rows[i].tile.handler));
      const Rect laid = onWindow(listed.spots[i].tileBox());
      EXPECT_TRUE(within(built, laid) && within(laid, built))
          << "built at " << built.x << "," << built.y << " " << built.w << "x" << built.h;
    }
    for (const char* starRow : {"feedthefoodstarcount", "servethefood"}) {
      const Rect built = nv::interfaceRectOnScreen(findEvenInactive(list, starRow));
      bool under = false;
      for (size_t i = 0; i < rows.size(); ++i) {
        const Rect laid = onWindow(listed.spots[i].starBox());
        under = under || (tableStars[i] && within(built, laid) && within(laid, built));
      }
      EXPECT_TRUE(under) << starRow << " is not under its game's tile";
    }

    for (bool everyTileStarred : {false, true}) {
      for (size_t count = 1; count <= kMostGames; ++count) {
        SCOPED_TRACE(std::to_string(count) + (everyTileStarred ? " games, each with stars" : " games"));
        std::vector<bool> starred(count, everyTileStarred);
        for (size_t i = 0; i < count && i < tableStars.size(); ++i) starred[i] = starred[i] || tableStars[i];
        const TileGrid::Grid grid = TileGrid::lay(starred);
        ASSERT_EQ(grid.spots.size(), count);
        std::vector<std::pair<std::string, TileGrid::Box>> boxes;
        for (size_t i = 0; i < count; ++i) {
          const TileGrid::Spot& spot = grid.spots[i];
          const TileGrid::Box tile = spot.tileBox();
          EXPECT_GE(std::min(tile.right - tile.left, tile.top - tile.bottom), kSmallestTarget)
              << "tile " << i;
          boxes.push_back({"tile " + std::to_string(i), tile});
          if (starred[i]) boxes.push_back({"star row " + std::to_string(i), spot.starBox()});
        }
        for (size_t i = 0; i < boxes.size(); ++i) {
          EXPECT_TRUE(within(onWindow(boxes[i].second), room)) << boxes[i].first << " leaves the panel";
          for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(boxes[i].second.overlaps(boxes[j].second))
                << boxes[i].first << " overlaps " << boxes[j].first;
        }
      }
    }
  }
}

}  // namespace
