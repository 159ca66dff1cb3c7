#pragma once
#include <string>

#include "platform/core/Routine.h"
#include "platform/math/Math.h"

namespace nv {
class AudioSource;
class Component;
class GameObject;
class Image;
class Inspector;
}  // namespace nv

// What differs between the timed games that share the star bar: where their progress and stored
// star count come from, and the names their controllers give the count of stars gained and the
// lit-star sprite.
struct StarRules {
  const char* gainedField;
  const char* litSpriteField;
  float (*progress)();
  int (*storedStars)();
  void (*storeStars)(int);

  static const StarRules FeedTheFood;
  static const StarRules FoodPacker;
};

// The star bar and the flying star of a timed game. The game controller holds one, configured by
// its scene, and keeps its own count of stars gained (process-wide in one game, per round in the
// other); that count is handed in by reference and must outlive the controller's routines.
//
// The bar's parent holds the five star slots as children 1 to 5; child 0 is left to the scene.
class StarProgress {
 public:
  static constexpr int kStars = 5;
  // Fill of the bar at each star; the slots sit on the bar at these levels.
  static constexpr float starprogressvalue[kStars] = {0.15f, 0.30f, 0.45f, 0.68f, 1.0f};

  // Flight timings, in seconds after the gain.
  static constexpr float kGrowSeconds = 1.0f;
  static constexpr float kTravelSeconds = 1.2f;
  static constexpr float kShrinkSeconds = 1.5f;
  static constexpr float kSpinSeconds = 2.0f;
  static constexpr float kFlightScale = 2.0f;

  explicit StarProgress(const StarRules& rules) : rules_(&rules) {}

  nv::Image* starprogressbar = nullptr;
  std::string litsprite;  // shown under the game's own field name (rules.litSpriteField)
  nv::GameObject* starinitpos = nullptr;
  nv::GameObject* animstar = nullptr;
  nv::AudioSource* source2 = nullptr;
  std::string starcoll;
  nv::Vec3 controlpoint{};

  const StarRules& rules() const { return *rules_; }

  // One correct action has been counted (or the scene starts): gains at most one star, lights
  // the slots, sets the bar. `owner` runs the flight. A game holding five stars gains no more and
  // shows a full bar; a count outside 0..5 is taken back into it.
  void UpdateStarProgress(nv::Component& owner, int& gained);
  // The flying star's resting place and the middle point of its curve: where it stands now.
  void TakeControlPoint();
  // The flight's steps; started by UpdateStarProgress at a gain.
  nv::Routine AnimateStarGain(nv::Component& owner, const int& gained);
  // Puts the flying star at t (0..1) of its way from the start point to slot `gained`.
  void FollowCurve(float t, int gained);

  void describe(nv::Inspector& out, int gained) const;

 private:
  const StarRules* rules_;

  nv::GameObject* slot(int index) const;
};
