#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace nv {
class GameObject;
class AudioSource;
class Image;
}  // namespace nv

// The mini-game list: earned stars, the five game buttons, home and the store links.
class MiniGamer : public nv::ComponentOf<MiniGamer> {
 public:
  static constexpr const char* kType = "MiniGamer";

  nv::GameObject* menu = nullptr;  // the title-menu panel
  std::string enabledstarref;      // sprite of an earned star
  std::vector<nv::Image*> feedthefoodstarcount;  // Feed the Food's star row
  std::vector<nv::Image*> servethefood;          // Food Packer's star row, at least as long
  nv::AudioSource* bsound = nullptr;

  void OnHomeClick();
  void OnFoodFeedClick();
  void OnFoodPackerClick();
  void OnSandwitchTowerClick();
  void OnMatchingCardsClick();
  void OnBurgerMakeClick();
  void OnTinfallDownload();
  void OnPulpreignDownload();

  void describe(nv::Inspector& out) const override;

 protected:
  void start() override;

 private:
  void playClick();
  void open(const char* scene);
};
