#pragma once
#include <functional>
#include <string>

#include "platform/components/Text.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Math.h"

namespace nv {
class GameObject;
class Image;
class Button;
class AudioSource;
class ParticleEmitter;
class SpriteRenderer;
}  // namespace nv
class StarProgress;

// Small helpers the scene builders share: interface objects in canvas pixels (origin at the
// canvas centre, y up; the canvas is designed at 1080×1920 and grows taller on taller screens).
namespace kit {

// Buttons are never smaller than this, so a small finger hits them.
constexpr float kMinButton = 120;

// The game's palette: titles in orange, body text in deep blue.
constexpr nv::Color kTitle = nv::Color::rgb(0xff7a1a);
constexpr nv::Color kInk = nv::Color::rgb(0x2b3a67);

// A camera at z −10 showing the default world height, with a background colour.
nv::GameObject* camera(nv::Color background);
// The interface root of a scene.
nv::GameObject* canvas(const std::string& name = "Canvas", int sortOrder = 0);

// Objects placed on the canvas this close to its top or bottom edge (of the 1920-high design)
// keep to that edge of a taller screen; the rest keep to the centre.
constexpr float kEdgeBand = 700;
nv::Anchor edgeAnchor(nv::GameObject* parent, nv::Vec2 pos);

// An object at `pos` under `parent`, anchored by edgeAnchor (set another with setAnchor).
nv::GameObject* node(nv::GameObject* parent, const std::string& name, nv::Vec2 pos,
                     nv::Vec2 size = {100, 100});
nv::Image* image(nv::GameObject* parent, const std::string& name, const std::string& sprite, nv::Vec2 pos,
                 nv::Vec2 size, nv::Color color = nv::Color::white());
nv::Text* text(nv::GameObject* parent, const std::string& name, const std::string& content, nv::Vec2 pos,
               nv::Vec2 size, float fontSize, nv::Color color, bool bold = true,
               nv::TextAlign align = nv::TextAlign::Center);
// A button named after its handler, drawn with `sprite` (e.g. "button_green", "round_blue"). It
// clicks audibly before it calls the handler, unless `clicks` is false (a handler that sounds its
// own click, as the menu's do).
nv::Button* button(nv::GameObject* parent, const std::string& handler, std::function<void()> onClick,
                   const std::string& sprite, nv::Vec2 pos, nv::Vec2 size, bool clicks = true);
// The button click, played on the object `kClickSource`, which survives scene loads.
constexpr const char* kClick = "click";
constexpr const char* kClickSource = "buttonclick";
void playClick();
// An emoji or shape on top of a button or panel, not catching the pointer.
nv::Image* icon(nv::GameObject* parent, const std::string& name, const std::string& sprite, nv::Vec2 pos,
                nv::Vec2 size);
// A picture in the world: an object at `pos` under `parent` (null: a root) drawing `sprite`.
nv::SpriteRenderer* worldPicture(nv::GameObject* parent, const std::string& name, const std::string& sprite,
                                 nv::Vec3 pos, nv::Vec2 size, int sortingOrder);
// The world's backdrop, as tall as the view and drawn before everything else (order −10).
nv::SpriteRenderer* worldBackground(const std::string& sprite, nv::GameObject* parent = nullptr,
                                    const std::string& name = "background", float z = 5);
// A full-canvas picture or dim layer behind everything else of `parent`.
nv::Image* backdrop(nv::GameObject* parent, const std::string& name, const std::string& sprite,
                    nv::Color color, bool blocksPointer);
// An audio source on its own object; with `playAtStart` it starts when the scene starts.
nv::AudioSource* sound(nv::GameObject* parent, const std::string& name, const std::string& clip,
                       bool loop = false, bool playAtStart = false, float volume = 1);

// An object "prompt" that says `line` (a game's prompt clip, or one of shell/VoiceLines.h) when the
// scene starts.
nv::AudioSource* prompt(nv::GameObject* parent, const std::string& line);

// A game's sounds, under `parent` (null: roots): its music on source1 (looped, under the voice),
// its effects on source2 and, where the game has one, source3; then the prompt that says `line`.
constexpr float kMusicVolume = 0.6f;
template <class Game>
void gameSounds(Game* game, nv::GameObject* parent, const std::string& line) {
  game->source1 = sound(parent, "source1", "", true, false, kMusicVolume);
  game->source2 = sound(parent, "source2", "");
  if constexpr (requires(Game & g) { g.source3; }) game->source3 = sound(parent, "source3", "");
  prompt(parent, line);
}

// A game's burst of stars, each its own cheerful colour, set off at a good moment. Sizes and
// speeds not given are the emitter's own; the stars fall more gently than its default.
struct BurstLook {
  float minSize = 0.25f, maxSize = 0.5f;
  float minSpeed = 2, maxSpeed = 5;
  float gravity = 6;
  float spreadDegrees = 360;
};
nv::ParticleEmitter* burst(nv::GameObject* holder, const BurstLook& look = {});

// A timed game's number on the bar at the top: a white rounded badge `width` wide with `picture`
// at its left and the text `name` (its field's name) showing `shown` until the game fills it in.
nv::Text* hudBadge(nv::GameObject* canvas, const std::string& name, const std::string& picture, nv::Vec2 pos,
                   float width, const std::string& shown);

// A timed game's star bar across the top of `canvas`, its five slots, and the gold star that flies
// from `flightStart` to the slot it lights (resting hidden at `starPos`), all handed to `stars`.
void starBar(nv::GameObject* canvas, StarProgress& stars, nv::Vec2 flightStart, nv::Vec2 starPos);

// The names a scene builder spells on nearly every line; a scene's file takes them all with
// `using namespace kit::scene;`.
namespace scene {
using kit::kInk;
using kit::kTitle;
using nv::Color;
using nv::GameObject;
using nv::Vec2;
using nv::Vec3;
}  // namespace scene

}  // namespace kit

// Starts the audio source on its object once the scene starts (music).
class PlayOnStart : public nv::ComponentOf<PlayOnStart> {
 public:
  static constexpr const char* kType = "PlayOnStart";

 protected:
  void start() override;
};
