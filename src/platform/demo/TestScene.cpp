/*
 * Builds a scene of small probes: taps on a collider, clicks on a button, a delayed call, pause
 * and back-key notices, rewarded videos and an endless tween. Each probe but the spinner keeps its
 * result in plain fields and reports them through describe(), so the outcome can be read without
 * looking at the picture. The builder makes the counter labels first, then the objects that write
 * to them.
 */
#include "platform/demo/TestScene.h"

#include <string>

#include "platform/ads/AdSdk.h"
#include "platform/components/Button.h"
#include "platform/components/Camera.h"
#include "platform/components/Canvas.h"
#include "platform/components/Image.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/Text.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Log.h"
#include "platform/core/Tween.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"

namespace nv {

namespace {

// Counts pointer-downs on its object's collider and shows the count on a label.
class TapCounter : public ComponentOf<TapCounter> {
 public:
  static constexpr const char* kType = "TapCounter";
  int taps = 0;
  Ref<Text> label;

  void onPointerDown() override {
    // The count does not depend on the label: when get() gives null, only the text is left as it
    // was.
    ++taps;
    if (Text* t = label.get()) t->text = "Taps: " + std::to_string(taps);
  }
  void describe(Inspector& out) const override { out.field("taps", taps); }
};

// Counts clicks of the interface button, whose handler is its OnCountClick.
class ClickCounter : public ComponentOf<ClickCounter> {
 public:
  static constexpr const char* kType = "ClickCounter";
  int clicks = 0;
  Ref<Text> label;

  void OnCountClick() {
    ++clicks;
    if (Text* t = label.get()) t->text = "Clicks: " + std::to_string(clicks);
  }
  void describe(Inspector& out) const override { out.field("clicks", clicks); }
};

// Rings once, a fixed time after the scene starts: a delayed call to watch in `dump` and `events`.
class Chime : public ComponentOf<Chime> {
 public:
  static constexpr const char* kType = "Chime";
  static constexpr float kDelay = 0.5f;
  bool rang = false;

  void describe(Inspector& out) const override { out.field("rang", rang); }

 protected:
  void start() override {
    // Until the delay has passed, `rang` reads false, which tells a call still waiting from one
    // that has run.
    invoke("Ring", kDelay, [this] { Ring(); });
  }

 private:
  void Ring() {
    rang = true;
    Log::write("test scene: chime");
  }
};

// Watches what the application hears: pause / resume notifications and the back key.
class AppState : public ComponentOf<AppState> {
 public:
  static constexpr const char* kType = "AppState";
  bool paused = false;
  int pauses = 0;
  int backs = 0;

  void onApplicationPause(bool now) override {
    paused = now;
    // Only notices of a pause count; a resume just clears `paused`. Pause, resume, pause leaves
    // `pauses` at 2.
    if (now) ++pauses;
  }
  void describe(Inspector& out) const override {
    out.field("paused", paused);
    out.field("pauses", pauses);
    out.field("backs", backs);
  }

 protected:
  void update() override {
    // Polled, unlike the pause notices, so a press is counted only in a frame where this update
    // runs.
    if (Input::backKeyDown()) ++backs;
  }
};

// Shows a rewarded video when its button is pressed and counts how the videos end.
class VideoWatcher : public ComponentOf<VideoWatcher> {
 public:
  static constexpr const char* kType = "VideoWatcher";
  // Any 8 hexadecimal characters start the stand-in network.
  static constexpr const char* kTestAppKey = "7e57c0de";
  // Counted apart from `closes`, so a video closed without a reward shows as `closes` running
  // ahead.
  int rewards = 0;
  int closes = 0;

  void OnVideoClick() {
    // With no video available the press does nothing and both counts stay as they are.
    if (AdSdk::isRewardedVideoAvailable()) AdSdk::showRewardedVideo();
  }
  void describe(Inspector& out) const override {
    out.field("rewards", rewards);
    out.field("closes", closes);
  }

 protected:
  void awake() override {
    AdSdk::init(kTestAppKey);
    AdSdk::rewardedVideoEvents().rewarded.add([this](const AdPlacement&) { ++rewards; }, this);
    AdSdk::rewardedVideoEvents().closed.add([this] { ++closes; }, this);
  }
};

// Turns its object round and round with a looping tween, so every frame has something moving.
class Spinner : public ComponentOf<Spinner> {
 public:
  static constexpr const char* kType = "Spinner";
  static constexpr float kSecondsPerTurn = 2.0f;

 protected:
  void start() override {
    tween::Axes turn;
    // rotateBy() takes full turns, not degrees, so 1 is 360 degrees. The unset x and y are left
    // alone.
    turn.z = 1.0f;
    tween::Options options;
    options.time = kSecondsPerTurn;
    // An even 180 degrees a second; the default ease would slow down towards the end of every
    // turn.
    options.ease = Ease::Linear;
    // Each run ends a whole turn on, which looks the same as its start, so the jump back cannot be
    // seen. A fraction of a turn would jerk.
    options.loop = tween::Loop::Restart;
    tween::rotateBy(gameObject(), turn, options);
  }
};

GameObject* label(const std::string& name, GameObject* parent, Vec3 at, const std::string& text,
                  Vec2 size = {900, 120}) {
  GameObject* o = GameObject::create(name, parent);
  o->setLocalPosition(at);
  o->setRectSize(size);
  o->addComponent<Text>(text, 72);
  return o;
}

}  // namespace

void buildTestScene() {
  GameObject* camera = GameObject::create("Main Camera");
  camera->setPosition({0, 0, -10});
  camera->addComponent<Camera>();

  GameObject* canvas = GameObject::create("Canvas");
  canvas->addComponent<Canvas>();
  label("Title", canvas, {0, 800, 0}, "Test");
  // The starting texts are written here because the counters write only after a first tap or
  // click; their wording should match.
  GameObject* tapsLabel = label("TapsLabel", canvas, {0, 650, 0}, "Taps: 0");
  GameObject* clicksLabel = label("ClicksLabel", canvas, {0, -550, 0}, "Clicks: 0");

  GameObject* button = GameObject::create("OnCountClick", canvas);
  button->setLocalPosition({0, -750, 0});
  button->setRectSize({500, 160});
  button->addComponent<Image>("button_green");
  auto* clicks = button->addComponent<ClickCounter>();
  clicks->label = clicksLabel->getComponent<Text>();
  // The handler holds a plain pointer to the counter, which sits on the same object as the button.
  button->addComponent<Button>()->setHandler("OnCountClick", [clicks] { clicks->OnCountClick(); });
  label("Caption", button, {0, 0, 0}, "Count", {500, 120});

  GameObject* video = GameObject::create("OnVideoClick", canvas);
  video->setLocalPosition({300, -300, 0});
  video->setRectSize({300, 160});
  video->addComponent<Image>("button_orange");
  auto* watcher = video->addComponent<VideoWatcher>();
  video->addComponent<Button>()->setHandler("OnVideoClick", [watcher] { watcher->OnVideoClick(); });
  label("Caption", video, {0, 0, 0}, "Video", {300, 120});

  GameObject* hidden = GameObject::create("Hidden", canvas);
  hidden->addComponent<Text>("hidden", 48);
  // Nothing in this scene switches it on again, so it stays an example of an inactive object.
  hidden->setActive(false);

  GameObject* box = GameObject::create("Box");
  box->setPosition({2, 3, 0});
  box->addComponent<SpriteRenderer>("box", Vec2{2, 2});
  // As wide and high as the sprite, so taps count where the box is seen. TapCounter must be on
  // this same object to get them.
  box->addComponent<BoxCollider>()->size = {2, 2, 1};
  box->addComponent<TapCounter>()->label = tapsLabel->getComponent<Text>();

  GameObject* spinner = GameObject::create("Spinner");
  spinner->setPosition({-2, -2, 0});
  spinner->addComponent<SpriteRenderer>("star_solid", Vec2{1.5f, 1.5f})->color = Color::rgb(0xffc83d);
  spinner->addComponent<Spinner>();

  // These two draw nothing; their state shows only through describe() and, for the chime, a log
  // line.
  GameObject::create("Chime")->addComponent<Chime>();
  GameObject::create("AppState")->addComponent<AppState>();
}

}  // namespace nv
