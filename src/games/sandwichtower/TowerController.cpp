/*
 * Runs a round of the tower: spawns sliding pieces on a timer, pays for landings, lifts the camera
 * and shows the result. Pieces call back in when they are dropped, land or fall, and set the
 * static failed flag that moves update() from playing to ending. Landed pieces wait in tower_, in
 * landing order, behind two indices that only move forward: those before held_ have been passed
 * for holding still, those before merged_ for joining the base, and merged_ never passes held_.
 */
#include "games/sandwichtower/TowerController.h"

#include <climits>
#include <cmath>

#include "games/sandwichtower/SandwitchProp.h"
#include "platform/audio/Audio.h"
#include "platform/components/Camera.h"
#include "platform/components/Canvas.h"
#include "platform/components/ParticleEmitter.h"
#include "platform/components/SpriteBatch.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/Text.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Screen.h"
#include "platform/core/TestReset.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/math/Format.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/RigidBody2D.h"
#include "progress/Controller.h"
#include "shell/ParentSettings.h"
#include "shell/RoundEnd.h"

bool TowerController::failed = false;
nv::Ref<TowerController> TowerController::instance;
// The id of the piece whose tap counts; a piece raises it a short while after its drop.
int TowerController::controlpizzaid = 0;

// Statics outlive a scene, so a test would otherwise start with the last one's state.
const nv::TestReset resetTowerController([] {
  TowerController::instance = nullptr;
  TowerController::failed = false;
  TowerController::controlpizzaid = 0;
});

// The gaps 4, 7, 10 and 15, and all from 20 up, keep the previous speed: piece 4 still slides at
// 0.05 and piece 10 at 0.09. Ids start at 0, so the first step up comes with the sixth piece.
float TowerController::SpeedFor(int n, float previous) {
  if (n <= 3) return 0.05f;
  if (n >= 5 && n <= 6) return 0.07f;
  if (n >= 8 && n <= 9) return 0.09f;
  if (n >= 11 && n <= 14) return 0.1f;
  if (n >= 16 && n <= 19) return 0.12f;
  return previous;
}

// Round start ----------------------------------------------------------------------------------

void TowerController::start() {
  instance = this;
  gentle_ = ParentSettings::GentlePlay();
  tutorial_ = Controller::G3HighScore() <= kTutorialUpTo;
  if (tutorial_ && helpref) {
    // The hint is a copy, so the inactive template is left as built.
    nv::GameObject* help = nv::GameObject::instantiate(helpref, helpref->parent());
    help->setName(helpref->name());
    help->setActive(true);
  }
  GetSandwitch();
  gaincoins = 0;
  controlpizzaid = 0;
  camreset = 0;
  if (cam) caminitpos = cam->gameObject()->position();
  failed = false;
  updatedisplaycoins();
  playMusic(playbg);
}

void TowerController::GetSandwitch() {
  speed = SpeedFor(id, speed);
  if (!sandwitchref) return;
  nv::GameObject* piece = nv::GameObject::instantiate(sandwitchref);
  // Kinematic, so gravity leaves the piece alone while it slides; the tap makes it dynamic.
  if (auto* body = piece->getComponent<nv::RigidBody2D>())
    body->setBodyType(nv::RigidBody2D::BodyType::Kinematic);
  piece->setName("Sandwitch");
  int r = nv::Random::range(-1, 1);
  // A draw of 0 counts as 1, so side is never 0 and the piece always has a way to go.
  float side = r == 0 ? 1.0f : static_cast<float>(r);
  nv::Vec3 anchor = content ? content->position() : nv::Vec3{};
  piece->setPosition(anchor + nv::Vec3{kSpawnSide * side, 0, 0});
  auto* prop = piece->addComponent<SandwitchProp>();
  prop->id = id;
  prop->startmove = true;
  // Towards the other side: a piece spawned on the right (side 1) at speed 0.05 moves by -0.05 a
  // frame.
  prop->speed = -side * speed;
  piece->setActive(true);  // the template is inactive; the piece joins the world kinematic
  // Raised after use, so id is also the number of pieces made so far.
  id += 1;
}

// Every frame ----------------------------------------------------------------------------------

void TowerController::update() {
  // A negative endsin_ means no countdown is running.
  if (!failed && endsin_ >= 0) {
    endsin_ -= nv::Time::deltaTime();
    if (endsin_ < 0) failed = finished_ = true;  // the usual end, without the miss
  }
  if (!failed) {
    // Holding goes first, because merging takes only pieces already passed by held_.
    holdTheBase();
    mergeBelowTheScreen();
    gentimer += nv::Time::deltaTime();
    // While pieces turn back instead of failing the round, id - drops_ is the number made but not
    // yet dropped, and it is capped. The timer keeps running while a spawn is blocked, so the next
    // piece comes on the first frame that allows it.
    if (gentimer >= gendelay && endsin_ < 0 && (!TurnsBack() || id - drops_ < kMostSliding)) {
      GetSandwitch();
      gentimer = 0;
    }
    return;
  }
  // Once per round end: the camera sinks back to its starting height, and the miss sounds unless
  // the countdown ended the round.
  if (!camreset) {
    camreset = 1;
    if (cam)
      nv::tween::moveTo(cam->gameObject(), nv::tween::Axes{.y = caminitpos.y},
                        {.time = kSinkSeconds, .ease = nv::Ease::OutQuad});
    if (source2 && !misseff.empty() && !finished_) source2->playOneShot(misseff);
  }
  delaytime += nv::Time::deltaTime();
  // The active check keeps the panel from being opened, and the coins from being paid, a second
  // time.
  if (delaytime >= kResultDelay && complete && !complete->activeInHierarchy()) {
    ShowComplete();
    delaytime = 0;
  }
}

// Landings -------------------------------------------------------------------------------------

void TowerController::Landed(nv::GameObject* piece) { tower_.push_back(piece); }

void TowerController::Dropped() {
  ++drops_;
  // Tested with ==, so a later drop can't start the countdown again.
  if (gentle_ && drops_ == kGentleDrops) endsin_ = kGentleEndDelay;
}

// A fallen piece shrinks away and is then switched off, not destroyed.
void TowerController::Fell(nv::GameObject* piece) {
  nv::tween::scaleTo(
      piece, nv::Vec3{0, 0, 0},
      {.time = kFallenShrinkSeconds,
       .ease = nv::Ease::InBack,
       .onComplete = nv::tween::onComplete(this, "Fell", [piece] { piece->setActive(false); })});
}

void TowerController::holdTheBase() {
  // The newest kSwayingPieces stay free to sway. Written as a sum because size() is unsigned and a
  // subtraction would wrap while the tower is short.
  while (held_ + kSwayingPieces < tower_.size()) {
    nv::GameObject* piece = tower_[held_].get();
    auto* body = piece ? piece->getComponent<nv::RigidBody2D>() : nullptr;
    if (body && body->bodyType() == nv::RigidBody2D::BodyType::Dynamic) {
      nv::Vec2 v = body->velocity();
      // Compares squares, which spares a root. Returning here also holds back every piece above,
      // so the tower stiffens from the bottom up.
      if (v.x * v.x + v.y * v.y > kStillSpeed * kStillSpeed) return;  // still settling: later
      body->setBodyType(nv::RigidBody2D::BodyType::Static);
    }
    ++held_;
  }
}

void TowerController::mergeBelowTheScreen() {
  if (!towerBase || !cam || merged_ >= held_) return;
  // The world height kScreensBelow screens under the screen's lower edge (the viewport's y follows
  // the world's in a straight line).
  nv::Vec3 at = cam->gameObject()->position();
  float here = cam->worldToViewport(at).y;
  float perUnit = cam->worldToViewport(at + nv::Vec3{0, 1, 0}).y - here;
  // Also stops on NaN, before the division below.
  if (!(perUnit > 0)) return;
  // With a view 19.6 units high, here is 0.5 and perUnit 1/19.6; one screen below would put the
  // limit 1.5 * 19.6 = 29.4 units under the camera.
  float limit = at.y + (-kScreensBelow - here) / perUnit;
  while (merged_ < held_) {
    nv::GameObject* piece = tower_[merged_].get();
    auto* sprite = piece ? piece->getComponent<nv::SpriteRenderer>() : nullptr;
    if (sprite) {
      nv::Vec3 scale = piece->lossyScale();
      // Half the diagonal covers the piece at any tilt: 2.6 by 0.62 at scale 1 gives about 1.34.
      float reach = std::hypot(sprite->size.x * scale.x, sprite->size.y * scale.y) / 2;
      if (piece->position().y + reach >= limit) return;  // not yet, nor the pieces above it
      joinTheBase(*piece, *sprite);
    }
    // Moves on even if the piece was gone or couldn't join, so it isn't tried again.
    ++merged_;
  }
}

void TowerController::joinTheBase(nv::GameObject& piece, const nv::SpriteRenderer& sprite) {
  auto* box = piece.getComponent<nv::BoxCollider2D>();
  auto* body = piece.getComponent<nv::RigidBody2D>();
  auto* prop = piece.getComponent<SandwitchProp>();
  auto* pictures = towerBase->getComponent<nv::SpriteBatch>();
  // All parts are checked before anything is added, so a piece joins with both picture and box or
  // not at all.
  auto* boxes = towerBase->getComponent<nv::BoxSetCollider2D>();
  // Only a piece held still joins; one that scored while it slid past stays a piece of its own.
  if (!box || !body || !prop || !pictures || !boxes || body->bodyType() != nv::RigidBody2D::BodyType::Static)
    return;
  pictures->add(sprite, prop->id);
  nv::Vec3 scale = piece.lossyScale();
  // Centre, size and tilt are taken in world terms, as the box must stay put without its piece.
  nv::Vec3 centre = piece.transformPoint({box->offset.x, box->offset.y, 0});
  boxes->friction = box->friction;
  boxes->bounciness = box->bounciness;
  boxes->add({.center = {centre.x, centre.y},
              .size = {box->size.x * std::fabs(scale.x), box->size.y * std::fabs(scale.y)},
              .degrees = piece.rotation().z});
  // Last use of the piece: sprite, box and prop belong to it.
  nv::GameObject::destroy(&piece);
  if (!towerBase->activeSelf()) towerBase->setActive(true);
}

void TowerController::MoveUp() {
  if (failed || !cam) return;
  nv::GameObject* camera = cam->gameObject();
  float y = camera->position().y;
  // Climbs from where the camera is now, so a landing during a climb aims from that partial
  // height.
  nv::tween::moveTo(camera, nv::tween::Axes{.y = y + kClimb},
                    {.time = kClimbSeconds, .ease = nv::Ease::InOutSine});
  if (content) {
    nv::Vec3 local = content->localPosition();
    // The spawn anchor jumps at once, measured from the height before this climb.
    content->setLocalPosition({local.x, y + kSpawnAboveCamera, local.z});
  }
}

void TowerController::updatedisplaycoins() {
  if (coinstxt) coinstxt->text = nv::formatInt(gaincoins);
}

void TowerController::AnimateScoreDisplay(nv::Vec3 pos) {
  if (displayfx) {
    nv::GameObject* popup = displayfx->gameObject();
    popup->setActive(true);
    // The viewport spans the canvas, so it maps onto canvas pixels, not window pixels.
    nv::Camera* main = nv::Camera::main();
    nv::Vec3 v = main ? main->worldToViewport(pos) : nv::Vec3{0.5f, 0.5f, 0};
    // The viewport's middle is 0.5 and the canvas's is 0: on a canvas 1080 wide, v.x = 0.75 gives
    // x = 270.
    popup->setPosition({(v.x - 0.5f) * nv::Canvas::kWidth, (v.y - 0.5f) * nv::Screen::canvasHeight(), 0});
  }
  // Saturated sums stop at the type's limit instead of wrapping round.
  gaincoins = nv::addSaturated(gaincoins, kCoinsPerLanding);
  score = nv::addSaturated(score, kPointsPerLanding);
  if (displayfx) {
    displayfx->text = "+10";
    displayfx->color.a = 1;
  }
  updatedisplaycoins();
  if (displayfx)
    nv::tween::value(displayfx->gameObject(), 1, 0,
                     {.time = kPopupSeconds,
                      .onUpdate = nv::tween::onUpdate(this, "FadeOut", [this](float v) { FadeOut(v); })});
  if (source2) source2->playOneShot(dropeff);
}

void TowerController::FadeOut(float v) {
  if (!displayfx) return;
  displayfx->color.a = v;
  nv::GameObject* popup = displayfx->gameObject();
  // The rise is per tween update, not per second, so its height depends on how many updates the
  // fade gets.
  popup->setPosition(popup->position() + nv::Vec3{0, kPopupRise, 0});
}

// Result ---------------------------------------------------------------------------------------

void TowerController::ShowComplete() {
  if (source1) source1->stop();
  if (complete) complete->setActive(true);
  delaytime = RoundEnd::popIn(complete, {.time = kPopInSeconds, .stagger = kPopInStagger});
  // Saved before the best is read back below, so a new record shows at once.
  if (score > Controller::G3HighScore()) Controller::G3HighScore(score);
  if (scoretxt) scoretxt->text = nv::formatInt(score);
  if (highscoretxt) highscoretxt->text = nv::formatInt(Controller::G3HighScore());
  // This round's coins, not the saved total they are added to next.
  if (allcoinstxt) allcoinstxt->text = nv::formatInt(gaincoins);
  Controller::Coins(nv::addSaturated(Controller::Coins(), gaincoins));
  adAfter(kAdDelay);
}

// The base's round-end handlers under the names this game's panel buttons carry.
void TowerController::PlayAgainCLick() { OnPlayAgainClick(); }
void TowerController::MiniGamesCLick() { OnMiniGamesClick(); }

// The statics failed and controlpizzaid are listed with the instance's own fields.
void TowerController::describe(nv::Inspector& out) const {
  out.field("coinstxt", coinstxt);
  out.field("displayfx", displayfx);
  out.field("complete", complete);
  out.field("scoretxt", scoretxt);
  out.field("highscoretxt", highscoretxt);
  out.field("allcoinstxt", allcoinstxt);
  out.field("colleffect", colleffect);
  out.field("sandwitchref", sandwitchref);
  out.field("content", content);
  out.field("helpref", helpref);
  out.field("failed", failed);
  out.field("gentimer", gentimer);
  out.field("gendelay", gendelay);
  out.field("controlpizzaid", controlpizzaid);
  out.field("id", id);
  out.field("gaincoins", gaincoins);
  out.field("score", score);
  out.field("delaytime", delaytime);
  out.field("cam", cam);
  out.field("caminitpos", std::vector<float>{caminitpos.x, caminitpos.y, caminitpos.z});
  out.field("camreset", static_cast<int>(camreset));
  out.field("source1", source1);
  out.field("source2", source2);
  out.field("playbg", playbg);
  out.field("dropeff", dropeff);
  out.field("speed", speed);
  out.field("misseff", misseff);
}
