#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "shell/RoundEnd.h"
#include "widgets/StarProgress.h"

namespace nv {
class Animator;
class AudioSource;
class GameObject;
class Image;
class ParticleEmitter;
class SpriteRenderer;
class Text;
}  // namespace nv

class AnimProp;

// Runs a Feed the Food round: the queue of food items, the food buttons' judging, the serve and
// its carrier, coins and the time bonus, the wrong-tap hold, the clock, the time-up panel with its
// video offer, and the result panel that stores coins, high score and the next number of kinds.
class TapFoodControl : public nv::ComponentOf<TapFoodControl, RoundEnd::Game> {
 public:
  static constexpr const char* kType = "TapFoodControl";

  static constexpr int kMinKinds = 3;
  static constexpr int kMaxKinds = 6;
  static constexpr int kVariants = 10;
  static constexpr int kTableSize = 8;
  static constexpr int kLastKindTap = -1;
  static constexpr float kButtonScale = 0.7f;
  static constexpr float reclickdelay = 0.6f;
  static constexpr float kShiftSeconds = 0.5f;
  static constexpr int kCoinsPerServe = 5;
  static constexpr int kServesPerBonus = 5;
  static constexpr float kBonusSeconds = 5.0f;
  static constexpr int kBonusParticles = 20;
  static constexpr float kRoundSeconds = 20.0f;
  static constexpr float kVideoSeconds = 15.04f;
  static constexpr float kLowTime = 5.0f;
  static constexpr int kHoldFrom = 3;  // the hold counts 3, 2, 1, 0 a second apart
  static constexpr int kScorePerCoin = 2;
  static constexpr int kCoinsToLevelUp = 25;
  static constexpr float kAdDelay = 1.55f;
  // Gentle play: the clock stands still and the round ends this long after this many serves.
  static constexpr int kGentleServes = 10;
  static constexpr float kGentleEndDelay = 1.2f;
  static constexpr float kPopInStagger = 0.15f;
  static constexpr float kBackdropAlpha = 0.85f;
  static constexpr std::uint8_t kRewardCode = 1;

  // Kinds and looks.
  int maxitemindex = kMinKinds;
  int randomitemid[kTableSize] = {0, 1, 2, 3, 4, 5, 6, 7};
  std::vector<std::string> RandomIcons;    // icon of each variant
  std::vector<nv::GameObject*> fooditems;  // item template of each kind, one child per variant
  int itemid = 0;

  // Food buttons, and the tap target of the last kind (its icon shows that kind's food).
  std::vector<nv::GameObject*> clickerbtns;
  nv::SpriteRenderer* lastkindicon = nullptr;

  // Queue and pool.
  nv::GameObject* itemqueue = nullptr;
  std::vector<nv::GameObject*> holditems;
  nv::GameObject* tempitem = nullptr;
  nv::GameObject* pooler = nullptr;

  // Carrier and character.
  nv::Animator* animobj = nullptr;
  std::uint8_t movetoid = 0;
  nv::Animator* charanims = nullptr;
  std::vector<nv::GameObject*> charanimlist;
  AnimProp* apprtexts = nullptr;

  // Tap gate and wrong-tap hold.
  bool actclick = false;
  bool gameholdwithouttimer = false;
  nv::GameObject* WrongItemStrip = nullptr;
  nv::Text* wrongselcounter = nullptr;

  // Scoring and time bonus.
  int collectcount = 0;
  int coinscollected = 0;
  nv::Image* barprogress = nullptr;
  nv::Text* coinsdisplay = nullptr;
  nv::ParticleEmitter* efx_timeadd = nullptr;

  // Round.
  static nv::Ref<TapFoodControl> main;
  float timercount = kRoundSeconds;
  bool gamerunning = false;
  nv::Text* timerdisplay = nullptr;
  nv::Color timercolor1 = nv::Color::white();
  nv::Color timercolor2 = nv::Color::white();
  nv::Text* startcounter = nullptr;
  nv::GameObject* helpref = nullptr;
  nv::GameObject* timeup = nullptr;
  nv::GameObject* timeuphead = nullptr;
  nv::GameObject* playbtn = nullptr;
  nv::GameObject* nothnksbtn = nullptr;
  nv::Image* timeupbg = nullptr;
  nv::Text* score = nullptr;
  nv::Text* highscore = nullptr;
  nv::Text* coins = nullptr;
  // source2 sounds the time-up, the time bonus and the star arrival.
  nv::AudioSource* source3 = nullptr;  // taps and bites
  std::string playbg = "music_feedthefood";
  std::string timeout = "timeup";
  std::string clicksnd = "click";
  std::string chop = "chop";
  std::string coinscoll = "coin";
  std::string wrongsnd = "wrong";  // a food given to the wrong friend

  // Star bar; stars gained in Feed the Food since the process started.
  StarProgress stars{StarRules::FeedTheFood};
  static int starsgained;

  // The number of kinds a stored value plays: the store may have been edited, and fewer than
  // two kinds can never draw a new one while more than six run past the tables.
  static int PlayableKinds(int stored);
  // An item's kind is its name; anything else (or none) reads as no kind at all, -1.
  static int KindOf(const nv::GameObject* item);

  void AssignVariants(int r);
  void SetupButtons();
  void InitFoodItems();
  void GenRandomItemId();
  void OnItemClick(int id);
  void MoveNextItem();
  void MoveAnimItem(int id, int targetid);
  void DeActivate();
  void MoveToPool();
  nv::GameObject* GetFromPool();
  void WrongClick();

  void ContinueFromHelp();
  void starttimerupdate(float fv);
  void ShowTimeup();
  void fadetimeupbg(float v);
  void GetExtra10secs();
  void GetExtra10SecsSuccess();
  void Continue();
  void ShowComplete();

  nv::GameObject* frontItem() const { return holditems.size() > 1 ? holditems[1] : nullptr; }
  nv::GameObject* slot(int index) const;

  void describe(nv::Inspector& out) const override;

 protected:
  void start() override;
  void update() override;

 private:
  bool gentle_ = false;
  int served_ = 0;  // this round's serves
  int slotCount() const;
  nv::GameObject* copyItem(int kind) const;
  void showTime();
  void fadeStartCounter();
  nv::Routine RunStartCounter();
  nv::Routine TimeCounter();
};
