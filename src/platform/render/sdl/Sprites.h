#pragma once
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;

namespace nv::sdl {

// The sprite catalogue. Every picture has a plain lower-case name; spriteNames() lists them all.
//
// Emoji (from the colour emoji font, cropped to their content and centred in a square; draw
// them untinted):
//   foods      apple green_apple banana grapes watermelon strawberry cherries pear orange lemon
//              peach pineapple mango kiwi coconut avocado blueberries melon carrot corn broccoli
//              tomato potato eggplant cucumber pepper onion cheese bread croissant pancakes egg
//              milk juice cookie cake birthday_cake cupcake pie donut candy lollipop chocolate
//              icecream shaved_ice honey popcorn pretzel pizza burger fries hotdog sandwich taco
//   animals    bear cat dog rabbit monkey panda frog pig lion chick koala tiger fox mouse cow
//              unicorn hamster
//   faces      smile laugh yum sad star-eyes heart_eyes wow wink sleepy thinking cool
//   stars      star glowstar sparkles
//   hands      point_up point_down point_left point_right thumbs_up clap wave
//   marks      tick cross question exclamation
//   buttons    home sound_on sound_off music play pause replay video coin clock hourglass gift
//              share trophy medal heart lock unlock bell gamepad
//   fun        balloon party rainbow sun package basket
//
// Shapes (painted in code, see Pictures.h; white ones are meant to be tinted with the colour). The
// engine's generic pieces:
//   rounded          white rounded square, sliced (corners kept when stretched)
//   panel            white card with a soft rim and shadow, sliced
//   button_<c>       raised rounded button, sliced; <c> one of green orange blue pink purple red yellow
//   round_<c>        raised round button, same colours
//   circle ring dot  white disc, white ring, soft white particle dot
//   star_solid       white five-point star (tint it); star_gold lit star; star_slot empty star
//   bar_frame        progress bar track, sliced; bar_fill its green fill, sliced, drawn in the same
//                    rectangle as the frame (it keeps the frame's rim free)
//   shadow arrow     soft shadow, white arrow up
//   bg_sky bg_sunny bg_mint bg_lilac   portrait backgrounds
// Each game adds its own pictures from its folder (src/games/<game>/, src/content/ for the shared
// ones), where their names are listed.
// Any other name draws a magenta checker with a question mark and is logged once.
struct SpriteArt {
  int border[4] = {0, 0, 0, 0};  // left, top, right, bottom kept unscaled when sliced
  bool sliced() const { return border[0] || border[1] || border[2] || border[3]; }
  int width() const;
  int height() const;

  // Level 0 is the full picture, each next one half as large (down to one under 16 px); a level
  // is made the first time it is asked for, so a picture never drawn smaller makes none.
  int levelCount() const { return count_; }
  SDL_Surface* level(int index) const;  // null past the last, or when it cannot be made
  // Takes `full` (ARGB8888) as level 0 and forgets the others; null leaves the art empty.
  void setFull(SDL_Surface* full);

  SpriteArt() = default;
  SpriteArt(const SpriteArt&) = delete;
  SpriteArt& operator=(const SpriteArt&) = delete;
  ~SpriteArt();

 private:
  mutable std::vector<SDL_Surface*> levels_;  // null until made
  int count_ = 0;
};

// The art for `name`, made on first use and kept; an unknown name gives the placeholder.
const SpriteArt& spriteArt(const std::string& name);
// The same, held: it lives while held, even once the catalogue has let it go.
std::shared_ptr<const SpriteArt> sharedSpriteArt(const std::string& name);
// Lets go of every art no one holds through sharedSpriteArt(): a scene left behind. The next use
// makes it again (read back from the kept pictures when they have it). A reference spriteArt()
// gave for such an art is no longer valid then.
void forgetUnheldSpriteArt();
const SpriteArt& placeholderArt();

// Emoji code point of a name, or 0 for shapes and unknown names.
unsigned emojiCodePoint(const std::string& name);

}  // namespace nv::sdl
