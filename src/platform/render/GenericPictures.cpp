/*
 * Paints the stock interface pictures from distance shapes and registers them by name. Each
 * painter makes its own canvas, lays fills on from back to front and returns it, so the order of
 * the fills decides what shows on top. Coordinates are canvas pixels with y growing downward.
 * addGenericPictures passes the painters to Pictures as callbacks, some with four numbers that go
 * with the corner sizes painted here.
 */
#include "platform/render/Pictures.h"

namespace nv {

namespace {

using namespace shape;

const Color kWhite = Color::white();

ShapeCanvas paintRounded() {
  ShapeCanvas c(128, 128);
  c.fill(roundedRect(0, 0, 128, 128, 40), kWhite);
  return c;
}

// The shadow starts 8 pixels lower than the white body (12 against 4), so it shows mostly below
// it. The rim is a 6-pixel band inside the body's edge and does not widen the panel.
ShapeCanvas paintPanel() {
  ShapeCanvas c(192, 192);
  c.fillSoft(roundedRect(8, 12, 176, 176, 44), hex(0x2a1f4a, 0.22f), 10);
  auto body = roundedRect(6, 4, 180, 180, 46);
  c.fill(body, kWhite);
  c.fill(outline(body, 6), hex(0xdfe6f2));
  return c;
}

// The slab ends at y = 112 and the face at 100, which leaves a 12-pixel lip below. The gradient's
// 0 and 100 are the face's top and bottom, so they move with it.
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

// The centre lies a little below the middle, and grow rounds the tips. For size 128 the top tip
// ends at 67.84 - 58.88 - 3.84, about y = 5.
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
  // Tints only the top of the trough: the second shape ends at y = 18, so the overlap is the strip
  // from y = 7 to 18.
  c.fill(intersect(roundedRect(7, 7, 242, 50, 25), roundedRect(-20, -40, 296, 58, 30)), hex(0x000000, 0.08f));
  return c;
}

// Matches paintBarFrame when both are drawn over the same rectangle: 9..247 by 9..55 lies 2 pixels
// inside the trough's 7..249 by 7..57, and the radius 23 is 25 - 2.
ShapeCanvas paintBarFill() {
  ShapeCanvas c(256, 64);
  c.fill(roundedRect(9, 9, 238, 46, 23), hex(0xa6ec5c), hex(0x38b54a), 9, 55);
  c.fill(roundedRect(20, 14, 216, 12, 6), kWhite.withAlpha(0.4f));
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
  // With radius 0 the centres of the edge pixels lie half a pixel inside, which gives full cover,
  // so the background is opaque right into its corners.
  c.fill(roundedRect(0, 0, 270, 480, 0), hex(top), hex(bottom), 0, 480);
  if (clouds) {
    const float puffs[][3] = {{50, 70, 26},   {80, 60, 32},  {112, 72, 24}, {190, 150, 22}, {218, 140, 28},
                              {244, 152, 20}, {40, 260, 18}, {64, 252, 24}, {90, 262, 18}};
    for (auto& p : puffs) c.fill(circle(p[0], p[1], p[2]), kWhite.withAlpha(0.75f));
  } else {
    const float dots[][3] = {{40, 60, 22},   {220, 110, 30}, {120, 200, 16}, {30, 330, 26},
                             {240, 300, 18}, {150, 420, 28}, {200, 30, 12},  {80, 450, 14}};
    for (auto& d : dots) c.fill(circle(d[0], d[1], d[2]), kWhite.withAlpha(0.28f));
  }
  return c;
}

}  // namespace

void addGenericPictures() {
  Pictures::add("rounded", paintRounded, {44, 44, 44, 44});
  Pictures::add("panel", paintPanel, {56, 56, 56, 56});
  Pictures::add("circle", paintCircle);
  Pictures::add("ring", paintRing);
  Pictures::add("dot", paintDot);
  Pictures::add("star_solid", paintSolidStar);
  Pictures::add("star_gold", paintGoldStar);
  Pictures::add("star_slot", paintSlotStar);
  Pictures::add("bar_frame", paintBarFrame, {32, 28, 32, 28});
  Pictures::add("bar_fill", paintBarFill, {32, 28, 32, 28});
  Pictures::add("shadow", paintShadow);
  Pictures::add("arrow", paintArrow);
  Pictures::add("bg_sky", [] { return paintBackground(0x8fd3ff, 0xe6f6ff, true); });
  Pictures::add("bg_sunny", [] { return paintBackground(0xffe9a8, 0xffbf86, false); });
  Pictures::add("bg_mint", [] { return paintBackground(0xc9f5e1, 0x86dcb8, false); });
  Pictures::add("bg_lilac", [] { return paintBackground(0xede3ff, 0xc4adff, false); });
  for (const Pictures::NamedColor& nc : Pictures::buttonColors()) {
    Color base = hex(nc.rgb);
    std::string n = nc.name;
    // `base` is captured by value because it ends with this pass of the loop, and the callback may
    // outlive it.
    Pictures::add("button_" + n, [base] { return paintButton(base); }, {48, 44, 48, 52});
    Pictures::add("round_" + n, [base] { return paintRoundButton(base); });
  }
}

}  // namespace nv
