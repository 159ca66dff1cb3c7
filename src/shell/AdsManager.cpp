/*
 * Runs the app's services from one object that outlives scene loads. A reward travels in steps:
 * ShowRewardVideo() stamps the clock, the next resume in onApplicationPause() turns a long enough
 * absence into isrewarded, and update() then delivers it by rewardtype. Sharing passes the kiosk
 * switch and the parental gate before an Android intent is built. The static state would carry
 * over from one test to the next, so a TestReset restores it.
 */
#include "shell/AdsManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Scene.h"
#include "platform/core/TestReset.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/system/android/Android.h"
#include "platform/text/Translation.h"
#include "progress/GameSwitches.h"
#include "shell/Navigation.h"
#include "shell/ParentalGate.h"
#include "shell/RewardDispatch.h"
#include "shell/SceneNames.h"
#include "shell/StoreLinks.h"

using nv::JavaClass;
using nv::JavaObject;
using nv::JavaValue;

namespace {
// A share carries its words in the player's language; the link stays as it is.
std::string tr(const std::string& english) { return nv::Translation::shown(english); }
}  // namespace

nv::Ref<AdsManager> AdsManager::Instance;
// Real-clock seconds at the last ShowRewardVideo(); below zero means no absence is being timed.
float AdsManager::callbackpausetime = -1;
// Tells RewardDispatch who gets the reward. ShowRewardVideo() does not set it, so it must hold the
// right value by the time update() delivers.
std::uint8_t AdsManager::rewardtype = 0;

const nv::TestReset resetAdsManager([] {
  AdsManager::Instance = nullptr;
  AdsManager::isreadytoshow = true;
  AdsManager::callbackpausetime = -1;
  AdsManager::rewardtype = 0;
});

void AdsManager::start() {
  Instance = this;
  // Without this the object would go away with the boot scene, and nothing would answer the back
  // key or deliver rewards.
  nv::Scenes::keepAcrossLoads(gameObject());
  nv::Scenes::load(SceneNames::Menu);
}

void AdsManager::update() {
  // In the menu the exit popup owns the back key.
  if (nv::Input::backKeyDown() && !ParentalGate::OwnsBackKey() &&
      nv::Scenes::activeName() != SceneNames::Menu)
    Navigation::LeaveGame();

  // The wait runs only while isreadytoshow is false. Once it reaches zero it is refilled to 60
  // seconds, ready for the next time the flag is cleared.
  if (!isreadytoshow) {
    adtimedelay -= nv::Time::deltaTime();
    if (adtimedelay <= 0) {
      adtimedelay = kInterstitialWindow;
      isreadytoshow = true;
    }
  }

  if (isrewarded) {
    // A reward whose game has been torn down meanwhile is dropped: nothing is called and no toast
    // claims a reward nobody received.
    if (RewardDispatch::Deliver(rewardtype)) {
      ToastMessage("Reward Successfull");
    }
    // Cleared whether or not the delivery succeeded, so a reward is tried once and never kept for
    // a later game.
    isrewarded = false;
  }
}

void AdsManager::onApplicationPause(bool paused) {
  if (paused || callbackpausetime < 0) return;
  // Frame time stands still while the game is away, so the absence is measured on the real clock.
  double elapsed = nv::Time::realTime() - callbackpausetime;
  // Counted from ShowRewardVideo(), not from the pause. Stamped at 12.0, a resume at 12.5 earns
  // the reward, while one at 12.01 is under the 0.03 minimum and earns nothing.
  if (elapsed >= kMinRewardAbsence) isrewarded = true;
  // Reset in both cases, so a later, unrelated resume cannot earn the same reward again.
  callbackpausetime = -1;
}

void AdsManager::ShowRewardVideo() { callbackpausetime = static_cast<float>(nv::Time::realTime()); }

void AdsManager::ToastMessage(const std::string& message) {
  JavaClass toast("android.widget.Toast");
  JavaObject activity = nv::currentActivity();
  int duration = toast.getStatic("LENGTH_LONG").asInt();
  // makeText only builds the toast; it appears when show is called on the returned object.
  JavaValue made = toast.callStatic("makeText", {activity, message, duration});
  made.asObject().call("show");
}

void AdsManager::Share() {
  if (GameSwitches::On(GameSwitches::kKiosk)) return;  // nothing leaves a kiosk's game
  // The callback captures nothing and calls a static function, so it does not depend on this
  // object when the gate runs it.
  ParentalGate::Ask([] { SendShare(); });
}

void AdsManager::NativeShare() {
  // Tested ahead of the gate, so a kiosk shows no question at all.
  if (GameSwitches::On(GameSwitches::kKiosk)) return;
  ParentalGate::Ask([] { SendNativeShare(); });
}

void AdsManager::SendShare() {
  JavaClass intentClass("android.content.Intent");
  JavaValue actionSend = intentClass.getStatic("ACTION_SEND");
  JavaValue extraText = intentClass.getStatic("EXTRA_TEXT");
  JavaObject intent = JavaObject::create("android.content.Intent");
  intent.call("setAction", {actionSend});
  intent.call("setType", {"text/plain"});
  intent.call("putExtra",
              {extraText, tr("Hey.. Challenge This Game 'Roadlark'. It is quite intresting to Play!") + "\n" +
                              StoreLinks::Url(StoreLinks::Page::Roadlark)});
  nv::currentActivity().call("startActivity", {intent});
}

void AdsManager::SendNativeShare() {
  JavaClass intentClass("android.content.Intent");
  JavaObject intent = JavaObject::create("android.content.Intent");
  intent.call("setAction", {intentClass.getStatic("ACTION_SEND")});
  intent.call("setType", {"text/plain"});
  intent.call("putExtra", {intentClass.getStatic("EXTRA_SUBJECT"), tr("Beat Me!")});
  intent.call("putExtra",
              {intentClass.getStatic("EXTRA_TEXT"),
               tr("I Challenge to beat my score:") + "\n\n" + StoreLinks::Url(StoreLinks::Page::Pulpreign)});
  // Wrapping the intent in a chooser makes Android show its app picker under this title, where
  // SendShare() starts the bare intent.
  JavaValue chooser = intentClass.callStatic("createChooser", {intent, tr("Share Game Via..")});
  nv::currentActivity().call("startActivity", {chooser});
}

void AdsManager::ShowMoreGames() { StoreLinks::Open(StoreLinks::Page::Developer); }

void AdsManager::describe(nv::Inspector& out) const {
  out.field("adtimedelay", adtimedelay);
  out.field("isrewarded", isrewarded);
  out.field("isreadytoshow", isreadytoshow);
  out.field("callbackpausetime", callbackpausetime);
  out.field("rewardtype", static_cast<int>(rewardtype));
}
