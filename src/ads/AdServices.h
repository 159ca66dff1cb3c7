#pragma once
#include <string>

#include "platform/core/Component.h"

// The app-services object as the ad adapter sees it. The shell's AdsManager derives from it and
// sits beside the adapter on the boot object, so the adapter reaches it as its sibling and the ad
// layer needs nothing of the shell.
class AdServices : public nv::Component {
 public:
  static bool isreadytoshow;  // the pacing window: an interstitial may show
  bool isrewarded = false;    // a rewarded video paid out; handed to the game in the next frame

  virtual void ToastMessage(const std::string& message) = 0;
};
