#pragma once
#include <string>

#include "platform/core/Component.h"

// Says what to do when a game opens, through the audio source on its object.
class SayOnStart : public nv::ComponentOf<SayOnStart> {
 public:
  static constexpr const char* kType = "SayOnStart";

  std::string line;  // a spoken clip: the game's prompt (GameRow::prompt) or one of shell/VoiceLines.h

  void describe(nv::Inspector& out) const override;

 protected:
  void start() override;
};
