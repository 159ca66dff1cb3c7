#pragma once
#include <string>

#include "platform/core/Component.h"

// The sound of a result panel: an effect each time the panel shows, then a spoken line once the
// effect has had its moment.
class ResultCue : public nv::ComponentOf<ResultCue> {
 public:
  static constexpr const char* kType = "ResultCue";

  std::string effect;  // empty where the game already sounds the moment itself
  std::string line;    // a clip of shell/VoiceLines.h; empty for none

  void describe(nv::Inspector& out) const override;

 protected:
  void onEnable() override;
  void start() override;

 private:
  bool started_ = false;  // the panel is built shown and hidden before the scene starts
  void cue();
};
