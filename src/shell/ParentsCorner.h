#pragma once
#include <array>
#include <vector>

#include "platform/core/Component.h"

namespace nv {
class GameObject;
class Image;
class Text;
}  // namespace nv

// The parents' corner, behind the grown-up gate of the title menu: the sound the game starts
// with, the spoken prompts, the language, a daily play-time limit, gentle play, one-switch scanning
// and still pictures (reduced motion), each stored at once, a few rows to a page. A row the config
// file fixes shows a lock instead of its buttons.
class ParentsCorner : public nv::ComponentOf<ParentsCorner> {
 public:
  static constexpr const char* kType = "ParentsCorner";
  // The limits offered, in minutes; 0 is none.
  static constexpr std::array<int, 7> kPlayTimes = {0, 15, 30, 45, 60, 90, 120};
  static constexpr int kRowsPerPage = 4;
  // The scan steps offered, in seconds; 0 is off.
  static constexpr std::array<float, 6> kSwitchSteps = {0, 1, 1.5f, 2, 3, 5};

  nv::Image* soundon = nullptr;  // the two buttons of each switch, the chosen one lit
  nv::Image* soundoff = nullptr;
  nv::Image* voiceon = nullptr;
  nv::Image* voiceoff = nullptr;
  nv::Text* languagename = nullptr;
  nv::Text* playtime = nullptr;
  nv::Image* gentleon = nullptr;
  nv::Image* gentleoff = nullptr;
  nv::Text* switchtime = nullptr;
  nv::Image* motionon = nullptr;
  nv::Image* motionoff = nullptr;
  // Each row's buttons, and the lock shown in their place when the config file fixes the setting.
  std::array<nv::GameObject*, 7> rowbuttons{};
  std::array<nv::GameObject*, 7> rowlocks{};
  // The pages of rows, one shown at a time, and a dot for each, the shown one lit.
  std::vector<nv::GameObject*> pages;
  std::vector<nv::Image*> pagedots;
  int page = 0;

  void OnHomeClick();
  void SetStartSound(bool on);
  void SetVoice(bool on);
  void OnLanguageClick(int step);
  void OnPlayTimeClick(int step);
  void SetGentlePlay(bool on);
  void OnPageClick(int step);
  void OnSwitchClick(int step);
  void SetReducedMotion(bool on);

  void describe(nv::Inspector& out) const override;

 protected:
  void start() override;
  void update() override;

 private:
  void Refresh();
};
