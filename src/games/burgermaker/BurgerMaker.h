#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/math/Math.h"
#include "shell/RoundEnd.h"

namespace nv {
class GameObject;
class ParticleEmitter;
class Text;
}  // namespace nv

// Runs Burger Maker: shows the order of the stored level spread out, judges the ingredient picks
// from the bottom layer up, builds the burger on the tray, serves it for 3 more seconds, and ends
// on the result panel at time out or on the fail panel after a wrong pick.
//
// The recipe list `itemref` holds one template per level; a template's children are its layers,
// top layer first, each named with the number of its ingredient.
class BurgerMaker : public nv::ComponentOf<BurgerMaker, RoundEnd::Game> {
 public:
  static constexpr const char* kType = "BurgerMaker";

  static constexpr int kLastFixedLevel = 32;  // from the next level on the recipe is random
  static constexpr int kTopLevel = 33;
  static constexpr float kStartSeconds = 20.02f;
  static constexpr float kBonusSeconds = 3.0f;
  static constexpr int kScorePerBurger = 10;
  static constexpr int kCoinsPerBurger = 5;
  static constexpr float kSpreadGap = 0.5f;
  static constexpr float kDisplayScale = 0.75f;
  static constexpr float kHandSeconds = 0.5f;
  static constexpr float kDropHeight = 5.0f;
  static constexpr float kDropSeconds = 0.25f;
  static constexpr float kWrongDropSeconds = 0.5f;
  static constexpr float kWrongMarkDelay = 1.0f;
  static constexpr float kWrongMarkSeconds = 0.35f;
  static constexpr float kFailDelay = 2.5f;
  static constexpr int kLandingParticles = 10;
  static constexpr float kServeWait = 0.5f;
  static constexpr float kTraySlide = 5.0f;
  static constexpr float kTraySlideSeconds = 1.0f;
  static constexpr float kClockPunch = 1.2f;
  static constexpr float kPopInSeconds = 0.75f;
  static constexpr float kPopInStagger = 0.15f;
  static constexpr float kAdDelay = 1.3f;
  // Gentle play: the clock stands still, a wrong pick shakes its button, and the round ends after
  // this many burgers.
  static constexpr int kGentleBurgers = 3;
  static constexpr float kShake = 0.35f;
  static constexpr float kShakeSeconds = 0.5f;

  static nv::Ref<BurgerMaker> instance;
  nv::GameObject* fail = nullptr;
  nv::ParticleEmitter* eff = nullptr;
  nv::GameObject* itemref = nullptr;
  nv::GameObject* tray = nullptr;
  nv::GameObject* wrongmark = nullptr;
  nv::GameObject* handsym = nullptr;
  nv::GameObject* itemrefsel = nullptr;   // the tray copy of the order
  nv::GameObject* itemrefmain = nullptr;  // the order display: the template itself
  int itemcount = 0;                      // layer wanted next; -1 once the burger is complete
  nv::Vec3 traypos{};
  bool isrunning = true;
  float _timer = kStartSeconds;
  nv::Text* timerdisplay = nullptr;
  nv::Text* itemservedisp = nullptr;
  nv::Text* scoredisp = nullptr;
  nv::Text* hiscoredisp = nullptr;
  nv::Text* coinsdisp = nullptr;
  int itemserve = 0;
  std::string playbg = "music_burgermaker";
  std::string dropsound = "land";
  std::string burgerfinish = "burger_done";
  std::string wrongsound = "wrong";  // a soft one, so a wrong pick is heard without being scolded
  std::string timeupsound = "timeup";
  bool actnxtitem = true;

  void SetRandomItem();
  void ArrangeItems();
  void UpdateHandSym();
  void OnItemSelect(int id);
  void FadeAlpha(float v);
  void OnItemDropped();
  nv::Routine ResetNextItem();
  void ShowComplete();
  void ShowFail();

  // The stored level, 0 when none is stored; writing stores it at once.
  static int Level();
  static void Level(int value);

  // The recipe played for a stored level among `templates` recipes: the level's own up to
  // kLastFixedLevel, a random one from there on or when the level names no recipe, recipe 0 below
  // zero (the store can be edited from outside); -1 without recipes.
  static int RecipeFor(int stored, int templates);
  // The level stored once a burger of `stored` is complete: one up, held at kTopLevel.
  static int NextLevel(int stored);

  // The recipe layer wanted next, named by its ingredient number; null once the burger is done.
  nv::GameObject* layerWanted() const;

  void describe(nv::Inspector& out) const override;

 protected:
  void start() override;
  void update() override;

 private:
  bool gentle_ = false;
  void Shake(int id);
};
