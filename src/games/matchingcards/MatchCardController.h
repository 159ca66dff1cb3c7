#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "shell/RoundEnd.h"

namespace nv {
class GameObject;
class ParticleEmitter;
class Text;
}  // namespace nv

// Runs a Matching Cards level: deals the stored level's cards after a preview, counts the moves,
// opens the out-of-moves panel with its video offer, and the level-complete panel that moves the
// stored level up.
class MatchCardController : public nv::ComponentOf<MatchCardController, RoundEnd::Game> {
 public:
  static constexpr const char* kType = "MatchCardController";

  static constexpr int kLastLevel = 8;
  static constexpr int kMovesPerCard = 2;
  static constexpr int kVideoMoves = 5;
  static constexpr int kScorePerCard = 10;
  static constexpr int kBonusPerCard = 5;
  static constexpr int kParticlesPerCard = 30;
  static constexpr std::uint8_t kRewardCode = 3;
  static constexpr float kPreviewSeconds = 3.0f;
  static constexpr float kCheckFailDelay = 1.0f;
  static constexpr float kLevelCompleteDelay = 1.0f;
  static constexpr float kAdDelay = 1.5f;
  static constexpr float kPopInStagger = 0.15f;

  std::vector<std::string> carditem;    // face sprites; pair id p shows carditem[p]
  std::vector<nv::GameObject*> mlevel;  // level n deals the children of mlevel[n-1]
  static nv::Ref<MatchCardController> instance;
  int level = 1;
  nv::GameObject* fail = nullptr;
  int count = 0;
  int stepsremain = 0;
  nv::Text* coins = nullptr;
  nv::Text* stepsdisp = nullptr;
  static bool isrunning;  // cards take taps and run their timers
  bool iscomplete = false;
  nv::ParticleEmitter* p1 = nullptr;
  nv::ParticleEmitter* p2 = nullptr;
  std::string playbg = "music_matchingcards";
  std::string clicksnd = "click";
  std::string coinsnd = "match";
  std::string wrongsnd = "wrong";  // two open cards that are not a pair

  void CloseAll();
  void updatetexts();
  void DecStep();
  void WrongPair();
  void CheckFail();
  void CheckComplete();
  void SetEff(nv::Vec3 pos1, nv::Vec3 pos2);
  void LevelComplete();
  void OnPlayAgainCLick();
  void OnNoThanksClick();
  void OnWatchVidToGetStepsClick();
  void OnVideoSuccess();

  // The level played for a stored value: the store can be edited from outside, so anything
  // outside 1..kLastLevel is taken to the nearest level.
  static int PlayableLevel(int stored);

  void describe(nv::Inspector& out) const override;

 protected:
  void start() override;
  void onDestroy() override;

 private:
  bool gentle_ = false;  // gentle play: the moves never run out
  nv::GameObject* levelRoot() const;
};
