#pragma once
#include <array>

#include "platform/core/Component.h"

namespace nv {
class GameObject;
class Image;
class Text;
}  // namespace nv

// The parents' corner, behind the grown-up gate of the title menu: the sound the game starts
// with, the spoken prompts, the language and a daily play-time limit, each stored at once. A row
// the config file fixes shows a lock instead of its buttons.
class ParentsCorner : public nv::ComponentOf<ParentsCorner> {
 public:
  static constexpr const char* kType = "ParentsCorner";
  // The limits offered, in minutes; 0 is none.
  static constexpr std::array<int, 7> kPlayTimes = {0, 15, 30, 45, 60, 90, 120};

  nv::Image* soundon = nullptr;  // the two buttons of each switch, the chosen one lit
  nv::Image* soundoff = nullptr;
  nv::Image* voiceon = nullptr;
  nv::Image* voiceoff = nullptr;
  nv::Text* languagename = nullptr;
  nv::Text* playtime = nullptr;
  // Each row's buttons, and the lock shown in their place when the config file fixes the setting.
  std::array<nv::GameObject*, 4> rowbuttons{};
  std::array<nv::GameObject*, 4> rowlocks{};

  void OnHomeClick();
  void SetStartSound(bool on);
  void SetVoice(bool on);
  void OnLanguageClick(int step);
  void OnPlayTimeClick(int step);

  void describe(nv::Inspector& out) const override;

 protected:
  void start() override;
  void update() override;

 private:
  void Refresh();
};
