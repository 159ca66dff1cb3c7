/*
 * Runs a round as a loop over one burger. SetRandomItem picks the recipe and puts a hidden copy on
 * the tray, ArrangeItems spreads the original as the order, and UpdateHandSym points at the wanted
 * layer. OnItemSelect judges a press; a right one drops the layer, and OnItemDropped counts
 * itemcount down to -1, when ResetNextItem serves the burger and sets up the next. itemcount
 * indexes the copy and the original alike, so both must keep the same children in the same order.
 * The round ends in ShowComplete or ShowFail.
 */
#include "games/burgermaker/BurgerMaker.h"

#include <algorithm>
#include <climits>

#include "platform/audio/Audio.h"
#include "platform/components/ParticleEmitter.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/Text.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/TestReset.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/math/Format.h"
#include "platform/math/Random.h"
#include "platform/storage/Prefs.h"
#include "progress/Controller.h"
#include "shell/ParentSettings.h"
#include "shell/RoundEnd.h"

nv::Ref<BurgerMaker> BurgerMaker::instance;

namespace {

using nv::addSaturated;

void show(nv::Text* text, int value) {
  if (text) text->text = nv::formatInt(value);
}

}  // namespace

const nv::TestReset resetBurgerMaker([] { BurgerMaker::instance = nullptr; });

int BurgerMaker::Level() { return nv::Prefs::getInt(Controller::kBurgerLevel, 0); }
void BurgerMaker::Level(int value) { nv::Prefs::setInt(Controller::kBurgerLevel, value); }

// The count is checked first: -1 matches no child index, so SetRandomItem then shows no recipe.
// With 10 templates a stored 9 plays recipe 9, while 10 is already random because no such recipe
// exists.
int BurgerMaker::RecipeFor(int stored, int templates) {
  if (templates <= 0) return -1;
  if (stored < 0) return 0;
  if (stored > kLastFixedLevel || stored >= templates) return nv::Random::range(0, templates);
  return stored;
}

// Clamping before the addition keeps a stored INT_MAX from overflowing: it becomes 33, then 34,
// then 33 again. A stored -5 counts as 0 and gives 1.
int BurgerMaker::NextLevel(int stored) { return std::min(std::clamp(stored, 0, kTopLevel) + 1, kTopLevel); }

void BurgerMaker::start() {
  instance = this;
  gentle_ = ParentSettings::GentlePlay();
  if (tray) traypos = tray->position();
  // ArrangeItems needs the recipe chosen here, and UpdateHandSym needs the layers in their spread
  // places, so the three calls keep this order.
  SetRandomItem();
  ArrangeItems();
  UpdateHandSym();
  itemserve = 0;
  isrunning = true;
  playMusic(playbg);
}

void BurgerMaker::update() {
  if (!isrunning || gentle_) return;
  _timer -= nv::Time::deltaTime();
  if (_timer <= 0) {
    _timer = 0;
    isrunning = false;
    ShowComplete();
  }
  if (timerdisplay) timerdisplay->text = nv::formatTwoDecimals(_timer);
}

void BurgerMaker::SetRandomItem() {
  itemrefsel = nullptr;
  if (!itemref) return;
  // Played as chosen, never written back: the store keeps what it was given.
  int chosen = RecipeFor(Level(), itemref->childCount());
  for (int i = 0; i < itemref->childCount(); ++i) {
    nv::GameObject* recipe = itemref->child(i);
    if (i != chosen) {
      recipe->setActive(false);
      continue;
    }
    itemrefmain = recipe;
    recipe->setActive(true);
    // Taken before ArrangeItems spreads the template: a recipe shown earlier in this visit comes
    // to the tray with the gaps and the size of its spread display.
    itemrefsel = nv::GameObject::instantiate(recipe, tray, true);
    itemrefsel->setName("itemrefsel");
    if (tray) {
      nv::Vec3 size = recipe->lossyScale(), under = tray->lossyScale();
      // Dividing by the tray's scale cancels it, so the copy keeps the recipe's world size: a
      // recipe at 0.75 under a tray at 1.5 gets 0.5. A zero on any axis skips the division.
      if (under.x != 0 && under.y != 0 && under.z != 0)
        itemrefsel->setLocalScale({size.x / under.x, size.y / under.y, size.z / under.z});
    }
    itemrefsel->setLocalPosition({0, 0, 0});
  }
  // Undoes the kDisplayScale that ArrangeItems left on a template shown before, so each spread
  // starts from scale 1.
  for (int i = 0; i < itemref->childCount(); ++i) itemref->child(i)->setLocalScale({1, 1, 1});
  if (!itemrefsel) return;
  // Children run from top to bottom, so the last index is the bottom layer, the first one wanted:
  // 5 layers start at 4.
  itemcount = itemrefsel->childCount() - 1;
  for (int i = 0; i < itemrefsel->childCount(); ++i) itemrefsel->child(i)->setActive(false);
}

void BurgerMaker::ArrangeItems() {
  if (!itemrefmain) return;
  // Works upward from the layer above the bottom one, which stays put, since each place is taken
  // from the layer below: with that at y 0 and 0.4 high, this one goes to 0.9.
  for (int i = itemrefmain->childCount() - 2; i >= 0; --i) {
    nv::GameObject* below = itemrefmain->child(i + 1);
    auto* art = below->getComponent<nv::SpriteRenderer>();
    float h = art ? art->bounds().size().y : 0;
    itemrefmain->child(i)->setLocalPosition(below->localPosition() + nv::Vec3{0, h + kSpreadGap, 0});
  }
  itemrefmain->setLocalScale({kDisplayScale, kDisplayScale, kDisplayScale});
}

void BurgerMaker::UpdateHandSym() {
  if (itemcount < 0 || !handsym || !itemrefmain || itemcount >= itemrefmain->childCount()) return;
  nv::Vec3 hand = handsym->position();
  nv::Vec3 target{hand.x, itemrefmain->child(itemcount)->position().y, hand.z};
  nv::tween::moveTo(handsym, target, {.time = kHandSeconds, .ease = nv::Ease::InOutQuart});
}

nv::GameObject* BurgerMaker::layerWanted() const {
  if (!itemrefsel || itemcount < 0 || itemcount >= itemrefsel->childCount()) return nullptr;
  return itemrefsel->child(itemcount);
}

void BurgerMaker::OnItemSelect(int id) {
  // Presses are dropped while a layer is falling, since itemcount still points at that layer until
  // OnItemDropped moves on.
  if (itemcount < 0 || !isrunning || !actnxtitem) return;
  nv::GameObject* layer = layerWanted();
  if (!layer) return;
  const std::string name = std::to_string(id);

  if (layer->name() == name) {
    actnxtitem = false;
    layer->setActive(true);
    if (auto* art = layer->getComponent<nv::SpriteRenderer>()) art->color.a = 0;
    nv::tween::value(layer, 0, 1,
                     {.time = kDropSeconds,
                      .onUpdate = nv::tween::onUpdate(this, "FadeAlpha", [this](float v) { FadeAlpha(v); })});
    // moveFrom ends at the layer's present place, so it falls from 5 above to its own spot in the
    // recipe. The landing callback, not the fade's, moves the order on.
    nv::tween::moveFrom(
        layer, nv::tween::Axes{.y = layer->localPosition().y + kDropHeight},
        {.time = kDropSeconds,
         .ease = nv::Ease::InQuart,
         .isLocal = true,
         .onComplete = nv::tween::onComplete(this, "OnItemDropped", [this] { OnItemDropped(); })});
    return;
  }

  if (gentle_) {
    Shake(id);
    return;
  }
  // The lowest layer of this ingredient in the recipe drops into the wanted place, and stays.
  nv::GameObject* match = nullptr;
  for (int i = 0; i < itemrefsel->childCount(); ++i)
    if (itemrefsel->child(i)->name() == name) match = itemrefsel->child(i);
  if (match) {
    nv::GameObject* copy = nv::GameObject::instantiate(match);
    copy->setActive(true);
    copy->setPosition(layer->position());
    nv::tween::moveFrom(copy, nv::tween::Axes{.y = copy->localPosition().y + kDropHeight},
                        {.time = kWrongDropSeconds, .ease = nv::Ease::InQuart, .isLocal = true});
  }
  if (wrongmark) {
    wrongmark->setActive(true);
    // From its resting size, or a second wrong pick during the first one's pop would grow the mark
    // back to nothing.
    wrongmark->setLocalScale({1, 1, 1});
    nv::tween::scaleFrom(wrongmark, nv::tween::Axes{.x = 0, .y = 0},
                         {.time = kWrongMarkSeconds, .delay = kWrongMarkDelay, .ease = nv::Ease::OutBack});
  }
  if (source2) source2->playOneShot(wrongsound);
  invoke("ShowFail", kFailDelay, [this] { ShowFail(); });
}

void BurgerMaker::Shake(int id) {
  if (source2) source2->playOneShot(wrongsound);
  nv::GameObject* button = nv::GameObject::find("OnItemSelect(" + std::to_string(id) + ")");
  if (nv::GameObject* picture = button ? button->child(0) : nullptr)
    nv::tween::punchScale(picture, nv::tween::Axes{.x = kShake, .y = kShake}, {.time = kShakeSeconds});
}

// Asks for the layer at each step instead of holding a pointer; it stays the falling one because
// itemcount does not change until the landing.
void BurgerMaker::FadeAlpha(float v) {
  if (nv::GameObject* layer = layerWanted())
    if (auto* art = layer->getComponent<nv::SpriteRenderer>()) art->color.a = v;
}

void BurgerMaker::OnItemDropped() {
  if (nv::GameObject* layer = layerWanted()) {
    // Finished here, because after the count below FadeAlpha reaches the next layer and not this
    // one.
    if (auto* art = layer->getComponent<nv::SpriteRenderer>()) art->color.a = 1;
    if (eff) {
      eff->gameObject()->setPosition(layer->position());
      eff->emit(kLandingParticles);
    }
  }
  itemcount -= 1;
  if (source2) source2->playOneShot(dropsound);
  if (itemcount < 0) {
    startRoutine(ResetNextItem());
    // Stored before the serving waits are over, so SetRandomItem in the routine already reads the
    // new level. A stored 32 becomes 33, from which recipes are random.
    Level(NextLevel(Level()));
  }
  UpdateHandSym();
  actnxtitem = true;
}

nv::Routine BurgerMaker::ResetNextItem() {
  co_await nv::WaitSeconds{kServeWait};
  if (source2) source2->playOneShot(burgerfinish);
  if (tray)
    nv::tween::moveTo(tray, nv::tween::Axes{.x = tray->position().x - kTraySlide},
                      {.time = kTraySlideSeconds});
  // Half of the 1 second slide, so the burger is removed while the tray is still on its way.
  co_await nv::WaitSeconds{kServeWait};

  if (itemrefsel) nv::GameObject::destroy(itemrefsel);
  itemrefsel = nullptr;
  if (tray) nv::tween::moveTo(tray, nv::tween::Axes{.x = traypos.x}, {.time = kTraySlideSeconds});
  _timer += kBonusSeconds;
  itemserve = addSaturated(itemserve, 1);
  // The burger just served counts, so the third one ends the round before a new order is set up.
  if (gentle_ && itemserve >= kGentleBurgers) {
    ShowComplete();
    co_return;
  }
  if (timerdisplay)
    nv::tween::punchScale(timerdisplay->gameObject(), nv::tween::Axes{.x = kClockPunch, .y = kClockPunch});
  SetRandomItem();
  ArrangeItems();
  UpdateHandSym();
}

void BurgerMaker::ShowComplete() {
  if (source1) source1->stop();
  isrunning = false;
  if (source2) source2->playOneShot(timeupsound);
  if (complete) complete->setActive(true);

  // Widened before the multiplication, so a huge itemserve cannot overflow int there. Three
  // burgers give 30 points and 15 coins.
  int score = addSaturated(0, static_cast<long long>(kScorePerBurger) * itemserve);
  int coins = addSaturated(0, static_cast<long long>(kCoinsPerBurger) * itemserve);
  if (score > Controller::G4HighScore()) Controller::G4HighScore(score);
  show(itemservedisp, itemserve);
  show(scoredisp, score);
  show(coinsdisp, coins);
  show(hiscoredisp, Controller::G4HighScore());
  Controller::Coins(addSaturated(Controller::Coins(), coins));

  RoundEnd::popIn(complete, {.time = kPopInSeconds, .stagger = kPopInStagger});
  adAfter(kAdDelay);
}

// Writes no score or coins, so a wrong pick loses those of the round, while the levels stored by
// finished burgers stay.
void BurgerMaker::ShowFail() {
  // The first end panel to open stands: a time out during the wait keeps its stored result.
  if (complete && complete->activeSelf()) return;
  if (source1) source1->stop();
  isrunning = false;
  if (fail) fail->setActive(true);
}

void BurgerMaker::describe(nv::Inspector& out) const {
  out.field("complete", complete);
  out.field("fail", fail);
  out.field("eff", eff);
  out.field("itemref", itemref);
  out.field("tray", tray);
  out.field("wrongmark", wrongmark);
  out.field("handsym", handsym);
  out.field("itemrefsel", itemrefsel);
  out.field("itemrefmain", itemrefmain);
  out.field("itemcount", itemcount);
  out.field("traypos", std::vector<float>{traypos.x, traypos.y, traypos.z});
  out.field("isrunning", isrunning);
  out.field("_timer", _timer);
  out.field("timerdisplay", timerdisplay);
  out.field("itemservedisp", itemservedisp);
  out.field("scoredisp", scoredisp);
  out.field("hiscoredisp", hiscoredisp);
  out.field("coinsdisp", coinsdisp);
  out.field("itemserve", itemserve);
  out.field("source1", source1);
  out.field("source2", source2);
  out.field("playbg", playbg);
  out.field("dropsound", dropsound);
  out.field("burgerfinish", burgerfinish);
  out.field("wrongsound", wrongsound);
  out.field("timeupsound", timeupsound);
  out.field("actnxtitem", actnxtitem);
  // What the layer wanted next is called, for scripts and bots that read the order.
  nv::GameObject* wanted = layerWanted();
  out.field("wanted", wanted ? wanted->name() : std::string());
  // The stored value, not the index of the recipe on show: at 33 that recipe was drawn at random.
  out.field("Level", Level());
}
