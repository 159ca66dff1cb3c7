#pragma once
#include <functional>
#include <string>

#include "platform/core/Component.h"

namespace nv {
class Text;
}

// The sound of a result panel: an effect each time the panel shows, then a spoken line once the
// effect has had its moment. A round that gained nothing gets the gentle cue instead of praise.
class ResultCue : public nv::ComponentOf<ResultCue> {
 public:
  static constexpr const char* kType = "ResultCue";

  std::string effect;  // empty where the game already sounds the moment itself
  std::string line;    // a clip of shell/VoiceLines.h; empty for none
  // Asked when the panel shows; unset: the panel always praises (a level won, a failure panel).
  std::function<bool()> gained;
  std::string gentleeffect = "gentle";
  std::string gentleline;   // empty: the praise line is not said for nothing
  nv::Ref<nv::Text> title;  // shows gentletitle for a round that gained nothing, when given
  std::string gentletitle;
  bool gentle = false;  // the last cue was the gentle one

  void describe(nv::Inspector& out) const override;

 protected:
  void onEnable() override;
  void start() override;

 private:
  bool started_ = false;  // the panel is built shown and hidden before the scene starts
  std::string praisetitle_;
  void cue();
};
