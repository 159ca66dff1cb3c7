#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/automation/GameBot.h"
#include "platform/automation/VideoOffer.h"

namespace nv {
class GameObject;
}

// Plays Matching Cards as a child does, through taps only. It sees a face while that card shows
// it and remembers it with a chance of `skill` (at 1 it never forgets; at 0 it taps at random),
// takes the video offer when out of moves, and plays again from every result panel.
class MatchingCardsBot final : public nv::GameBot {
 public:
  MatchingCardsBot(double skill, std::uint32_t seed);
  void act(nv::BotHands& hands, nv::BotStats& stats) override;

 private:
  struct Card {
    int index = 0;
    nv::GameObject* object = nullptr;
    bool faceUp = false;   // turned past half way: its face shows
    bool open = false;     // opened and not yet turned back
    int openedAs = 0;      // the order of its last opening: the newest open card waits for a partner
    bool matched = false;  // ticked, or its match is being marked
    std::string face;      // what it shows, when faceUp
  };

  std::map<int, std::string> memory_;  // card index -> face remembered
  std::set<int> looked_;               // face-up cards already looked at while up
  nv::VideoOffer outOfMoves_;

  void newRound() override;

  std::vector<Card> seeCards(int level);
  void choose(const std::vector<Card>& cards, nv::BotHands& hands);
};
