#include "platform/render/sdl/Sprites.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <memory>

#include "platform/core/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/sdl/Fonts.h"
#include "platform/render/sdl/Shapes.h"

namespace nv::sdl {

namespace {

using namespace shape;

// Emoji --------------------------------------------------------------------

struct EmojiName {
  const char* name;
  unsigned codePoint;
};

// Single code points only: the text engine has no shaping, so sequences would fall apart.
const EmojiName kEmoji[] = {
    // foods
    {"apple", 0x1F34E}, {"green_apple", 0x1F34F}, {"banana", 0x1F34C}, {"grapes", 0x1F347},
    {"watermelon", 0x1F349}, {"strawberry", 0x1F353}, {"cherries", 0x1F352}, {"pear", 0x1F350},
    {"orange", 0x1F34A}, {"lemon", 0x1F34B}, {"peach", 0x1F351}, {"pineapple", 0x1F34D},
    {"mango", 0x1F96D}, {"kiwi", 0x1F95D}, {"coconut", 0x1F965}, {"avocado", 0x1F951},
    {"blueberries", 0x1FAD0}, {"melon", 0x1F348}, {"carrot", 0x1F955}, {"corn", 0x1F33D},
    {"broccoli", 0x1F966}, {"tomato", 0x1F345}, {"potato", 0x1F954}, {"eggplant", 0x1F346},
    {"cucumber", 0x1F952}, {"pepper", 0x1FAD1}, {"onion", 0x1F9C5}, {"cheese", 0x1F9C0},
    {"bread", 0x1F35E}, {"croissant", 0x1F950}, {"pancakes", 0x1F95E}, {"egg", 0x1F95A},
    {"milk", 0x1F95B}, {"juice", 0x1F9C3}, {"cookie", 0x1F36A}, {"cake", 0x1F370},
    {"birthday_cake", 0x1F382}, {"cupcake", 0x1F9C1}, {"pie", 0x1F967}, {"donut", 0x1F369},
    {"candy", 0x1F36C}, {"lollipop", 0x1F36D}, {"chocolate", 0x1F36B}, {"icecream", 0x1F366},
    {"shaved_ice", 0x1F367}, {"honey", 0x1F36F}, {"popcorn", 0x1F37F}, {"pretzel", 0x1F968},
    {"pizza", 0x1F355}, {"burger", 0x1F354}, {"fries", 0x1F35F}, {"hotdog", 0x1F32D},
    {"sandwich", 0x1F96A}, {"taco", 0x1F32E},
    // animals
    {"bear", 0x1F43B}, {"cat", 0x1F431}, {"dog", 0x1F436}, {"rabbit", 0x1F430}, {"monkey", 0x1F435},
    {"panda", 0x1F43C}, {"frog", 0x1F438}, {"pig", 0x1F437}, {"lion", 0x1F981}, {"chick", 0x1F425},
    {"koala", 0x1F428}, {"tiger", 0x1F42F}, {"fox", 0x1F98A}, {"mouse", 0x1F42D}, {"cow", 0x1F42E},
    {"unicorn", 0x1F984}, {"hamster", 0x1F439},
    // faces
    {"smile", 0x1F60A}, {"laugh", 0x1F604}, {"yum", 0x1F60B}, {"sad", 0x1F622}, {"star-eyes", 0x1F929},
    {"heart_eyes", 0x1F60D}, {"wow", 0x1F62E}, {"wink", 0x1F609}, {"sleepy", 0x1F634},
    {"thinking", 0x1F914}, {"cool", 0x1F60E},
    // stars
    {"star", 0x2B50}, {"glowstar", 0x1F31F}, {"sparkles", 0x2728},
    // hands
    {"point_up", 0x1F446}, {"point_down", 0x1F447}, {"point_left", 0x1F448}, {"point_right", 0x1F449},
    {"thumbs_up", 0x1F44D}, {"clap", 0x1F44F}, {"wave", 0x1F44B},
    // marks
    {"tick", 0x2705}, {"cross", 0x274C}, {"question", 0x2753}, {"exclamation", 0x2757},
    // buttons
    {"home", 0x1F3E0}, {"sound_on", 0x1F50A}, {"sound_off", 0x1F507}, {"music", 0x1F3B5},
    {"play", 0x25B6}, {"pause", 0x23F8}, {"replay", 0x1F501}, {"video", 0x1F3AC}, {"coin", 0x1FA99},
    {"clock", 0x23F0}, {"hourglass", 0x23F3}, {"gift", 0x1F381}, {"share", 0x1F4E4},
    {"trophy", 0x1F3C6}, {"medal", 0x1F3C5}, {"heart", 0x2764}, {"lock", 0x1F512},
    {"unlock", 0x1F513}, {"bell", 0x1F514}, {"gamepad", 0x1F3AE},
    // fun
    {"balloon", 0x1F388}, {"party", 0x1F389}, {"rainbow", 0x1F308}, {"sun", 0x1F31E},
    {"package", 0x1F4E6}, {"basket", 0x1F9FA},
};

// Colours -------------------------------------------------------------------

Color hex(int rgb, float a = 1) { return Color::rgb(rgb, a); }
Color shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
Color lighten(Color c, float t) { return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a}; }
const Color kWhite = Color::white();

struct NamedColor {
  const char* name;
  int rgb;
};
const NamedColor kButtonColors[] = {{"green", 0x4cc85a}, {"orange", 0xff9a2e}, {"blue", 0x3d9cf0},
                                    {"pink", 0xff6fae},  {"purple", 0xa66cf0}, {"red", 0xf0544f},
                                    {"yellow", 0xffcc2e}};

// Painters -------------------------------------------------------------------

ShapeCanvas paintRounded() {
  ShapeCanvas c(128, 128);
  c.fill(roundedRect(0, 0, 128, 128, 40), kWhite);
  return c;
}

ShapeCanvas paintPanel() {
  ShapeCanvas c(192, 192);
  c.fillSoft(roundedRect(8, 12, 176, 176, 44), hex(0x2a1f4a, 0.22f), 10);
  auto body = roundedRect(6, 4, 180, 180, 46);
  c.fill(body, kWhite);
  c.fill(outline(body, 6), hex(0xdfe6f2));
  return c;
}

ShapeCanvas paintButton(Color base) {
  ShapeCanvas c(192, 112);
  c.fill(roundedRect(0, 10, 192, 102, 40), shade(base, 0.72f));
  auto body = roundedRect(0, 0, 192, 100, 40);
  c.fill(body, lighten(base, 0.22f), base, 0, 100);
  c.fill(roundedRect(16, 8, 160, 38, 19), kWhite.withAlpha(0.3f));
  c.fill(outline(body, 3), shade(base, 0.85f).withAlpha(0.6f));
  return c;
}

ShapeCanvas paintRoundButton(Color base) {
  ShapeCanvas c(160, 160);
  c.fill(circle(80, 86, 74), shade(base, 0.72f));
  auto body = circle(80, 76, 74);
  c.fill(body, lighten(base, 0.22f), base, 2, 150);
  c.fill(ellipse(80, 40, 46, 24), kWhite.withAlpha(0.3f));
  c.fill(outline(body, 3), shade(base, 0.85f).withAlpha(0.6f));
  return c;
}

ShapeCanvas paintCircle() {
  ShapeCanvas c(128, 128);
  c.fill(circle(64, 64, 63), kWhite);
  return c;
}

ShapeCanvas paintRing() {
  ShapeCanvas c(128, 128);
  c.fill(outline(circle(64, 64, 63), 14), kWhite);
  return c;
}

ShapeCanvas paintDot() {
  ShapeCanvas c(64, 64);
  c.fillSoft(circle(32, 32, 18), kWhite, 20);
  c.fill(circle(32, 32, 12), kWhite);
  return c;
}

Distance starShape(float size) {
  float cx = size / 2, cy = size * 0.53f;
  return grow(star(cx, cy, size * 0.46f, size * 0.2f), size * 0.03f);
}

ShapeCanvas paintSolidStar() {
  ShapeCanvas c(128, 128);
  c.fill(starShape(128), kWhite);
  return c;
}

ShapeCanvas paintGoldStar() {
  ShapeCanvas c(128, 128);
  auto s = starShape(128);
  c.fill(s, hex(0xffe766), hex(0xffa800), 10, 120);
  c.fill(outline(s, 6), hex(0xe07b00));
  c.fill(ellipse(50, 50, 14, 9), kWhite.withAlpha(0.55f));
  return c;
}

ShapeCanvas paintSlotStar() {
  ShapeCanvas c(128, 128);
  auto s = starShape(128);
  c.fill(s, hex(0xe4e0ee));
  c.fill(outline(s, 6), hex(0xb3abc8));
  return c;
}

ShapeCanvas paintBarFrame() {
  ShapeCanvas c(256, 64);
  c.fill(roundedRect(0, 0, 256, 64, 32), hex(0x5b3f8c));
  c.fill(roundedRect(7, 7, 242, 50, 25), hex(0xf4effa));
  c.fill(intersect(roundedRect(7, 7, 242, 50, 25), roundedRect(-20, -40, 296, 58, 30)), hex(0x000000, 0.08f));
  return c;
}

ShapeCanvas paintBarFill() {
  ShapeCanvas c(256, 64);
  c.fill(roundedRect(9, 9, 238, 46, 23), hex(0xa6ec5c), hex(0x38b54a), 9, 55);
  c.fill(roundedRect(20, 14, 216, 12, 6), kWhite.withAlpha(0.4f));
  return c;
}

ShapeCanvas paintTray() {
  ShapeCanvas c(320, 80);
  c.fill(roundedRect(0, 10, 320, 70, 22), hex(0xb06d33), hex(0x8a4f22), 10, 80);
  c.fill(roundedRect(0, 0, 320, 34, 17), hex(0xe5ad6a), hex(0xcf8d4a), 0, 34);
  c.fill(roundedRect(24, 6, 272, 8, 4), kWhite.withAlpha(0.3f));
  c.fill(roundedRect(18, 44, 34, 14, 7), hex(0x6a3a16));
  c.fill(roundedRect(268, 44, 34, 14, 7), hex(0x6a3a16));
  return c;
}

ShapeCanvas paintPlate() {
  ShapeCanvas c(256, 96);
  c.fillSoft(ellipse(128, 54, 124, 40), hex(0x000000, 0.18f), 6);
  c.fill(ellipse(128, 46, 126, 44), hex(0xdfe7ef));
  c.fill(ellipse(128, 44, 122, 40), kWhite);
  c.fill(outline(ellipse(128, 46, 86, 27), 4), hex(0xe6edf4));
  return c;
}

ShapeCanvas paintBox(Color base) {
  ShapeCanvas c(256, 208);
  Color dark = shade(base, 0.62f);
  // Inside of the box, then the two flaps folded outwards, then the front.
  c.fill(polygon({{30, 48}, {226, 48}, {214, 80}, {42, 80}}), dark);
  c.fill(grow(polygon({{34, 52}, {4, 16}, {96, 10}, {118, 52}}), 3), lighten(base, 0.12f));
  c.fill(grow(polygon({{222, 52}, {252, 16}, {160, 10}, {138, 52}}), 3), lighten(base, 0.12f));
  auto front = roundedRect(22, 62, 212, 144, 12);
  c.fill(front, lighten(base, 0.08f), shade(base, 0.9f), 62, 206);
  c.fill(roundedRect(22, 62, 212, 12, 6), shade(base, 0.75f));
  c.fill(roundedRect(98, 96, 60, 60, 14), kWhite.withAlpha(0.35f));
  c.fill(outline(front, 3), shade(base, 0.7f));
  return c;
}

ShapeCanvas paintCardBack() {
  ShapeCanvas c(192, 256);
  c.fill(roundedRect(0, 0, 192, 256, 24), kWhite);
  auto inner = roundedRect(10, 10, 172, 236, 16);
  c.fill(inner, hex(0x7a8cff), hex(0x9b5de5), 10, 246);
  for (int row = 0; row < 7; ++row)
    for (int col = 0; col < 5; ++col) {
      float x = 28 + col * 34 + (row % 2) * 17, y = 30 + row * 33;
      if (x > 176) continue;
      c.fill(intersect(circle(x, y, 5), inner), kWhite.withAlpha(0.28f));
    }
  c.fill(circle(96, 128, 44), kWhite.withAlpha(0.9f));
  c.fill(grow(star(96, 131, 32, 14), 2), hex(0xffc21a));
  return c;
}

ShapeCanvas paintCardFront() {
  ShapeCanvas c(192, 256);
  auto body = roundedRect(0, 0, 192, 256, 24);
  c.fill(body, kWhite);
  c.fill(outline(body, 6), hex(0xdde4ee));
  return c;
}

ShapeCanvas paintBunBottom() {
  ShapeCanvas c(256, 72);
  c.fill(unite(roundedRect(2, 0, 252, 40, 12), roundedRect(2, 6, 252, 66, 30)), hex(0xf4b55f),
         hex(0xd4842f), 0, 72);
  c.fill(roundedRect(6, 2, 244, 14, 7), hex(0xf9dca4));
  return c;
}

ShapeCanvas paintBunTop() {
  ShapeCanvas c(256, 128);
  auto dome = unite(intersect(ellipse(128, 118, 126, 114), roundedRect(-10, 0, 276, 112, 0)),
                    roundedRect(2, 92, 252, 34, 16));
  c.fill(dome, hex(0xf8c06a), hex(0xd8862f), 4, 126);
  c.fill(ellipse(84, 36, 40, 14), kWhite.withAlpha(0.25f));
  const float seeds[][2] = {{70, 44}, {110, 28}, {150, 34}, {190, 52}, {96, 66}, {140, 62},
                            {180, 80}, {56, 78}, {124, 88}, {212, 88}};
  for (auto& s : seeds) c.fill(ellipse(s[0], s[1], 7, 4), hex(0xfff4da));
  c.fill(roundedRect(4, 114, 248, 12, 6), shade(hex(0xd8862f), 0.9f));
  return c;
}

ShapeCanvas paintPatty() {
  ShapeCanvas c(256, 56);
  c.fill(roundedRect(2, 2, 252, 52, 24), hex(0x8d4e2b), hex(0x5e2f16), 2, 54);
  const float spots[][2] = {{40, 18}, {86, 30}, {130, 16}, {170, 34}, {214, 20}, {60, 38}, {196, 40}};
  for (auto& s : spots) c.fill(ellipse(s[0], s[1], 8, 4), hex(0xa86a40, 0.8f));
  return c;
}

ShapeCanvas paintCheese() {
  ShapeCanvas c(256, 48);
  auto slab = unite(roundedRect(0, 0, 256, 22, 6),
                    unite(grow(polygon({{40, 18}, {80, 18}, {60, 44}}), 3),
                          unite(grow(polygon({{120, 18}, {156, 18}, {138, 38}}), 3),
                                grow(polygon({{190, 18}, {232, 18}, {211, 46}}), 3))));
  c.fill(slab, hex(0xffd84a));
  c.fill(outline(slab, 3), hex(0xf0a818));
  return c;
}

ShapeCanvas paintLettuce() {
  ShapeCanvas c(256, 44);
  auto leaf = wavy(roundedRect(0, 8, 256, 28, 14), 5, 32);
  c.fill(leaf, hex(0x8ee05a), hex(0x46a82e), 4, 40);
  for (int i = 0; i < 8; ++i) c.fill(segment(20 + i * 30.0f, 16, 32 + i * 30.0f, 30, 1.5f), hex(0xd8f7b8, 0.7f));
  return c;
}

ShapeCanvas paintTomatoSlice() {
  ShapeCanvas c(256, 40);
  for (int i = 0; i < 3; ++i) {
    float x = 2 + i * 84.0f;
    c.fill(roundedRect(x, 2, 82, 36, 18), hex(0xe93b32));
    c.fill(roundedRect(x + 8, 8, 66, 24, 12), hex(0xff7466));
    c.fill(ellipse(x + 28, 20, 5, 3), hex(0xfff0b0));
    c.fill(ellipse(x + 54, 20, 5, 3), hex(0xfff0b0));
  }
  return c;
}

ShapeCanvas paintOnion() {
  ShapeCanvas c(256, 36);
  for (int i = 0; i < 4; ++i) {
    float x = 34 + i * 62.0f;
    c.fill(ellipse(x, 18, 31, 16), hex(0xb45ad0));
    c.fill(ellipse(x, 18, 24, 11), hex(0xf6e8fb));
    c.fill(outline(ellipse(x, 18, 16, 7), 3), hex(0xc98ade));
  }
  return c;
}

ShapeCanvas paintBacon() {
  ShapeCanvas c(256, 36);
  auto strip = wavy(roundedRect(0, 6, 256, 24, 10), 4, 64);
  c.fill(strip, hex(0xd4453f));
  c.fill(intersect(strip, wavy(roundedRect(0, 15, 256, 6, 3), 4, 64)), hex(0xffc4b4));
  return c;
}

ShapeCanvas paintPickles() {
  ShapeCanvas c(256, 36);
  for (int i = 0; i < 4; ++i) {
    float x = 34 + i * 62.0f;
    c.fill(ellipse(x, 18, 30, 16), hex(0x5e9a2c));
    c.fill(ellipse(x, 18, 22, 11), hex(0xa6d060));
    c.fill(ellipse(x - 8, 18, 3, 2), hex(0xeaf7c8));
    c.fill(ellipse(x + 8, 18, 3, 2), hex(0xeaf7c8));
  }
  return c;
}

ShapeCanvas paintSandwichPiece() {
  ShapeCanvas c(256, 96);
  auto bottom = roundedRect(0, 62, 256, 34, 12);
  c.fill(bottom, hex(0xd99a52));
  c.fill(roundedRect(4, 64, 248, 26, 10), hex(0xf8dcaa));
  c.fill(wavy(roundedRect(0, 50, 256, 16, 8), 3, 28), hex(0x6fd24a));
  c.fill(roundedRect(6, 40, 244, 12, 4), hex(0xffd64a));
  c.fill(roundedRect(10, 30, 236, 12, 6), hex(0xec4a3c));
  auto top = roundedRect(0, 0, 256, 34, 14);
  c.fill(top, hex(0xd99a52));
  c.fill(roundedRect(4, 4, 248, 24, 10), hex(0xf8dcaa));
  return c;
}

ShapeCanvas paintBreadSlice() {
  ShapeCanvas c(192, 192);
  auto slice = unite(roundedRect(16, 60, 160, 126, 24), unite(circle(58, 62, 46), circle(134, 62, 46)));
  c.fill(slice, hex(0xcf8a45));
  c.fill(grow(slice, -12), hex(0xfbe3b4));
  return c;
}

ShapeCanvas paintGround() {
  ShapeCanvas c(256, 128);
  c.fill(roundedRect(0, 24, 256, 104, 0), hex(0xb47b45), hex(0x8c5a2e), 24, 128);
  const float stones[][2] = {{40, 70}, {110, 96}, {180, 66}, {226, 108}, {70, 114}};
  for (auto& s : stones) c.fill(ellipse(s[0], s[1], 9, 5), hex(0x7a4a22));
  c.fill(wavy(roundedRect(0, 0, 256, 40, 0), 4, 32), hex(0x8ee05a), hex(0x4cb234), 0, 44);
  return c;
}

ShapeCanvas paintTable() {
  ShapeCanvas c(256, 96);
  c.fill(roundedRect(0, 0, 256, 96, 0), hex(0xdca267), hex(0xc07f45), 0, 96);
  for (int i = 1; i < 3; ++i) c.fill(roundedRect(0, i * 32.0f - 1, 256, 3, 1), hex(0x9c6232, 0.6f));
  c.fill(roundedRect(0, 0, 256, 6, 0), kWhite.withAlpha(0.25f));
  return c;
}

ShapeCanvas paintShadow() {
  ShapeCanvas c(128, 48);
  c.fillSoft(ellipse(64, 24, 50, 12), hex(0x000000, 0.35f), 16);
  return c;
}

ShapeCanvas paintArrow() {
  ShapeCanvas c(128, 128);
  c.fill(grow(polygon({{64, 10}, {116, 64}, {84, 64}, {84, 118}, {44, 118}, {44, 64}, {12, 64}}), 6), kWhite);
  return c;
}

ShapeCanvas paintBackground(int top, int bottom, bool clouds) {
  ShapeCanvas c(270, 480);
  c.fill(roundedRect(0, 0, 270, 480, 0), hex(top), hex(bottom), 0, 480);
  if (clouds) {
    const float puffs[][3] = {{50, 70, 26}, {80, 60, 32}, {112, 72, 24}, {190, 150, 22}, {218, 140, 28},
                              {244, 152, 20}, {40, 260, 18}, {64, 252, 24}, {90, 262, 18}};
    for (auto& p : puffs) c.fill(circle(p[0], p[1], p[2]), kWhite.withAlpha(0.75f));
  } else {
    const float dots[][3] = {{40, 60, 22}, {220, 110, 30}, {120, 200, 16}, {30, 330, 26},
                             {240, 300, 18}, {150, 420, 28}, {200, 30, 12}, {80, 450, 14}};
    for (auto& d : dots) c.fill(circle(d[0], d[1], d[2]), kWhite.withAlpha(0.28f));
  }
  return c;
}

ShapeCanvas paintPlaceholder() {
  ShapeCanvas c(64, 64);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      c.fill(roundedRect(x * 16.0f, y * 16.0f, 16, 16, 0), (x + y) % 2 ? hex(0xff00ff) : hex(0xffc0ff));
  // A question mark from strokes, so it needs no font.
  Color ink = hex(0x202020);
  const float hook[][2] = {{22, 22}, {26, 15}, {33, 13}, {40, 16}, {42, 23}, {38, 29}, {32, 33}, {32, 40}};
  for (size_t i = 0; i + 1 < std::size(hook); ++i)
    c.fill(segment(hook[i][0], hook[i][1], hook[i + 1][0], hook[i + 1][1], 3.5f), ink);
  c.fill(circle(32, 50, 4), ink);
  return c;
}

// The table of shapes -------------------------------------------------------

struct ShapeEntry {
  std::function<ShapeCanvas()> paint;
  int border[4];
};

const std::map<std::string, ShapeEntry>& shapes() {
  static const std::map<std::string, ShapeEntry> table = [] {
    std::map<std::string, ShapeEntry> t;
    t["rounded"] = {paintRounded, {44, 44, 44, 44}};
    t["panel"] = {paintPanel, {56, 56, 56, 56}};
    t["circle"] = {paintCircle, {}};
    t["ring"] = {paintRing, {}};
    t["dot"] = {paintDot, {}};
    t["star_solid"] = {paintSolidStar, {}};
    t["star_gold"] = {paintGoldStar, {}};
    t["star_slot"] = {paintSlotStar, {}};
    t["bar_frame"] = {paintBarFrame, {32, 28, 32, 28}};
    t["bar_fill"] = {paintBarFill, {32, 28, 32, 28}};
    t["tray"] = {paintTray, {60, 36, 60, 36}};
    t["plate"] = {paintPlate, {}};
    t["box"] = {[] { return paintBox(hex(0xcc925a)); }, {}};
    t["card_back"] = {paintCardBack, {}};
    t["card_front"] = {paintCardFront, {40, 40, 40, 40}};
    t["bun_bottom"] = {paintBunBottom, {}};
    t["bun_top"] = {paintBunTop, {}};
    t["patty"] = {paintPatty, {}};
    t["cheese_slice"] = {paintCheese, {}};
    t["lettuce"] = {paintLettuce, {}};
    t["tomato_slice"] = {paintTomatoSlice, {}};
    t["onion_slice"] = {paintOnion, {}};
    t["bacon"] = {paintBacon, {}};
    t["pickles"] = {paintPickles, {}};
    t["sandwich_piece"] = {paintSandwichPiece, {}};
    t["bread_slice"] = {paintBreadSlice, {}};
    t["ground"] = {paintGround, {}};
    t["table"] = {paintTable, {}};
    t["shadow"] = {paintShadow, {}};
    t["arrow"] = {paintArrow, {}};
    t["bg_sky"] = {[] { return paintBackground(0x8fd3ff, 0xe6f6ff, true); }, {}};
    t["bg_sunny"] = {[] { return paintBackground(0xffe9a8, 0xffbf86, false); }, {}};
    t["bg_mint"] = {[] { return paintBackground(0xc9f5e1, 0x86dcb8, false); }, {}};
    t["bg_lilac"] = {[] { return paintBackground(0xede3ff, 0xc4adff, false); }, {}};
    for (const NamedColor& nc : kButtonColors) {
      Color base = hex(nc.rgb);
      std::string n = nc.name;
      t["button_" + n] = {[base] { return paintButton(base); }, {48, 44, 48, 52}};
      t["round_" + n] = {[base] { return paintRoundButton(base); }, {}};
      t["box_" + n] = {[base] { return paintBox(base); }, {}};
    }
    return t;
  }();
  return table;
}

// Surfaces ------------------------------------------------------------------

// Half-size copy with a 2×2 box filter in premultiplied space, so edges do not darken.
SDL_Surface* halfSize(SDL_Surface* src) {
  int w = std::max(1, src->w / 2), h = std::max(1, src->h / 2);
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!dst) return nullptr;
  auto at = [src](int x, int y) {
    x = std::min(x, src->w - 1);
    y = std::min(y, src->h - 1);
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch)[x];
  };
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch);
    for (int x = 0; x < w; ++x) {
      float a = 0, r = 0, g = 0, b = 0;
      for (int k = 0; k < 4; ++k) {
        Uint32 p = at(2 * x + (k & 1), 2 * y + (k >> 1));
        float pa = (p >> 24) / 255.0f;
        a += pa;
        r += ((p >> 16) & 0xff) * pa;
        g += ((p >> 8) & 0xff) * pa;
        b += (p & 0xff) * pa;
      }
      Uint32 out = 0;
      if (a > 0) {
        auto ch = [a](float v) { return static_cast<Uint32>(std::clamp(std::lround(v / a), 0L, 255L)); };
        out = (static_cast<Uint32>(std::lround(a / 4 * 255)) << 24) | (ch(r) << 16) | (ch(g) << 8) | ch(b);
      }
      row[x] = out;
    }
  }
  return dst;
}

std::unique_ptr<SpriteArt> makeArt(SDL_Surface* full, const int border[4]) {
  auto art = std::make_unique<SpriteArt>();
  if (!full) return art;
  for (int i = 0; i < 4; ++i) art->border[i] = border[i];
  art->levels.push_back(full);
  while (art->levels.back()->w >= 16 && art->levels.back()->h >= 16) {
    SDL_Surface* next = halfSize(art->levels.back());
    if (!next) break;
    art->levels.push_back(next);
  }
  return art;
}

// The emoji's visible content, centred in a square with a small clear margin.
SDL_Surface* renderEmoji(unsigned codePoint) {
  TTF_Font* font = emojiFont();
  if (!font) return nullptr;
  SDL_Surface* glyph = TTF_RenderGlyph32_Blended(font, codePoint, SDL_Color{255, 255, 255, 255});
  if (!glyph) return nullptr;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(glyph);
  if (!argb) return nullptr;
  int minX = argb->w, minY = argb->h, maxX = -1, maxY = -1;
  for (int y = 0; y < argb->h; ++y) {
    auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w; ++x)
      if ((row[x] >> 24) > 8) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
  }
  if (maxX < 0) {
    SDL_FreeSurface(argb);
    return nullptr;
  }
  constexpr int kMargin = 2;
  int w = maxX - minX + 1, h = maxY - minY + 1;
  int side = std::max(w, h) + 2 * kMargin;
  SDL_Surface* square = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
  if (square) {
    SDL_FillRect(square, nullptr, 0);
    SDL_SetSurfaceBlendMode(argb, SDL_BLENDMODE_NONE);
    SDL_Rect src{minX, minY, w, h};
    SDL_Rect dst{(side - w) / 2, (side - h) / 2, w, h};
    SDL_BlitSurface(argb, &src, square, &dst);
  }
  SDL_FreeSurface(argb);
  return square;
}

std::map<std::string, std::unique_ptr<SpriteArt>>& artCache() {
  static std::map<std::string, std::unique_ptr<SpriteArt>> cache;
  return cache;
}

}  // namespace

int SpriteArt::width() const { return levels.empty() ? 0 : levels[0]->w; }
int SpriteArt::height() const { return levels.empty() ? 0 : levels[0]->h; }

SpriteArt::~SpriteArt() {
  for (SDL_Surface* s : levels) SDL_FreeSurface(s);
}

unsigned emojiCodePoint(const std::string& name) {
  for (const EmojiName& e : kEmoji)
    if (name == e.name) return e.codePoint;
  return 0;
}

const SpriteArt& placeholderArt() {
  static const std::unique_ptr<SpriteArt> art = [] {
    const int none[4] = {0, 0, 0, 0};
    return makeArt(paintPlaceholder().toSurface(), none);
  }();
  return *art;
}

const SpriteArt& spriteArt(const std::string& name) {
  auto& cache = artCache();
  if (auto it = cache.find(name); it != cache.end()) return it->second ? *it->second : placeholderArt();
  std::unique_ptr<SpriteArt> art;
  const int none[4] = {0, 0, 0, 0};
  if (unsigned cp = emojiCodePoint(name)) {
    // Without the font, its own log line says why every emoji is a placeholder.
    if (emojiFont()) {
      if (SDL_Surface* s = renderEmoji(cp)) art = makeArt(s, none);
      else Log::once("emoji:" + name, "emoji '" + name + "' could not be drawn: showing a placeholder");
    }
  } else if (auto it = shapes().find(name); it != shapes().end()) {
    art = makeArt(it->second.paint().toSurface(), it->second.border);
  } else {
    Log::once("sprite:" + name, "unknown sprite '" + name + "': showing a placeholder");
  }
  if (art && art->levels.empty()) art.reset();
  auto& slot = cache[name];
  slot = std::move(art);
  return slot ? *slot : placeholderArt();
}

}  // namespace nv::sdl

namespace nv {

bool hasSprite(const std::string& name) {
  return sdl::emojiCodePoint(name) != 0 || sdl::shapes().count(name) != 0;
}

std::vector<std::string> spriteNames() {
  std::vector<std::string> out;
  for (const auto& e : sdl::kEmoji) out.push_back(e.name);
  for (const auto& [name, entry] : sdl::shapes()) out.push_back(name);
  return out;
}

}  // namespace nv
