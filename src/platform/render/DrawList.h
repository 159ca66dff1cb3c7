#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/components/Image.h"
#include "platform/components/Text.h"
#include "platform/math/Math.h"

namespace nv {

class GameObject;

// One thing to draw, as plain values in window pixels. Two frames whose items compare equal look
// the same, so the second one is neither drawn nor presented.
struct DrawItem {
  enum class Kind { Sprite, Rect, Text };
  Kind kind = Kind::Sprite;
  std::string sprite;  // Sprite: catalogue name
  std::string text;    // Text: the string drawn
  Rect rect;           // where it goes before rotation
  float angle = 0;     // degrees, clockwise on screen, about the centre of `rect`
  bool flipX = false, flipY = false;
  Color color;
  float fill = 1;  // 0..1 of the picture shown, see Image::fillAmount
  FillMethod fillMethod = FillMethod::Horizontal;
  bool preserveAspect = false;
  // Window pixels per sprite pixel for the fixed corners of sliced sprites (panels, buttons,
  // bars); 0 stretches the whole picture.
  float sliceScale = 0;
  Rect clip;  // drawn only inside; empty = no clip
  // Text only: pixel size, weight, alignment inside `rect`, wrap width and outline.
  int textSize = 0;
  bool bold = false;
  TextAlign align = TextAlign::Center;
  int wrapWidth = 0;
  int outline = 0;
  Color outlineColor;
  bool fit = false;  // shrink the text until it fits `rect`

  bool operator==(const DrawItem&) const = default;
};

// The frame as a list of items, drawn first to last.
//
// Order: the world first, then the interface.
//  - World (SpriteRenderer, SpriteBatch, world ParticleEmitter): by sortingOrder ascending, then by z
//    descending (the camera looks along +z, so larger z is farther and drawn earlier), then in
//    hierarchy order (pre-order over the roots: active scene first, then survivors).
//  - Interface: canvases by Canvas::sortOrder ascending, ties in hierarchy order; inside a canvas
//    its objects in hierarchy pre-order (a child over its parent, a later sibling over an earlier
//    one), each object's graphics in component order. A canvas nested in another is part of the
//    outer one. Overlays (toasts, ad cards) come last, over everything.
// Pointer input uses the same order for "topmost": see interfaceObjectsTopmostFirst().
class DrawList {
 public:
  // The whole window; what does not cover it keeps to the canvas (Screen::canvasRect) by its clip.
  Rect viewport;
  Color background;  // the main camera's background, over the whole viewport
  std::vector<DrawItem> items;

  // The active scene and the survivors as they stand, for the current Screen size.
  static DrawList build();

  bool operator==(const DrawList&) const = default;

  // Helpers for overlays, in canvas pixels (origin at the canvas centre, y up).
  void addRect(Vec2 center, Vec2 size, Color color);
  void addPanel(Vec2 center, Vec2 size, Color color, const std::string& sprite = "rounded");
  void addSprite(const std::string& sprite, Vec2 center, Vec2 size, Color color = Color::white());
  void addText(const std::string& text, Vec2 center, Vec2 boxSize, float fontSize, Color color,
               bool bold = false, TextAlign align = TextAlign::Center);

  // Overlay sources run at the end of every build and append their items over the scene.
  static int addOverlaySource(std::function<void(DrawList&)> source);
  static void removeOverlaySource(int id);
};

// Every active interface object, the one drawn last (on top) first.
std::vector<GameObject*> interfaceObjectsTopmostFirst();
// Window-pixel rectangle of an interface object: rectSize × lossy scale, centred on its position.
Rect interfaceRectOnScreen(const GameObject* object);
// On-screen centre, in window pixels, of a world or interface object. World objects go through
// the main camera, or a default one (at the origin, default size) when the scene has none.
Vec2 screenCenter(const GameObject* object);
Vec2 worldToWindow(Vec3 world);

}  // namespace nv
