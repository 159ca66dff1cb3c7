#include "shell/BootScene.h"

#include "ads/RMediationManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "shell/AdsManager.h"
#include "shell/PlayClock.h"
#include "shell/SceneNames.h"

void buildBootScene() {
  // One set of services a process: loading the boot scene again only goes on to the menu, as the
  // first boot did, instead of adding a second adapter that would answer every ad event again.
  if (RMediationManager::Instance || AdsManager::Instance) {
    nv::Scenes::load(SceneNames::Menu);
    return;
  }
  // The adapter first: it sets up the ad SDK when the object wakes, before AdsManager boots.
  nv::GameObject* services = nv::GameObject::create("AdsManager");
  services->addComponent<RMediationManager>();
  services->addComponent<AdsManager>();
  services->addComponent<PlayClock>();
}
