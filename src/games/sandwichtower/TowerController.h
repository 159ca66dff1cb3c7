#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "shell/RoundEnd.h"

namespace nv {
class Camera;
class GameObject;
class ParticleEmitter;
class SpriteRenderer;
class Text;
}  // namespace nv

// Runs a Sandwich Tower round: a sliding piece every few seconds, a tap drops the one whose turn
// it is, each landing scores and lifts the camera, and the first miss ends the round with the
// result panel.
class TowerController : public nv::ComponentOf<TowerController, RoundEnd::Game> {
 public:
  static constexpr const char* kType = "TowerController";

  static constexpr int kPointsPerLanding = 10;
  static constexpr int kCoinsPerLanding = 5;
  static constexpr int kBurstParticles = 50;
  static constexpr float kBurstRise = 0.45f;
  static constexpr float kSpawnSide = 5.0f;  // pieces start this far left or right of the anchor
  static constexpr float kClimb = 0.45f;
  static constexpr float kClimbSeconds = 2.0f;
  static constexpr float kSpawnAboveCamera = 4.0f;
  static constexpr float kSinkSeconds = 1.0f;
  static constexpr float kResultDelay = 2.5f;
  static constexpr float kAdDelay = 1.6f;
  static constexpr float kPopInSeconds = 0.5f;
  static constexpr float kPopInStagger = 0.25f;
  static constexpr float kPopupSeconds = 1.0f;
  static constexpr float kPopupRise = 5.0f;  // canvas pixels per fade step
  static constexpr int kTutorialUpTo = 5;    // the arrow shows while the stored high score is this or less
  // Pieces this far below the top of the tower that lie still are held where they are: a tall stack
  // of loose boxes sways in the solver and falls by itself, however well it was built.
  static constexpr int kSwayingPieces = 5;
  static constexpr float kStillSpeed = 0.05f;  // world units per second
  // While pieces turn back at the far side, no more than this many slide at once, as in a round
  // where each one goes by.
  static constexpr int kMostSliding = 2;
  // Gentle play: the round ends this long after this many drops, and a piece that falls off is
  // taken away instead of ending it.
  static constexpr int kGentleDrops = 10;
  static constexpr float kGentleEndDelay = 1.5f;
  static constexpr float kFallenShrinkSeconds = 0.5f;
  // Held pieces well below the screen join one still object, their pictures and boxes kept as
  // they were, so a tall tower costs a frame no more than a short one. Joining reorders the physics
  // world's own lists, which moves the pieces in play by a hair: half a screen below the lower
  // edge, it starts only on towers taller than most rounds reach, which play as they always have.
  static constexpr const char* kTowerBase = "tower_base";
  static constexpr float kScreensBelow = 0.5f;

  nv::Text* coinstxt = nullptr;
  nv::Text* displayfx = nullptr;
  nv::Text* scoretxt = nullptr;
  nv::Text* highscoretxt = nullptr;
  nv::Text* allcoinstxt = nullptr;
  nv::ParticleEmitter* colleffect = nullptr;
  nv::GameObject* sandwitchref = nullptr;
  nv::GameObject* content = nullptr;
  nv::GameObject* helpref = nullptr;
  static bool failed;
  static nv::Ref<TowerController> instance;
  float gentimer = 0;
  float gendelay = 3;
  static int controlpizzaid;
  int id = 0;
  int gaincoins = 0;
  int score = 0;
  float delaytime = 0;
  nv::Camera* cam = nullptr;
  nv::Vec3 caminitpos{};
  unsigned char camreset = 0;
  std::string playbg = "music_sandwichtower";
  std::string dropeff = "land";
  float speed = 0.05f;
  std::string misseff = "wrong";        // played once when the round fails
  nv::GameObject* towerBase = nullptr;  // a SpriteBatch and a BoxSetCollider2D; shown once it holds some

  void GetSandwitch();
  // A piece scored its landing: it joins the tower.
  void Landed(nv::GameObject* piece);
  // A tap dropped a piece.
  void Dropped();
  // A piece touched the ground in gentle play.
  void Fell(nv::GameObject* piece);
  bool Gentle() const { return gentle_; }
  // A piece at the far side turns back instead of ending the round: in gentle play, and while a
  // beginner has not dropped a piece yet.
  bool TurnsBack() const { return gentle_ || (tutorial_ && drops_ == 0); }
  void MoveUp();
  void updatedisplaycoins();
  void AnimateScoreDisplay(nv::Vec3 pos);
  void FadeOut(float v);
  void ShowComplete();
  void PlayAgainCLick();
  void MiniGamesCLick();

  // The slide speed for piece number n, given the speed the piece before it had.
  static float SpeedFor(int n, float previous);

  void describe(nv::Inspector& out) const override;

 protected:
  void start() override;
  void update() override;

 private:
  std::vector<nv::Ref<nv::GameObject>> tower_;  // landed pieces, in landing order
  size_t held_ = 0;                             // how many of them are held still
  bool gentle_ = false;                         // gentle play, as the round started
  bool tutorial_ = false;                       // the arrow showed at the start
  int drops_ = 0;
  float endsin_ = -1;  // gentle play: seconds until the round ends, once its drops are made
  bool finished_ = false;
  size_t merged_ = 0;  // how many of those joined towerBase
  void holdTheBase();
  void mergeBelowTheScreen();
  void joinTheBase(nv::GameObject& piece, const nv::SpriteRenderer& sprite);
};
