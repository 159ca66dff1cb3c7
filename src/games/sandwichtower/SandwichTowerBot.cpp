#include "games/sandwichtower/SandwichTowerBot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "games/sandwichtower/SandwichTowerGame.h"
#include "games/sandwichtower/SandwitchProp.h"
#include "games/sandwichtower/TowerController.h"
#include "platform/automation/Dump.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace {
// The bot looks every frame (the piece count is checked as often), except while a tap is under way.
constexpr double kLookSeconds = 0;
// A piece every this many seconds: the spawn clock the count is held to.
constexpr double kSpawnSeconds = 3;
// The tap's error in world units: a steady child still lands a little off; a wobbly one may miss.
constexpr float kSteadyError = 0.12f;
constexpr float kWobble = 2.4f;
// A child taps somewhere during the slide, never after the piece has gone.
constexpr float kReach = SandwitchProp::kFarSide - 0.1f;
constexpr const char* kPiece = "Sandwitch";

float sign(float v) { return v < 0 ? -1.0f : 1.0f; }
}  // namespace

SandwichTowerBot::SandwichTowerBot(double skill, std::uint32_t seed)
    : GameBot(skill, seed, {.lookSeconds = kLookSeconds}) {}

void SandwichTowerBot::newRound() {
  roundStart_ = nv::Engine::get().time();
  aimedAt_ = tappedFor_ = -1;
}

void SandwichTowerBot::drawAim(int piece) {
  aimedAt_ = piece;
  float spread = kSteadyError + static_cast<float>(1 - skill_) * kWobble;
  aimError_ = dice_.normal(spread);
}

void SandwichTowerBot::checkPieces(const TowerController& game, int alive) {
  if (!broken_.empty()) return;
  int made = game.id;
  double elapsed = nv::Engine::get().time() - roundStart_;
  // One at the start and one per spawn delay since; one more for the frame the clock rounds over.
  long long canMake = 2 + static_cast<long long>(elapsed / kSpawnSeconds);
  std::string why;
  if (alive > made) why = std::to_string(alive) + " pieces alive but the round made " + std::to_string(made);
  else if (made > canMake)
    why = "the round made " + std::to_string(made) + " pieces in " + std::to_string(elapsed) +
          " s, at most " + std::to_string(canMake) + " can spawn";
  if (!why.empty()) broken_ = "sandwich tower: " + why;
}

SandwichTowerBot::Sight SandwichTowerBot::see(int turn) {
  Sight seen;
  seen.top = nv::botview::find("Tray");
  nv::Engine& engine = nv::Engine::get();
  if (piecesAt_ != engine.structureVersion()) {
    pieces_.clear();
    for (nv::GameObject* o : engine.objectsNamed(kPiece))
      pieces_.push_back({o, o->getComponent<SandwitchProp>()});
    piecesAt_ = engine.structureVersion();
  }
  for (const Piece& piece : pieces_) {
    nv::GameObject* o = piece.object;
    if (o->isDestroyed()) continue;
    ++seen.alive;
    const SandwitchProp* prop = piece.prop;
    if (!prop) continue;
    if (prop->isgrounded && (!seen.top || o->position().y > seen.top->position().y)) seen.top = o;
    if (prop->id == turn && prop->startmove) {
      seen.sliding = o;
      seen.slide = prop;
    }
  }
  return seen;
}

void SandwichTowerBot::act(nv::BotHands& hands, nv::BotStats& stats) {
  const TowerController* game = playing<TowerController>("TowerController", hands, stats);
  if (!game) return;
  stats.reached(SandwichTowerGame::kScene, game->score / TowerController::kPointsPerLanding);

  int turn = TowerController::controlpizzaid;
  const auto [sliding, slide, top, alive] = see(turn);
  checkPieces(*game, alive);

  if (nv::botview::find("complete")) {
    playAgain("complete", "PlayAgainCLick", hands, stats);
    return;
  }
  if (TowerController::failed || !sliding || !top || tappedFor_ == turn) {
    look(hands);
    return;
  }

  // The speed as a script's dump shows it, so a seed plays as it always has.
  float speed = static_cast<float>(nv::roundedAsDumped(slide->speed));
  if (aimedAt_ != turn) drawAim(turn);
  float aim = std::clamp(top->position().x + aimError_, -kReach, kReach);
  // The tap reaches the game on the next frame, after the piece has slid once more.
  float next = sliding->position().x + speed;
  if ((aim - next) * sign(speed) > std::fabs(speed) / 2) {
    look(hands);
    return;
  }
  auto at = nv::botview::screen(sliding);
  if (!at) {
    look(hands);
    return;
  }
  hands.tap(*at);
  tappedFor_ = turn;
}
