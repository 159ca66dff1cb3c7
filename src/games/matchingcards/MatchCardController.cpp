/*
 * Deals one level of cards, counts the moves and decides whether the round is won or lost. The
 * start method opens the cards for a preview, deals the pair ids and leaves isrunning false until
 * CloseAll turns the cards down. From then on the cards drive it: a tap calls DecStep, which
 * schedules CheckFail, and a marked pair calls SetEff and then CheckComplete, which schedules
 * LevelComplete once the whole level is matched.
 */
#include "games/matchingcards/MatchCardController.h"

#include <algorithm>

#include "ads/RMediationManager.h"
#include "games/matchingcards/GetCardClick.h"
#include "platform/ads/AdSdk.h"
#include "platform/audio/Audio.h"
#include "platform/components/ParticleEmitter.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/Text.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/TestReset.h"
#include "platform/core/Tween.h"
#include "platform/math/Format.h"
#include "platform/math/Random.h"
#include "platform/storage/Prefs.h"
#include "progress/Controller.h"
#include "shell/Navigation.h"
#include "shell/ParentSettings.h"
#include "shell/RoundEnd.h"

nv::Ref<MatchCardController> MatchCardController::instance;
bool MatchCardController::isrunning = false;

namespace {
// The complete panel carries its two numbers on child 0 of these children.
constexpr int kScoreChild = 2;
constexpr int kBonusChild = 3;

void setNumber(nv::GameObject* panel, int child, int value) {
  if (!panel || panel->childCount() <= child) return;
  nv::GameObject* holder = panel->child(child);
  if (holder->childCount() == 0) return;
  if (auto* text = holder->child(0)->getComponent<nv::Text>()) text->text = nv::formatInt(value);
}
}  // namespace

const nv::TestReset resetMatchCardController([] {
  MatchCardController::instance = nullptr;
  MatchCardController::isrunning = false;
});

int MatchCardController::PlayableLevel(int stored) { return std::clamp(stored, 1, kLastLevel); }

// Level n sits at index n - 1. The result is null for a level beyond mlevel or an empty slot, and
// start then deals no cards.
nv::GameObject* MatchCardController::levelRoot() const {
  if (level < 1 || level > static_cast<int>(mlevel.size())) return nullptr;
  return mlevel[static_cast<size_t>(level - 1)];
}

void MatchCardController::start() {
  instance = this;
  gentle_ = ParentSettings::GentlePlay();
  // The flag outlives a finished level: the deal below must not judge its face-up cards as pairs.
  isrunning = false;
  // Played clamped, never written back: the store keeps what it was given.
  level = PlayableLevel(nv::Prefs::getInt(Controller::kMatchingCardLevel, 1));
  nv::GameObject* root = levelRoot();
  count = root ? root->childCount() : 0;
  for (size_t i = 0; i < mlevel.size(); ++i)
    if (mlevel[i]) mlevel[i]->setActive(static_cast<int>(i) == level - 1);

  // Every card opens for the preview under its scene name, so no pair can match yet.
  std::vector<int> ids;
  // Two cards share each id: 8 cards give 4 pairs and the ids 0 1 2 3 0 1 2 3. A lone card makes
  // no pair, and the test for zero below avoids a modulo by zero.
  int pairs = count / 2;
  for (int k = 0; k < count; ++k) {
    auto* card = root->child(k)->addComponent<GetCardClick>();
    ids.push_back(pairs == 0 ? k : k % pairs);
    card->RotateCard(true);
  }
  // Drawing from ids and erasing what was drawn shuffles without changing how often an id occurs,
  // so partners survive the deal.
  std::vector<int> dealt;
  while (!ids.empty()) {
    int r = nv::Random::range(0, static_cast<int>(ids.size()));
    dealt.push_back(ids[static_cast<size_t>(r)]);
    ids.erase(ids.begin() + r);
  }
  for (int k = 0; k < count; ++k) {
    nv::GameObject* card = root->child(k);
    int id = dealt[static_cast<size_t>(k)];
    // An id beyond carditem leaves the face picture alone, but the card still takes the id as its
    // name, which is what matching compares.
    if (card->childCount() > 0 && id < static_cast<int>(carditem.size()))
      if (auto* face = card->child(0)->getComponent<nv::SpriteRenderer>()) face->backSprite = carditem[id];
    card->setName(std::to_string(id));
  }

  // A tap costs a move even when it turns a card back down; 8 cards start with 16.
  stepsremain = kMovesPerCard * count;
  updatetexts();
  isrunning = false;
  iscomplete = false;
  playMusic(playbg);
  RMediationManager::LoadBanner();
  // The cards' own 2 second timers stand still while isrunning is false, so they cannot cut this 3
  // second preview short.
  invoke("CloseAll", kPreviewSeconds, [this] { CloseAll(); });
}

void MatchCardController::onDestroy() { nv::AdSdk::destroyBanner(); }

// Closing the card held in GetCardClick::lastopened also clears it; otherwise the first tap could
// pair with a card left over from the preview.
void MatchCardController::CloseAll() {
  if (nv::GameObject* root = levelRoot())
    for (int k = 0; k < root->childCount(); ++k)
      if (auto* card = root->child(k)->getComponent<GetCardClick>()) card->RotateCard(false);
  isrunning = true;
}

void MatchCardController::updatetexts() {
  // This game adds no coins.
  if (coins) coins->text = nv::formatInt(0);
  if (stepsdisp) stepsdisp->text = nv::formatInt(stepsremain);
}

// Gentle play returns before the count and the check, so it does not run out of moves. Otherwise
// the check waits 1 second, longer than the 0.35 seconds before SetTick, so a pair completed by
// the last move is marked before that move's check.
void MatchCardController::DecStep() {
  if (source2) source2->playOneShot(clicksnd);
  if (gentle_) return;
  stepsremain -= 1;
  updatetexts();
  invoke("CheckFail", kCheckFailDelay, [this] { CheckFail(); });
}

void MatchCardController::WrongPair() {
  if (source2) source2->playOneShot(wrongsnd);
}

// Cards still take taps during the delay, so the count can fall to -2; set back to 0, a video then
// gives the full 5 moves, not 3.
void MatchCardController::CheckFail() {
  if (stepsremain > 0 || iscomplete) return;
  // The display keeps its last value until a video brings new moves.
  stepsremain = 0;
  if (fail) fail->setActive(true);
  isrunning = false;
  if (source1) source1->stop();
}

void MatchCardController::CheckComplete() {
  nv::GameObject* root = levelRoot();
  if (!root) return;
  for (int k = 0; k < root->childCount(); ++k)
    if (root->child(k)->name() != GetCardClick::kMatched) return;
  // Set ahead of the delayed panel, so a CheckFail still pending returns early.
  iscomplete = true;
  // A match decided before the moves ran out still wins, even if the out-of-moves panel opened
  // while it waited to be marked.
  if (fail && fail->activeSelf()) {
    fail->setActive(false);
    isrunning = true;
  }
  if (source1) source1->stop();
  invoke("LevelComplete", kLevelCompleteDelay, [this] { LevelComplete(); });
}

void MatchCardController::SetEff(nv::Vec3 pos1, nv::Vec3 pos2) {
  if (p1) {
    p1->gameObject()->setPosition(pos1);
    p1->emit(kParticlesPerCard);
  }
  if (p2) {
    p2->gameObject()->setPosition(pos2);
    p2->emit(kParticlesPerCard);
  }
  if (source2) source2->playOneShot(coinsnd);
}

// With 8 cards the panel shows 80 and 40. The next level is stored here, before a button is
// pressed, and is capped at 8, so the last level repeats.
void MatchCardController::LevelComplete() {
  if (complete) {
    complete->setActive(true);
    setNumber(complete, kScoreChild, count * kScorePerCard);
    setNumber(complete, kBonusChild, count * kBonusPerCard);
    RoundEnd::popIn(complete, {.stagger = kPopInStagger, .ease = nv::Ease::OutExpo});
  }
  nv::Prefs::setInt(Controller::kMatchingCardLevel, std::min(level + 1, kLastLevel));
  adAfter(kAdDelay);
}

void MatchCardController::OnPlayAgainCLick() { OnPlayAgainClick(); }  // the base's, as its button spells it
void MatchCardController::OnNoThanksClick() { Navigation::BackToList(); }

void MatchCardController::OnWatchVidToGetStepsClick() { RoundEnd::ShowRewardVideo(kRewardCode); }

void MatchCardController::OnVideoSuccess() {
  stepsremain += kVideoMoves;
  updatetexts();
  isrunning = true;
  if (fail) fail->setActive(false);
  playMusic(playbg);
}

void MatchCardController::describe(nv::Inspector& out) const {
  out.field("carditem", carditem);
  out.field("mlevel", mlevel);
  out.field("level", level);
  out.field("complete", complete);
  out.field("fail", fail);
  out.field("count", count);
  out.field("stepsremain", stepsremain);
  out.field("coins", coins);
  out.field("stepsdisp", stepsdisp);
  out.field("isrunning", isrunning);
  out.field("iscomplete", iscomplete);
  out.field("p1", p1);
  out.field("p2", p2);
  out.field("source1", source1);
  out.field("source2", source2);
  out.field("playbg", playbg);
  out.field("clicksnd", clicksnd);
  out.field("coinsnd", coinsnd);
  out.field("wrongsnd", wrongsnd);
}
