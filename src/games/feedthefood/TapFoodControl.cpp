/*
 * Plays a timed round of sorting queued food: a tap is judged against the front item, a right one
 * sends it off and moves the queue up, a wrong one starts a hold. Setup lays out buttons and
 * queue, then the countdown opens two gates, gamerunning for clock and serves and actclick for
 * taps. A serve runs from OnItemClick through MoveNextItem and MoveAnimItem and ends in two
 * delayed calls, DeActivate and MoveToPool. When time runs out the round either resumes with new
 * time or goes to Continue, which stores coins, high score and progress.
 */
#include "games/feedthefood/TapFoodControl.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "games/feedthefood/ButtonClick.h"
#include "platform/audio/Audio.h"
#include "platform/components/Animator.h"
#include "platform/components/Image.h"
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
#include "progress/Controller.h"
#include "shell/ParentSettings.h"
#include "shell/RoundEnd.h"
#include "widgets/AnimProp.h"

namespace tween = nv::tween;
using nv::GameObject;

nv::Ref<TapFoodControl> TapFoodControl::main;
int TapFoodControl::starsgained = 0;

namespace {

using nv::addSaturated;

void setAlpha(nv::Text* text, float alpha) {
  if (text) text->color = text->color.withAlpha(alpha);
}

}  // namespace

// Both values are static and outlive the component, unlike its other fields, which start afresh
// with each new one.
const nv::TestReset resetTapFoodControl([] {
  TapFoodControl::main = nullptr;
  TapFoodControl::starsgained = 0;
});

// A stored 0 plays 3 kinds and a stored 9 plays 6.
int TapFoodControl::PlayableKinds(int stored) { return std::clamp(stored, kMinKinds, kMaxKinds); }

// The whole name must parse as a number: "3" gives 3, while "3 (copy)" or an empty name gives -1.
int TapFoodControl::KindOf(const GameObject* item) {
  if (!item) return -1;
  const std::string& name = item->name();
  int kind = -1;
  auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), kind);
  if (error != std::errc() || end != name.data() + name.size()) return -1;
  return kind;
}

int TapFoodControl::slotCount() const { return itemqueue ? itemqueue->childCount() : 0; }

// Callers use the result unchecked, so they must keep the index between 0 and slotCount() - 1.
GameObject* TapFoodControl::slot(int index) const { return itemqueue ? itemqueue->child(index) : nullptr; }

void TapFoodControl::start() {
  main = this;
  gentle_ = ParentSettings::GentlePlay();
  Controller::staritemcount = 0;
  // Played clamped, never written back: the store keeps what it was given.
  maxitemindex = PlayableKinds(Controller::ItemHelpCount());
  // With fewer than six kinds a copy of the tutorial opens and the countdown waits for
  // ContinueFromHelp. With six it starts at once, and the variants must be drawn here because
  // SetupButtons and InitFoodItems below read them.
  if (maxitemindex <= kMaxKinds - 1) {
    if (helpref) {
      GameObject* help = GameObject::instantiate(helpref, helpref->parent());
      help->setActive(true);
    }
  } else {
    // The upper bound is exclusive, so the first variant is 0 to 8; 9 is reached only by stepping
    // on from 8.
    AssignVariants(nv::Random::range(0, kVariants - 1));
    startRoutine(RunStartCounter());
  }
  SetupButtons();
  InitFoodItems();
  showTime();
  if (coinsdisplay) coinsdisplay->text = nv::formatInt(coinscollected);
  stars.source2 = source2;
  stars.UpdateStarProgress(*this, starsgained);
  stars.TakeControlPoint();
}

void TapFoodControl::update() {
  // The wrong-tap hold is not tested here, so the clock keeps running through it.
  if (!gamerunning || gentle_) return;
  timercount -= nv::Time::deltaTime();
  // Clearing gamerunning makes this branch run once per time-up, and the clamp to zero keeps
  // showTime below from printing a negative time.
  if (timercount <= 0) {
    gamerunning = false;
    timercount = 0;
    ShowTimeup();
    if (source1) source1->stop();
    if (source2) {
      source2->loop = false;
      source2->playOneShot(timeout);
    }
  }
  showTime();
}

void TapFoodControl::showTime() {
  if (!timerdisplay) return;
  // At exactly 5 seconds the low-time colour already applies.
  timerdisplay->color = timercount > kLowTime ? timercolor1 : timercolor2;
  timerdisplay->text = nv::formatTwoDecimals(timercount);
}

// Walks the ten variants in a ring from r, so r = 7 gives 7, 8, 9, 0, 1, 2, 3, 4. With eight
// entries the walk cannot come round to its start, and no two kinds share a look.
void TapFoodControl::AssignVariants(int r) {
  randomitemid[0] = r;
  for (int i = 1; i < kTableSize; ++i) {
    int next = randomitemid[i - 1] + 1;
    randomitemid[i] = next >= kVariants ? 0 : next;
  }
}

// Hides the buttons by zero scale, then brings back one for each kind except the last, which has
// its own tap target. With 3 kinds, buttons 0 and 1 appear and kind 2 belongs to that target.
void TapFoodControl::SetupButtons() {
  for (GameObject* button : clickerbtns)
    if (button) button->setLocalScale({0, 0, 0});
  for (int i = 0; i <= maxitemindex - 2 && i < static_cast<int>(clickerbtns.size()); ++i) {
    GameObject* button = clickerbtns[static_cast<size_t>(i)];
    if (!button) continue;
    button->setLocalScale({kButtonScale, kButtonScale, kButtonScale});
    int variant = randomitemid[i];
    if (auto* art = button->getComponent<nv::SpriteRenderer>();
        art && variant < static_cast<int>(RandomIcons.size()))
      art->sprite = RandomIcons[static_cast<size_t>(variant)];
    if (auto* click = button->getComponent<ButtonClick>()) click->id = i;
  }
  // The last kind's tap target shows which food it takes.
  int last = randomitemid[maxitemindex - 1];
  if (lastkindicon && last < static_cast<int>(RandomIcons.size()))
    lastkindicon->sprite = RandomIcons[static_cast<size_t>(last)];
}

// Builds an item of a kind in that kind's variant for this round. The name set here is the item's
// identity from then on: KindOf, OnItemClick and GetFromPool all read it. A kind without a
// template gives null, which the callers must accept.
GameObject* TapFoodControl::copyItem(int kind) const {
  if (kind < 0 || kind >= static_cast<int>(fooditems.size()) || !fooditems[static_cast<size_t>(kind)])
    return nullptr;
  GameObject* item = GameObject::instantiate(fooditems[static_cast<size_t>(kind)]);
  item->setActive(true);
  item->setName(std::to_string(kind));
  // Child 0 goes off before the chosen look goes on; the other order would hide the item whenever
  // the variant is 0.
  if (GameObject* first = item->child(0)) first->setActive(false);
  if (GameObject* look = item->child(randomitemid[kind])) look->setActive(true);
  return item;
}

// Fills the queue from index 1, the front, and leaves index 0 empty as the place a served item
// passes through in MoveToPool. The first kind is drawn freely and each later one differs from the
// one before it in this fill.
void TapFoodControl::InitFoodItems() {
  int k = slotCount();
  holditems.assign(static_cast<size_t>(k), nullptr);
  itemid = nv::Random::range(0, maxitemindex);
  for (int i = 1; i < k; ++i) {
    GameObject* item = copyItem(itemid);
    if (item) item->setPosition(slot(i)->position());
    holditems[static_cast<size_t>(i)] = item;
    GenRandomItemId();
  }
}

// Redraws until the kind changes. This ends because maxitemindex is at least 3 after the clamp in
// start; with one kind it would loop forever.
void TapFoodControl::GenRandomItemId() {
  int previous = itemid;
  do itemid = nv::Random::range(0, maxitemindex);
  while (itemid == previous);
}

// Judges a tap against the front item. The id is a button's kind, or kLastKindTap for the last
// kind's own target.
void TapFoodControl::OnItemClick(int id) {
  if (!actclick) return;
  if (source3) source3->playOneShot(clicksnd);
  GameObject* front = frontItem();
  if (!front) return;
  if (id == kLastKindTap) {
    // With 3 kinds, 0 and 1 are wrong here and 2 is right. An item whose name is no number reads
    // as -1 and so counts as wrong too.
    if (KindOf(front) <= maxitemindex - 2) {
      WrongClick();
      return;
    }
    // movetoid picks the carrier's target: 1 for the last kind, 0 for the button kinds, which also
    // get the character's reaction, the bite sound and the praise.
    movetoid = 1;
    MoveNextItem();
    return;
  }
  if (front->name() == std::to_string(id)) {
    movetoid = 0;
    MoveNextItem();
  } else {
    WrongClick();
  }
}

// Starts a serve: the front item is hidden while the carrier shows its double, and the others
// slide one slot forward. Taps stay shut until DeActivate, so a second tap cannot judge a queue
// that is still moving.
void TapFoodControl::MoveNextItem() {
  if (!gamerunning) return;
  actclick = false;
  int k = slotCount();
  for (int i = 1; i < k && i < static_cast<int>(holditems.size()); ++i) {
    GameObject* item = holditems[static_cast<size_t>(i)];
    if (!item) continue;
    if (i == 1) {
      item->setActive(false);
      MoveAnimItem(KindOf(item), movetoid);
      if (movetoid == 0 && charanims) charanims->setInteger("AnimState", 1);
    } else {
      // The slide takes 0.5 seconds and MoveToPool comes after 0.6, so items are at rest before
      // their indices change.
      tween::moveTo(item, slot(i - 1)->position(), {.time = kShiftSeconds, .ease = nv::Ease::Linear});
    }
  }
  invoke("MoveToPool", reclickdelay, [this] { MoveToPool(); });
}

// Shows the served food on the carrier, then books the serve at once rather than on landing:
// count, stars, bonus and coins all change within the tap.
void TapFoodControl::MoveAnimItem(int id, int targetid) {
  if (animobj) {
    GameObject* carrier = animobj->gameObject();
    GameObject* flyer = carrier->child(0);
    GameObject* holder = flyer ? flyer->child(0) : nullptr;
    // An id outside the table becomes variant -1, which matches no child and leaves the holder
    // blank.
    int variant = id >= 0 && id < kTableSize ? randomitemid[id] : -1;
    if (holder)
      for (int c = 0; c < holder->childCount(); ++c) holder->child(c)->setActive(c == variant);
    carrier->setActive(true);
    animobj->setInteger("MoveTo", targetid);
  }
  invoke("DeActivate", reclickdelay, [this] { DeActivate(); });

  collectcount += 1;
  Controller::staritemcount += 1;
  stars.UpdateStarProgress(*this, starsgained);
  // The cast matters: three serves fill 0.6 of the bar, where integer division would give 0.
  if (barprogress) barprogress->fillAmount = static_cast<float>(collectcount) / kServesPerBonus;
  if (targetid == 0 && source3) source3->playOneShot(chop);

  // Every fifth serve adds 5 seconds and starts the bar over, so 4.2 seconds left become 9.2. The
  // countdown's text object is reused for the message.
  if (collectcount >= kServesPerBonus) {
    if (timerdisplay)
      tween::punchScale(timerdisplay->gameObject(), tween::Axes{.x = 1.25f, .y = 1.25f}, {.isLocal = true});
    collectcount = 0;
    timercount += kBonusSeconds;
    if (barprogress) barprogress->fillAmount = 0;
    if (startcounter) {
      startcounter->text = "+5 sec";
      tween::scaleFrom(startcounter->gameObject(), tween::Axes{.x = 0, .y = 0}, {.time = 0.5f});
      fadeStartCounter();
    }
    if (efx_timeadd) efx_timeadd->emit(kBonusParticles);
    if (source2) source2->playOneShot(coinscoll);
  }

  coinscollected = addSaturated(coinscollected, kCoinsPerServe);
  if (coinsdisplay) coinsdisplay->text = nv::formatInt(coinscollected);

  // Testing for equality schedules the end once, at the tenth serve. The 1.2 second delay outlasts
  // the 0.6 seconds that serve still needs.
  if (gentle_ && ++served_ == kGentleServes) {
    gamerunning = false;  // the serve in flight lands, nothing more is taken
    if (source1) source1->stop();
    invoke("Continue", kGentleEndDelay, [this] { Continue(); });
  }
}

// Ends the carrier's flight; movetoid still tells which target this serve had.
void TapFoodControl::DeActivate() {
  if (animobj) animobj->gameObject()->setActive(false);
  // A serve that ends behind the time-up panel leaves taps shut until the round goes on.
  actclick = gamerunning;
  if (movetoid == 0 && apprtexts) apprtexts->Activate();
}

// Moves the indices up to match the slide: empty, A, B, C becomes A, B, C, new, and then A is
// parked and index 0 is empty again. Fewer than two slots leave no front, so nothing is done.
void TapFoodControl::MoveToPool() {
  int k = slotCount();
  if (k < 2 || static_cast<int>(holditems.size()) < k) return;
  for (int i = 1; i < k; ++i) holditems[static_cast<size_t>(i - 1)] = holditems[static_cast<size_t>(i)];

  // The replacement is fetched before the served item is parked, so the item just served cannot
  // come straight back into the last slot.
  tempitem = GetFromPool();
  if (tempitem) {
    tempitem->setActive(true);
    tempitem->setPosition(slot(k - 1)->position());
  }
  holditems[static_cast<size_t>(k - 1)] = tempitem;

  if (GameObject* served = holditems[0]) {
    served->setParent(pooler);
    served->setActive(false);
  }
  holditems[0] = nullptr;
  if (charanims) charanims->setInteger("AnimState", 0);
}

// Reuses a parked item of the newly drawn kind and makes a copy only if none is parked. A parked
// item comes back inactive and without a parent; the caller activates and places it.
GameObject* TapFoodControl::GetFromPool() {
  GenRandomItemId();
  std::string name = std::to_string(itemid);
  if (pooler)
    for (int c = 0; c < pooler->childCount(); ++c) {
      GameObject* parked = pooler->child(c);
      if (parked->name() != name) continue;
      parked->setParent(nullptr);
      return parked;
    }
  return copyItem(itemid);
}

// Swaps the character for its second figure and shows the strip; TimeCounter undoes both. The
// first figure is scaled to zero, not deactivated, so TimeCounter must restore its scale.
void TapFoodControl::WrongClick() {
  gameholdwithouttimer = true;
  if (charanimlist.size() > 1) {
    if (charanimlist[0]) charanimlist[0]->setLocalScale({0, 0, 0});
    if (charanimlist[1]) charanimlist[1]->setActive(true);
  }
  if (WrongItemStrip) WrongItemStrip->setActive(true);
  if (source3) source3->playOneShot(wrongsnd);
  startRoutine(TimeCounter());
}

// Zero gets its second as well, so the hold lasts four seconds. It runs on behind a time-up, and
// the flag stays set until the end so that GetExtra10SecsSuccess knows whether to show the strip
// again.
nv::Routine TapFoodControl::TimeCounter() {
  for (int n = kHoldFrom; n >= 0; --n) {
    if (wrongselcounter) wrongselcounter->text = nv::formatInt(n);
    co_await nv::WaitSeconds{1.0f};
  }
  if (charanimlist.size() > 1) {
    if (charanimlist[0]) charanimlist[0]->setLocalScale({1, 1, 1});
    if (charanimlist[1]) charanimlist[1]->setActive(false);
  }
  if (WrongItemStrip) WrongItemStrip->setActive(false);
  gameholdwithouttimer = false;
}

void TapFoodControl::ContinueFromHelp() { startRoutine(RunStartCounter()); }

// Neither gate opens until three seconds have passed, so the clock loses nothing to the countdown.
nv::Routine TapFoodControl::RunStartCounter() {
  for (int n = 3; n >= 1; --n) {
    if (startcounter) {
      startcounter->text = nv::formatInt(n);
      fadeStartCounter();
      tween::scaleFrom(startcounter->gameObject(), tween::Axes{.x = 0, .y = 0}, {.time = 0.5f});
    }
    co_await nv::WaitSeconds{1.0f};
  }
  gamerunning = true;
  actclick = true;
  playMusic(playbg);
}

void TapFoodControl::starttimerupdate(float fv) { setAlpha(startcounter, fv); }

// The counter's text (3, 2, 1 or the bonus) fades out through starttimerupdate.
void TapFoodControl::fadeStartCounter() {
  // The counter is used unchecked here; both callers test it first.
  tween::value(
      startcounter->gameObject(), 1, 0,
      {.time = 1.5f,
       .ease = nv::Ease::InOutQuad,
       .onUpdate = tween::onUpdate(this, "starttimerupdate", [this](float v) { starttimerupdate(v); })});
}

// Brings the panel in by steps: the heading after 0.2 seconds, the play button after 2.0 and the
// decline button after 2.3.
void TapFoodControl::ShowTimeup() {
  actclick = false;
  if (timeup) timeup->setActive(true);
  // The panel's dim layer is see-through: a hold's countdown under it would read as part of it.
  if (WrongItemStrip) WrongItemStrip->setActive(false);
  if (timeuphead)
    tween::scaleFrom(timeuphead, tween::Axes{.x = 0, .y = 0},
                     {.time = 0.45f, .delay = 0.2f, .ease = nv::Ease::OutBack});
  if (playbtn)
    tween::scaleFrom(playbtn, tween::Axes{.x = 0, .y = 0},
                     {.time = 0.4f, .delay = 2.0f, .ease = nv::Ease::OutQuad});
  if (nothnksbtn)
    tween::scaleFrom(nothnksbtn, tween::Axes{.x = 0, .y = 0},
                     {.time = 0.4f, .delay = 2.3f, .ease = nv::Ease::OutQuad});
  if (timeupbg)
    tween::value(timeupbg->gameObject(), 0, kBackdropAlpha,
                 {.onUpdate = tween::onUpdate(this, "fadetimeupbg", [this](float v) { fadetimeupbg(v); })});
}

void TapFoodControl::fadetimeupbg(float v) {
  if (timeupbg) timeupbg->color = timeupbg->color.withAlpha(v);
}

// Only asks for the video; the clock stays at zero until GetExtra10SecsSuccess runs.
void TapFoodControl::GetExtra10secs() { RoundEnd::ShowRewardVideo(kRewardCode); }

void TapFoodControl::GetExtra10SecsSuccess() {
  if (timeup) timeup->setActive(false);
  // A hold that outlived the time-up shows its countdown again until it ends.
  if (WrongItemStrip && gameholdwithouttimer) WrongItemStrip->setActive(true);
  // The time is set, not added, and comes to 15.04 seconds. Queue, coins and bonus count carry on
  // from before the time-up.
  timercount = kVideoSeconds;
  gamerunning = true;
  actclick = true;
  playMusic(playbg);
}

void TapFoodControl::Continue() {
  ShowComplete();
  adAfter(kAdDelay);
}

// Banks the round and shows its result. Each call adds the coins to the stored total again, so it
// must run once per round.
void TapFoodControl::ShowComplete() {
  if (timeup) timeup->setActive(false);
  if (complete) complete->setActive(true);
  Controller::Coins(addSaturated(Controller::Coins(), coinscollected));

  // Widening to long long keeps the doubling from overflowing before the sum is capped; 25 coins
  // make 50 points.
  int points = addSaturated(0, static_cast<long long>(coinscollected) * kScorePerCoin);
  if (score) score->text = nv::formatInt(points);
  if (coins) coins->text = nv::formatInt(coinscollected);
  if (points > Controller::HighScore()) Controller::HighScore(points);
  if (highscore) highscore->text = nv::formatInt(Controller::HighScore());

  // Only a value the game itself could have stored moves on; an edited one stays as it is.
  int stored = Controller::ItemHelpCount();
  // Five serves make the 25 coins needed. A stored 3 then becomes 4, while 6 is the top and stays.
  if (stored >= kMinKinds && stored < kMaxKinds && coinscollected >= kCoinsToLevelUp)
    Controller::ItemHelpCount(stored + 1);

  RoundEnd::popIn(complete, {.stagger = kPopInStagger, .skipHidden = true});
}

void TapFoodControl::describe(nv::Inspector& out) const {
  out.field("maxitemindex", maxitemindex);
  out.field("randomitemid", std::vector<int>(std::begin(randomitemid), std::end(randomitemid)));
  out.field("RandomIcons", RandomIcons);
  out.field("fooditems", fooditems);
  out.field("itemid", itemid);
  out.field("clickerbtns", clickerbtns);
  out.field("itemqueue", itemqueue);
  out.field("holditems", holditems);
  out.field("tempitem", tempitem);
  out.field("pooler", pooler);
  out.field("animobj", animobj);
  out.field("movetoid", static_cast<int>(movetoid));
  out.field("charanims", charanims);
  out.field("charanimlist", charanimlist);
  out.field("apprtexts", apprtexts);
  out.field("actclick", actclick);
  out.field("reclickdelay", reclickdelay);
  out.field("gameholdwithouttimer", gameholdwithouttimer);
  out.field("WrongItemStrip", WrongItemStrip);
  out.field("collectcount", collectcount);
  out.field("coinscollected", coinscollected);
  out.field("timercount", timercount);
  out.field("gamerunning", gamerunning);
  out.field("helpref", helpref);
  out.field("timeup", timeup);
  out.field("complete", complete);
  out.field("playbg", playbg);
  out.field("timeout", timeout);
  stars.describe(out, starsgained);
  out.field("staritemcount", Controller::staritemcount);
}
