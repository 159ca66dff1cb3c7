#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "shell/RoundEnd.h"
#include "widgets/StarProgress.h"

namespace nv {
class AudioSource;
class GameObject;
class Image;
class ParticleEmitter;
class Text;
}  // namespace nv

// Runs a Food Packer round: offers the items one at a time at the supply point (its own origin,
// the items being its children), judges the packs, gives coins, the time bonus and the praise,
// holds after a wrong pack, counts the clock down, offers extra time for a video at time-up and
// stores coins and high score on the result panel.
class FoodPackController : public nv::ComponentOf<FoodPackController, RoundEnd::Game> {
 public:
  static constexpr const char* kType = "FoodPackController";

  static constexpr float kRoundSeconds = 20.04f;
  static constexpr float kFirstItemDelay = 1.0f;
  static constexpr float kGrowSeconds = 0.5f;
  static constexpr int kCoinsPerPack = 5;
  static constexpr int kPacksPerBonus = 5;
  static constexpr float kBonusSeconds = 5.0f;
  static constexpr float kBonusPunch = 1.25f;
  static constexpr float kBonusPunchSeconds = 2.0f;
  static constexpr float kPlateSeconds = 0.5f;  // shown, then shrinking for as long again
  static constexpr int kBurstParticles = 25;
  static constexpr int kPacksPerPraise = 3;
  static constexpr float kPraiseSeconds = 1.5f;
  static constexpr float kPraiseRise = 0.45f;  // per update, in the praise text's own space
  static constexpr int kHoldFrom = 3;
  static constexpr float kVideoSeconds = 15.04f;
  static constexpr int kScorePerCoin = 2;
  static constexpr float kAdDelay = 1.25f;
  static constexpr std::uint8_t kRewardCode = 2;
  static constexpr const char* kExtraTimeLog = "clicked extra";
  // Gentle play: the clock stands still, a wrong pack sends the item back to be packed again, and
  // the round ends this long after this many packs.
  static constexpr int kGentlePacks = 10;
  static constexpr float kGentleEndDelay = 1.2f;

  static nv::Ref<FoodPackController> instance;
  static bool _gamestart;

  // Round state.
  float _timer = kRoundSeconds;
  bool timeholded = false;
  int itemcount = 0;    // correct packs in a row since the last time bonus or wrong pack
  int gainedcoins = 0;  // this round's coins
  int apprcounter = 0;  // correct packs in a row since the last praise or wrong pack
  nv::Vec3 apprinitpos{};

  // Packing.
  nv::GameObject* animatable = nullptr;  // the plate display, one child per kind
  nv::Image* inctimecount = nullptr;     // the bonus-time bar; its child 0 swells at a bonus
  nv::ParticleEmitter* fx1 = nullptr;
  nv::Text* appr = nullptr;

  // Round.
  nv::Text* timerdisplay = nullptr;
  nv::Text* holdtimertext = nullptr;  // its parent is the hold display
  nv::GameObject* timeup = nullptr;
  nv::Text* score = nullptr;
  nv::Text* coins = nullptr;
  nv::Text* highscore = nullptr;
  nv::GameObject* helpref = nullptr;

  // Sounds.
  // source1 also sounds the time-up; source2 the bonus coin and the star's arrival.
  nv::AudioSource* source3 = nullptr;  // the pack tick and the wrong pack
  std::string bg = "music_foodpacker";
  std::string timeupsnd = "timeup";
  std::string tickmark = "tick";
  std::string coincoll = "coin";
  std::string wrongsnd = "wrong";
  std::string liftsnd = "pop";  // an item lifted by a tap

  // Star bar; the stars gained count for this round only.
  StarProgress stars{StarRules::FoodPacker};
  int currentgaindstars = 0;

  void StartGame();
  void GetItem();
  void PackedItem(bool issuccess, nv::Vec3 platepos, int itemid);
  void SetPlateItem(int id);
  void ClearSelectedItem();
  void ApprMove(float v);
  void ShowTimeup();
  void AddExtraTimeClick();
  void GetExtra15Secs();
  void OnContinueClick();

  // An item grows, stands at the supply point, is dragged or lies where it was let go.
  bool itemInView() const;
  bool Gentle() const { return gentle_; }

  void describe(nv::Inspector& out) const override;

 protected:
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  bool gentle_ = false;
  int packed_ = 0;  // this round's right packs
  void showTimer();
  void showHoldDisplay(bool shown);
  nv::Routine ShowTimeHold();
};
