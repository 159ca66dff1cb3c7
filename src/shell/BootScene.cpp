#include "shell/BootScene.h"

#include "ads/RMediationManager.h"
#include "platform/core/GameObject.h"
#include "shell/AdsManager.h"

void buildBootScene() {
  // The adapter first: it sets up the ad SDK when the object wakes, before AdsManager boots.
  nv::GameObject* services = nv::GameObject::create("AdsManager");
  services->addComponent<RMediationManager>();
  services->addComponent<AdsManager>();
}
