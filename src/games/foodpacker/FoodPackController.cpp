/*
 * Runs a timed round in which food items grow into view one at a time and are sorted into packs.
 * StartGame opens the round, GetItem brings an item, and PackedItem takes the outcome of a drop: a
 * success pays coins and asks for the next item, a mistake starts a hold. The supply depends on
 * _gamestart and timeholded, so both must be right before GetItem is called. At zero the clock
 * opens the time-up panel, from which GetExtra15Secs resumes play and OnContinueClick stores the
 * result.
 */
#include "games/foodpacker/FoodPackController.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "ads/RMediationManager.h"
#include "games/foodpacker/ObjectDragger.h"
#include "platform/ads/AdSdk.h"
#include "platform/audio/Audio.h"
#include "platform/components/Image.h"
#include "platform/components/ParticleEmitter.h"
#include "platform/components/Text.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Log.h"
#include "platform/core/TestReset.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/math/Format.h"
#include "platform/math/Random.h"
#include "platform/storage/Prefs.h"
#include "progress/Controller.h"
#include "shell/ParentSettings.h"
#include "shell/RoundEnd.h"

namespace tween = nv::tween;
using nv::GameObject;

nv::Ref<FoodPackController> FoodPackController::instance;
bool FoodPackController::_gamestart = false;

namespace {

// The draw in PackedItem uses a fixed bound of 4, which must change along with this list.
const char* const kPraise[] = {"Good Job!", "Well Done!", "Fantansic!", "Well Served!"};
// Entry i delays child i + 1 of its panel. The loops that read these tables have fixed counts of 3
// and 6, so the lengths must stay in step with them.
constexpr float kTimeupDelays[] = {0, 0.4f, 0.6f};
constexpr float kCompleteDelays[] = {0.1f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};

using nv::addSaturated;

// A missing child is skipped, but the panel itself must not be null.
void popIn(GameObject* panel, int child, float delay) {
  if (GameObject* c = panel->child(child))
    tween::scaleFrom(c, tween::Axes{.x = 0, .y = 0}, {.delay = delay, .ease = nv::Ease::OutBack});
}

}  // namespace

const nv::TestReset resetFoodPackController([] {
  FoodPackController::instance = nullptr;
  FoodPackController::_gamestart = false;
});

void FoodPackController::start() {
  instance = this;
  gentle_ = ParentSettings::GentlePlay();
  Controller::staritemcount = 0;
  // The display is next written by update once the round runs, and in gentle play not at all, so
  // this text stands until then.
  if (timerdisplay) timerdisplay->text = "20.00";
  stars.source2 = source2;
  stars.UpdateStarProgress(*this, currentgaindstars);
  stars.TakeControlPoint();
  // ApprMove shifts the praise text, so its resting place is kept to start each praise from.
  if (appr) apprinitpos = appr->gameObject()->position();
  // An earlier visit left the round flag as it was: under the tutorial the clock must stand still.
  _gamestart = false;
  if (nv::Prefs::hasKey(Controller::kFoodPackerHelp)) {
    StartGame();
  } else if (helpref) {
    GameObject* help = GameObject::instantiate(helpref, helpref->parent());
    help->setActive(true);
  }
}

// The hold does not stop the clock, so a wrong pack costs playing time. At zero the draggers are
// reset before the panel opens, and the clamp keeps the display from going negative.
void FoodPackController::update() {
  if (!_gamestart || gentle_) return;
  _timer -= nv::Time::deltaTime();
  if (_timer <= 0) {
    ClearSelectedItem();
    _timer = 0;
    _gamestart = false;
    ShowTimeup();
  }
  showTimer();
}

// Takes down the banner that StartGame asked for.
void FoodPackController::onDestroy() { nv::AdSdk::destroyBanner(); }

void FoodPackController::showTimer() {
  if (timerdisplay) timerdisplay->text = nv::formatTwoDecimals(_timer);
}

// Switches the text's parent, so whatever else sits in that display goes with it.
void FoodPackController::showHoldDisplay(bool shown) {
  if (holdtimertext)
    if (GameObject* display = holdtimertext->gameObject()->parent()) display->setActive(shown);
}

// Both flags are set before the first item is due, because GetItem returns without one when the
// round is off or held.
void FoodPackController::StartGame() {
  _gamestart = true;
  timeholded = false;
  invoke("GetItem", kFirstItemDelay, [this] { GetItem(); });
  playMusic(bg);
  RMediationManager::LoadBanner();
}

// Supply ------------------------------------------------------------------------------------------

bool FoodPackController::itemInView() const {
  GameObject* self = gameObject();
  for (int c = 0; c < self->childCount(); ++c) {
    GameObject* child = self->child(c);
    auto* dragger = child->getComponent<ObjectDragger>();
    if (!dragger) continue;
    nv::Vec3 s = child->localScale();
    // The tween count catches an item that GetItem has just chosen and whose scale is still zero;
    // without it a second call could start another.
    if (dragger->dragging() || s.x != 0 || s.y != 0 || tween::count(child) > 0) return true;
  }
  return false;
}

void FoodPackController::GetItem() {
  if (!_gamestart || timeholded) return;
  // One item in view at a time, even when the end of a hold and the call after extra time both
  // ask for one.
  if (itemInView()) return;
  int n = gameObject()->childCount();
  if (n == 0) return;
  // The last child is drawn for both r = n - 1 and r = n: it comes twice as often.
  int r = nv::Random::range(0, n + 1);
  // With 4 children the draw is 0 to 4 and 4 becomes 3, so child 3 has two chances in five and the
  // others one each.
  if (r >= n) r = n - 1;
  GameObject* child = gameObject()->child(r);
  auto* dragger = child->getComponent<ObjectDragger>();
  if (!dragger) return;
  tween::scaleTo(child, tween::Axes{.x = dragger->cscale.x, .y = dragger->cscale.y},
                 {.time = kGrowSeconds, .ease = nv::Ease::OutBack});
}

// Covers every dragger the engine finds, not just the children of this object.
void FoodPackController::ClearSelectedItem() {
  for (ObjectDragger* dragger : nv::Engine::get().findAll<ObjectDragger>()) dragger->Reset();
}

// Packs -------------------------------------------------------------------------------------------

void FoodPackController::PackedItem(bool issuccess, nv::Vec3 platepos, int itemid) {
  // A mistake clears both counters, so the time bonus and the praise each need an unbroken run of
  // packs. Gentle play keeps the lost run but skips the hold.
  if (!issuccess) {
    apprcounter = 0;
    itemcount = 0;
    if (source3) source3->playOneShot(wrongsnd);
    if (!gentle_) startRoutine(ShowTimeHold());
    return;
  }

  itemcount = addSaturated(itemcount, 1);
  gainedcoins = addSaturated(gainedcoins, kCoinsPerPack);
  Controller::staritemcount = addSaturated(Controller::staritemcount, 1);
  if (inctimecount) inctimecount->fillAmount = static_cast<float>(itemcount) / kPacksPerBonus;
  // The count starts over at the bonus, so a longer run earns it again after another
  // kPacksPerBonus packs.
  if (itemcount >= kPacksPerBonus) {
    itemcount = 0;
    _timer += kBonusSeconds;
    if (inctimecount) {
      inctimecount->fillAmount = 0;
      if (GameObject* swell = inctimecount->gameObject()->child(0))
        tween::punchScale(swell, tween::Axes{.x = kBonusPunch, .y = kBonusPunch},
                          {.time = kBonusPunchSeconds});
    }
    if (source2) {
      source2->loop = false;
      source2->playOneShot(coincoll);
    }
  }

  if (animatable) animatable->setPosition(platepos);
  SetPlateItem(itemid);
  // Testing for equality schedules the result once. Clearing _gamestart here, before the GetItem
  // call below, is what keeps that call from bringing another item.
  if (gentle_ && ++packed_ == kGentlePacks) {
    _gamestart = false;  // no next item
    if (source1) source1->stop();
    invoke("OnContinueClick", kGentleEndDelay, [this] { OnContinueClick(); });
  }
  // The packed item must no longer count as in view by now, or itemInView makes this call bring
  // nothing.
  GetItem();
  stars.UpdateStarProgress(*this, currentgaindstars);
  if (fx1) {
    fx1->gameObject()->setPosition(platepos);
    fx1->emit(kBurstParticles);
  }

  apprcounter += 1;
  if (source3) source3->playOneShot(tickmark);
  if (apprcounter >= kPacksPerPraise) {
    apprcounter = 0;
    const char* praise = kPraise[nv::Random::range(0, 4)];
    if (appr) {
      appr->text = praise;
      // The last praise left the text higher up, so it is put back before it rises again.
      appr->gameObject()->setPosition(apprinitpos);
      // InQuint starts slowly: halfway through, the alpha is still about 0.97, so the text stays
      // readable and fades near the end.
      tween::value(appr->gameObject(), 1, 0,
                   {.time = kPraiseSeconds,
                    .ease = nv::Ease::InQuint,
                    .onUpdate = tween::onUpdate(this, "ApprMove", [this](float v) { ApprMove(v); })});
    }
  }
}

// Shows the plate whose child index is the item's id; an id without a child shows none. The scale
// is restored first because the last shrink left it at or near zero.
void FoodPackController::SetPlateItem(int id) {
  if (!animatable) return;
  // The shrink of the last pack would otherwise run on over this one's half second in view.
  tween::stop(animatable);
  animatable->setLocalScale({1, 1, 1});
  for (int c = 0; c < animatable->childCount(); ++c) animatable->child(c)->setActive(false);
  if (GameObject* plate = animatable->child(id)) plate->setActive(true);
  tween::scaleTo(animatable, tween::Axes{.x = 0, .y = 0}, {.time = kPlateSeconds, .delay = kPlateSeconds});
}

// Each tween update lifts the text by a fixed step; v sets only the alpha.
void FoodPackController::ApprMove(float v) {
  if (!appr) return;
  GameObject* text = appr->gameObject();
  text->setPosition(text->position() + nv::Vec3{0, kPraiseRise, 0});
  appr->color = appr->color.withAlpha(v);
}

// Hold, time-up, extra time and result -----------------------------------------------------------

nv::Routine FoodPackController::ShowTimeHold() {
  timeholded = true;
  showHoldDisplay(true);
  for (int count = kHoldFrom; count > 0; --count) {
    if (holdtimertext) holdtimertext->text = nv::formatInt(count);
    co_await nv::WaitSeconds{1.0f};
  }
  // The flag must be down before GetItem is called, which refuses while a hold is on.
  timeholded = false;
  showHoldDisplay(false);
  if (_timer > 0) GetItem();
}

void FoodPackController::ShowTimeup() {
  // The hold runs on to its end; with no time left it then offers nothing.
  if (timeholded) showHoldDisplay(false);
  if (!timeup) return;
  timeup->setActive(true);
  // Child 0 is left out of the animation; children 1 to 3 pop in.
  for (int i = 0; i < 3; ++i) popIn(timeup, i + 1, kTimeupDelays[i]);
  if (source1) {
    source1->stop();
    source1->clip = timeupsnd;
    source1->loop = false;
    source1->play();
  }
}

// No time is added here; that happens in GetExtra15Secs.
void FoodPackController::AddExtraTimeClick() {
  nv::Log::write(kExtraTimeLog);
  RoundEnd::ShowRewardVideo(kRewardCode);
}

void FoodPackController::GetExtra15Secs() {
  // A reward that arrives once the result is up would restart the clock behind it.
  if (complete && complete->activeSelf()) return;
  // After a time-up the clock stands at zero, so this sum is the full video time.
  _timer += kVideoSeconds;
  _gamestart = true;
  if (timeup) timeup->setActive(false);
  ClearSelectedItem();
  // If a hold is still on when this fires, it brings nothing, and the end of the hold asks for the
  // item instead.
  invoke("GetItem", kFirstItemDelay, [this] { GetItem(); });
  playMusic(bg);
  // A hold that outlived the time-up shows its countdown again until it ends.
  if (timeholded) showHoldDisplay(true);
}

// Ends the round from the time-up panel or from gentle play's delayed call. The coins are added to
// the stored total on each call, so it must run once per round.
void FoodPackController::OnContinueClick() {
  if (timeup) timeup->setActive(false);
  if (complete) complete->setActive(true);
  // The product is formed as long long so that it cannot overflow before the sum is capped.
  int points = addSaturated(0, static_cast<long long>(gainedcoins) * kScorePerCoin);
  // The record is raised before it is read back for the display below, so a new best shows at
  // once.
  if (Controller::G2HighScore() < points) Controller::G2HighScore(points);
  Controller::Coins(addSaturated(Controller::Coins(), gainedcoins));
  if (score) score->text = nv::formatInt(points);
  if (coins) coins->text = nv::formatInt(gainedcoins);
  if (highscore) highscore->text = nv::formatInt(Controller::G2HighScore());
  Controller::staritemcount = 0;
  if (complete)
    for (int i = 0; i < 6; ++i) popIn(complete, i + 1, kCompleteDelays[i]);
  adAfter(kAdDelay);
}

void FoodPackController::describe(nv::Inspector& out) const {
  out.field("_gamestart", _gamestart);
  out.field("_timer", _timer);
  out.field("timeholded", timeholded);
  out.field("itemcount", itemcount);
  out.field("gainedcoins", gainedcoins);
  out.field("apprcounter", apprcounter);
  out.field("apprinitpos", std::vector<float>{apprinitpos.x, apprinitpos.y, apprinitpos.z});
  out.field("animatable", animatable);
  out.field("inctimecount", inctimecount);
  out.field("fx1", fx1);
  out.field("appr", appr);
  out.field("timerdisplay", timerdisplay);
  out.field("holdtimertext", holdtimertext);
  out.field("timeup", timeup);
  out.field("complete", complete);
  out.field("helpref", helpref);
  out.field("bg", bg);
  out.field("timeupsnd", timeupsnd);
  out.field("tickmark", tickmark);
  out.field("coincoll", coincoll);
  stars.describe(out, currentgaindstars);
  out.field("staritemcount", Controller::staritemcount);
}
