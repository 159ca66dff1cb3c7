#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/automation/GameBot.h"

class TowerController;
class SandwitchProp;

// Plays Sandwich Tower as a child does, through taps only: it watches the piece whose turn it is
// and taps when that piece is over the top of the tower, off by a timing error that shrinks with
// `skill` (at 0 it taps at a random moment of the slide). It plays again from every result panel.
//
// It also keeps the round honest: the pieces alive can never outnumber what the spawn clock could
// have made since the round began. A broken count ends a bot run.
class SandwichTowerBot final : public nv::GameBot {
 public:
  SandwichTowerBot(double skill, std::uint32_t seed);
  void act(nv::BotHands& hands, nv::BotStats& stats) override;
  std::string invariantBroken() const override { return broken_; }

 private:
  double roundStart_ = 0;  // frame time the round began
  int aimedAt_ = -1;       // the piece the current aim was drawn for
  float aimError_ = 0;     // world units the child's tap lands off the top
  int tappedFor_ = -1;     // the last piece tapped for: one tap a piece
  std::string broken_;     // the first broken count seen
  // The pieces in hierarchy order with their props, gathered again when the hierarchy changes
  // (a piece spawns every few seconds; the bot looks every frame).
  struct Piece {
    nv::GameObject* object;
    const SandwitchProp* prop;
  };
  std::vector<Piece> pieces_;
  long long piecesAt_ = -1;

  // What a child sees: the piece whose turn it is sliding, and the top of the tower (the highest
  // landed piece above the tray, else the tray); with the pieces alive, for the count check.
  struct Sight {
    nv::GameObject* sliding = nullptr;
    const SandwitchProp* slide = nullptr;
    nv::GameObject* top = nullptr;
    int alive = 0;
  };
  Sight see(int turn);

  void newRound() override;
  void drawAim(int piece);
  void checkPieces(const TowerController& game, int alive);
};
