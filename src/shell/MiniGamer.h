#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace nv {
class GameObject;
class AudioSource;
class Image;
}  // namespace nv

// The mini-game list: earned stars, a button for each game, home and the store links.
class MiniGamer : public nv::ComponentOf<MiniGamer> {
 public:
  static constexpr const char* kType = "MiniGamer";

  nv::GameObject* menu = nullptr;                // the title-menu panel
  std::string enabledstarref;                    // sprite of an earned star
  std::vector<nv::Image*> feedthefoodstarcount;  // Feed the Food's star row
  std::vector<nv::Image*> servethefood;          // Food Packer's star row, at least as long
  nv::AudioSource* bsound = nullptr;

  void OnHomeClick();
  // A game's tile: loads its scene (the tile is named after the game's handler in the table of
  // games: OnFoodFeedClick, OnMatchingCardsClick, ...).
  void OnGameClick(const std::string& scene);
  void OnTinfallDownload();
  void OnPulpreignDownload();

  void describe(nv::Inspector& out) const override;

 protected:
  void start() override;

 private:
  void playClick();
};
