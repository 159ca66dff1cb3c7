/*
 * Turns the active scene into a flat list of draw items in window pixels, in the order they are to
 * be drawn. DrawList::build() walks the hierarchy once, splitting it into world objects and
 * canvases. World pictures go through the main camera, are sorted and culled, and come first;
 * canvas components follow in hierarchy order, and the registered overlay sources run last and may
 * add to or change the finished list. World and canvas items alike pass through fitToScreen(),
 * which stretches or clips them by their object's anchor. The queries at the end reuse the same
 * walk and mappings, so their answers match what is drawn.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/components/Camera.h"
#include "platform/components/Canvas.h"
#include "platform/components/ParticleEmitter.h"
#include "platform/components/SpriteBatch.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/text/Translation.h"

namespace nv {

namespace {

// Shape sprites are drawn at this many sprite pixels per world unit (their corner size in the world).
constexpr float kSpritePixelsPerUnit = 100;
constexpr float kRadToDeg = 180.0f / kPi;
constexpr float kTiny = 0.01f;  // window pixels: anything thinner is not drawn
const Color kNoCameraBackground = Color::rgb(0x87ceeb);

// The id is the only handle for removal, since std::function objects cannot be compared with each
// other.
struct OverlaySource {
  int id;
  std::function<void(DrawList&)> source;
};
// Being a local static, the list is constructed on first use, so a source may be registered even
// during static initialisation of another file.
std::vector<OverlaySource>& overlaySources() {
  static std::vector<OverlaySource> sources;
  return sources;
}

// The active objects of the scene, split into the world and the canvases, in hierarchy order.
struct CanvasGroup {
  // Neither pointer here owns anything: a walk must be used up before objects are destroyed.
  const Canvas* canvas;
  std::vector<GameObject*> objects;  // pre-order, the canvas object first
};
struct SceneWalk {
  std::vector<GameObject*> world;
  std::vector<CanvasGroup> canvases;
};

// Once inside a canvas, a nested Canvas is not looked for: its objects join the outer group, and
// its own sortOrder and enabled flag play no part. An inactive object takes its whole subtree with
// it.
void walkCanvas(GameObject* o, size_t group, SceneWalk& out) {
  if (o->isDestroyed() || !o->activeSelf()) return;
  out.canvases[group].objects.push_back(o);
  for (int i = 0; i < o->childCount(); ++i) walkCanvas(o->child(i), group, out);
}

void walkWorld(GameObject* o, SceneWalk& out) {
  if (o->isDestroyed() || !o->activeSelf()) return;
  if (const Canvas* c = o->getComponent<Canvas>()) {
    if (!c->enabled()) return;  // a disabled canvas hides its whole interface
    out.canvases.push_back({c, {}});
    // The group is passed by index, the one just pushed. The world walk stops here, so no object
    // lands in both lists.
    walkCanvas(o, out.canvases.size() - 1, out);
    return;
  }
  out.world.push_back(o);
  for (int i = 0; i < o->childCount(); ++i) walkWorld(o->child(i), out);
}

SceneWalk walkScene() {
  SceneWalk out;
  for (GameObject* root : Engine::get().roots()) walkWorld(root, out);
  // Stable, so canvases with equal sortOrder keep their hierarchy order and do not swap places
  // between frames.
  std::stable_sort(out.canvases.begin(), out.canvases.end(), [](const CanvasGroup& a, const CanvasGroup& b) {
    return a.canvas->sortOrder < b.canvas->sortOrder;
  });
  return out;
}

// Maps world units to window pixels through the main camera, or a default one at the origin.
struct WorldView {
  float cameraX = 0, cameraY = 0;
  float pixelsPerUnit = 1;
  Vec2 center;

  // Reads the camera once, so a view is a snapshot for one pass. With a kHeight of 1920, a canvas
  // scale of 0.5 and a camera size of 5, a unit is 1920 * 0.5 / 10 = 96 pixels. A size of zero or
  // less gives 0 pixels per unit, which makes every world picture too thin to draw.
  WorldView() {
    Rect r = Screen::canvasRect();
    float size = Camera::kDefaultSize;
    if (const Camera* cam = Camera::main()) {
      Vec3 p = cam->gameObject()->position();
      cameraX = p.x;
      cameraY = p.y;
      size = cam->orthographicSize;
    }
    // The camera's size is for the 1920-high design: a taller canvas shows more sky and ground.
    pixelsPerUnit = size > 0 ? Canvas::kHeight * Screen::canvasScale() / (2 * size) : 0;
    center = {r.x + r.w / 2, r.y + r.h / 2};
  }
  // World y points up and window y down, hence the minus: at 96 pixels per unit, a point 2 units
  // above the camera lands 192 pixels above the centre.
  Vec2 toWindow(Vec3 w) const {
    return {center.x + (w.x - cameraX) * pixelsPerUnit, center.y - (w.y - cameraY) * pixelsPerUnit};
  }
};

// A rectangle of `width` × `height` (local units, before scale) on an object, projected onto the
// screen: orthographic, so each local axis simply shortens with the rotation.
struct Placement {
  // The size before turning: the angle is applied about the rectangle's centre.
  Rect rect;
  // Degrees, clockwise on the screen.
  float angle = 0;
  bool mirrored = false;    // the picture appears mirrored (turned over, or negative scale)
  bool backFacing = false;  // its back is towards the camera
  bool visible = false;
};

// Rotates the local x and y axes and drops their depth, which gives the shortening: a width of 200
// pixels turned 60° about y becomes 200 * cos 60° = 100. Seen edge-on, a side falls under kTiny
// and the result stays invisible.
Placement place(Quat q, Vec3 scale, Vec2 center, float width, float height, float pixelsPerUnit) {
  Placement p;
  Vec3 ax = q.rotate({1, 0, 0}) * (width * scale.x * pixelsPerUnit);
  Vec3 ay = q.rotate({0, 1, 0}) * (height * scale.y * pixelsPerUnit);
  Vec2 sx{ax.x, -ax.y}, sy{ay.x, -ay.y};  // window pixels, y down
  float w = std::hypot(sx.x, sx.y), h = std::hypot(sy.x, sy.y);
  if (w < kTiny || h < kTiny) return p;
  p.visible = true;
  p.rect = {center.x - w / 2, center.y - h / 2, w, h};
  // Measured from the window's up direction to the projected local y axis. Only that axis counts:
  // where a tilt leaves the two axes no longer perpendicular, the result is still a plain
  // rectangle.
  p.angle = std::atan2(sy.x, -sy.y) * kRadToDeg;
  // Rotation maths leaves tiny remainders; an upright picture should be exactly upright.
  if (std::fabs(p.angle) < 1e-3f) p.angle = 0;
  // The sign of the cross product tells the handedness. Unturned, the axes are (w, 0) and (0, -h),
  // giving -wh: not mirrored. A negative x scale makes it +wh. With only y negative it is also +wh
  // and the angle is 180, which together amount to a vertical flip.
  p.mirrored = sx.x * sy.y - sx.y * sy.x > 0;
  // Uses the rotation alone, so a negative scale mirrors a picture without showing its back.
  p.backFacing = q.rotate({0, 0, 1}).z < 0;
  return p;
}

// The reach is the full longer side, measured from the centre. A 100 × 40 picture extends at most
// about 54 pixels from its centre at any angle, well within 100.
bool offScreen(const Rect& r, const Rect& view) {
  float reach = std::max(r.w, r.h);  // generous enough for any rotation
  float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
  return cx + reach < view.x || cx - reach > view.x + view.w || cy + reach < view.y ||
         cy - reach > view.y + view.h;
}

Placement place(const GameObject* o, Vec2 center, float width, float height, float pixelsPerUnit) {
  return place(o->worldQuat(), o->lossyScale(), center, width, height, pixelsPerUnit);
}

// The smaller axis wins, so slice corners are not enlarged by a stretch along one side; depth
// scale is ignored.
float uniformScale(Vec3 s) { return std::min(std::fabs(s.x), std::fabs(s.y)); }
float uniformScale(const GameObject* o) { return uniformScale(o->lossyScale()); }

// A world picture as a SpriteRenderer shows it, or as a SpriteBatch keeps it (looked at, not copied).
struct WorldPicture {
  // The strings are references into the renderer or batch entry, so a WorldPicture must not
  // outlive the call it is made for.
  const std::string& sprite;
  const std::string& backSprite;
  Color color;
  Vec2 size;
  bool flipX, flipY;
  Vec3 position;
  Quat rotation;
  Vec3 scale;
};

void fitToScreen(const GameObject* o, DrawItem& item);

// `owner` is the object the picture belongs to, whose anchor says how it meets the screen's edges.
void addWorldPicture(const WorldPicture& pic, const WorldView& view, const GameObject* owner,
                     std::vector<DrawItem>& out) {
  Placement p =
      place(pic.rotation, pic.scale, view.toWindow(pic.position), pic.size.x, pic.size.y, view.pixelsPerUnit);
  if (!p.visible || pic.color.a <= 0) return;
  DrawItem item;
  // Without a back sprite the front is shown from behind, mirrored.
  bool showBack = p.backFacing && !pic.backSprite.empty();
  item.sprite = showBack ? pic.backSprite : pic.sprite;
  if (item.sprite.empty()) return;
  item.rect = p.rect;
  item.angle = p.angle;
  // A card turned 180° about y counts as mirrored. Its back sprite must still read the right way
  // round, so the mirroring is inverted to false; a front seen from behind keeps true. The
  // picture's own flipX then reverses either result.
  item.flipX = (showBack ? !p.mirrored : p.mirrored) != pic.flipX;
  item.flipY = pic.flipY;
  item.color = pic.color;
  // At 200 pixels per unit and a scale of 0.5 this is 200 / 100 * 0.5 = 1: corners at their native
  // size.
  item.sliceScale = view.pixelsPerUnit / kSpritePixelsPerUnit * uniformScale(pic.scale);
  fitToScreen(owner, item);
  out.push_back(std::move(item));
}

Rect windowRect() {
  return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

// A covering object's rectangle grows to the whole window; the rest keeps to the play area.
void fitToScreen(const GameObject* o, DrawItem& item) {
  Rect window = windowRect();
  if (o->anchor() == Anchor::Cover) {
    // Works on the unturned rectangle. In a window 1080 wide, x = 50 and w = 900 first become x =
    // 0 and w = 950, the right edge staying put; then the right side grows to w = 1080. The left
    // must go first, because the right is computed from the new x.
    Rect& r = item.rect;
    // Only what falls short moves, so a picture that already covers is drawn exactly as placed.
    if (r.x > 0) r = {0, r.y, r.w + r.x, r.h};
    if (r.y > 0) r = {r.x, 0, r.w, r.h + r.y};
    if (r.x + r.w < window.w) r.w = window.w - r.x;
    if (r.y + r.h < window.h) r.h = window.h - r.y;
    return;
  }
  if (o->anchor() == Anchor::Spread) return;
  Rect play = Screen::canvasRect();
  // The clip is set only when the play area differs from the window; addWorldItems() reads clip.w
  // > 0 as "this item is clipped".
  if (play != window) item.clip = play;
}

void addSpriteRenderer(const SpriteRenderer& sr, const WorldView& view, std::vector<DrawItem>& out) {
  const GameObject* o = sr.gameObject();
  addWorldPicture({sr.sprite, sr.backSprite, sr.color, sr.size, sr.flipX, sr.flipY, o->position(),
                   o->worldQuat(), o->lossyScale()},
                  view, o, out);
}

// Only the pictures near the view's height: the rest are left out by offScreen() anyway.
void addSpriteBatch(const SpriteBatch& batch, const WorldView& view, const Rect& viewport,
                    std::vector<DrawItem>& out) {
  // The divisions below need a positive scale; the negated test also turns away NaN.
  if (!(view.pixelsPerUnit > 0)) return;
  float half = viewport.h / 2 / view.pixelsPerUnit;
  // The inverse of toWindow() for the viewport's middle. At 96 pixels per unit, a 960-pixel
  // viewport centred on the camera asks for cameraY - 5 to cameraY + 5.
  float middle = view.cameraY - (viewport.y + viewport.h / 2 - view.center.y) / view.pixelsPerUnit;
  batch.forEachNear(middle - half, middle + half, [&](const SpriteBatch::Picture& pic) {
    addWorldPicture({pic.sprite, pic.backSprite, pic.color, pic.size, pic.flipX, pic.flipY, pic.position,
                     pic.rotation, pic.scale},
                    view, batch.gameObject(), out);
  });
}

// How a particle looks over its life: a quick pop in, then a fade over the last 40 %.
void addParticles(const ParticleEmitter& pe, bool onCanvas, const WorldView& view,
                  std::vector<DrawItem>& out) {
  if (pe.sprite.empty()) return;
  float scale = onCanvas ? Screen::canvasScale() : view.pixelsPerUnit;
  for (const auto& particle : pe.particles()) {
    // A particle without a lifetime counts as finished: its alpha comes out as 0 and it is
    // skipped.
    float t = particle.lifetime > 0 ? particle.age / particle.lifetime : 1;
    // Grows from 0.5 to 1 over the first tenth, then shrinks slowly to 0.7 at the end; both
    // formulas give 1 at t = 0.1, so the size does not jump.
    float grow = t < 0.1f ? 0.5f + 5 * t : 1.0f - 0.3f * (t - 0.1f) / 0.9f;
    // At t = 0.8 this is 0.2 / 0.4 = 0.5; the max keeps an age past the lifetime from going
    // negative.
    float alpha = t < 0.6f ? 1.0f : std::max(0.0f, (1 - t) / 0.4f);
    float size = particle.size * grow * scale;
    if (size < kTiny || particle.color.a * alpha <= 0) continue;
    Vec2 c = onCanvas ? Screen::canvasToWindow({particle.position.x, particle.position.y})
                      : view.toWindow(particle.position);
    DrawItem item;
    item.sprite = pe.sprite;
    item.rect = {c.x - size / 2, c.y - size / 2, size, size};
    item.angle = particle.angle;
    item.color = particle.color.withAlpha(particle.color.a * alpha);
    fitToScreen(pe.gameObject(), item);
    out.push_back(std::move(item));
  }
}

void addImageItem(const Image& img, std::vector<DrawItem>& out) {
  const GameObject* o = img.gameObject();
  Vec3 pos = o->position();
  Vec2 size = o->rectSize();
  float k = Screen::canvasScale();
  Placement p = place(o, Screen::canvasToWindow({pos.x, pos.y}), size.x, size.y, k);
  if (!p.visible || img.color.a <= 0 || img.fillAmount <= 0) return;
  DrawItem item;
  // An image without a sprite is drawn as a plain coloured rectangle.
  item.kind = img.sprite.empty() ? DrawItem::Kind::Rect : DrawItem::Kind::Sprite;
  item.sprite = img.sprite;
  item.rect = p.rect;
  item.angle = p.angle;
  item.flipX = p.mirrored;
  item.color = img.color;
  item.fill = std::min(1.0f, img.fillAmount);
  item.fillMethod = img.fillMethod;
  item.preserveAspect = img.preserveAspect;
  item.sliceScale = k * uniformScale(o);
  fitToScreen(o, item);
  out.push_back(std::move(item));
}

void addTextItem(const Text& text, std::vector<DrawItem>& out) {
  const GameObject* o = text.gameObject();
  if (text.text.empty() || text.color.a <= 0) return;
  Vec3 pos = o->position();
  Vec2 size = o->rectSize();
  float k = Screen::canvasScale();
  Placement p = place(o, Screen::canvasToWindow({pos.x, pos.y}), size.x, size.y, k);
  if (!p.visible) return;
  Vec3 scale = o->lossyScale();
  DrawItem item;
  item.kind = DrawItem::Kind::Text;
  item.text = Translation::shown(text.text);
  item.rect = p.rect;
  item.angle = p.angle;
  item.flipX = p.mirrored;
  item.color = text.color;
  item.textSize = static_cast<int>(std::lround(text.fontSize * k * std::fabs(scale.y)));
  // Text that rounds to less than one pixel is dropped, not enlarged.
  if (item.textSize < 1) return;
  item.bold = text.bold;
  item.align = text.alignment;
  // Taken from the unrotated width, not from p.rect, so lines do not break differently while the
  // text turns about its y axis.
  item.wrapWidth = static_cast<int>(std::lround(size.x * k * std::fabs(scale.x)));
  item.fit = text.fit;
  if (text.outlineWidth > 0) {
    // Any outline asked for stays at least one pixel wide, even where the scale would round it to
    // 0.
    item.outline = std::max(1, static_cast<int>(std::lround(text.outlineWidth * k * std::fabs(scale.y))));
    item.outlineColor = text.outlineColor;
  }
  fitToScreen(o, item);
  out.push_back(std::move(item));
}

// World renderers in sorting order, then by depth (far first); what lies off screen is left out.
void addWorldItems(const std::vector<GameObject*>& objects, const WorldView& view, const Rect& viewport,
                   std::vector<DrawItem>& out) {
  // One entry per component: a batch or an emitter is sorted as a whole, by its object's depth,
  // and its pictures are never interleaved with those of others.
  struct WorldEntry {
    int order;
    float z;
    std::vector<DrawItem> items;
  };
  std::vector<WorldEntry> world;
  for (GameObject* o : objects) {
    for (auto& c : o->components()) {
      if (c->isDestroyed() || !c->enabled()) continue;
      if (auto* sr = dynamic_cast<const SpriteRenderer*>(c.get())) {
        WorldEntry e{sr->sortingOrder, o->position().z, {}};
        addSpriteRenderer(*sr, view, e.items);
        if (!e.items.empty()) world.push_back(std::move(e));
      } else if (auto* pe = dynamic_cast<const ParticleEmitter*>(c.get())) {
        WorldEntry e{pe->sortingOrder, o->position().z, {}};
        addParticles(*pe, false, view, e.items);
        if (!e.items.empty()) world.push_back(std::move(e));
      } else if (auto* batch = dynamic_cast<const SpriteBatch*>(c.get())) {
        WorldEntry e{batch->sortingOrder, o->position().z, {}};
        addSpriteBatch(*batch, view, viewport, e.items);
        if (!e.items.empty()) world.push_back(std::move(e));
      }
    }
  }
  // Order 0 at z 5 comes before order 0 at z 2, and both before order 1 at any depth. Full ties
  // keep hierarchy order.
  std::stable_sort(world.begin(), world.end(), [](const WorldEntry& a, const WorldEntry& b) {
    return a.order != b.order ? a.order < b.order : a.z > b.z;
  });
  // Clipped items can only show inside the play area, the rest anywhere in the window, so each is
  // tested against its own bounds.
  Rect window = windowRect();
  for (auto& e : world)
    for (auto& item : e.items)
      if (!offScreen(item.rect, item.clip.w > 0 ? viewport : window)) out.push_back(std::move(item));
}

// The canvases' components over the world: canvas by canvas in sort order, each in hierarchy order.
void addCanvasItems(const std::vector<CanvasGroup>& canvases, const WorldView& view,
                    std::vector<DrawItem>& out) {
  // Nothing is sorted or culled here: an emitter's sortingOrder has no effect on a canvas, where
  // its place in the hierarchy decides.
  for (const CanvasGroup& group : canvases) {
    for (GameObject* o : group.objects) {
      for (auto& c : o->components()) {
        if (c->isDestroyed() || !c->enabled()) continue;
        if (auto* img = dynamic_cast<const Image*>(c.get())) {
          addImageItem(*img, out);
        } else if (auto* text = dynamic_cast<const Text*>(c.get())) {
          addTextItem(*text, out);
        } else if (auto* pe = dynamic_cast<const ParticleEmitter*>(c.get())) {
          addParticles(*pe, true, view, out);
        }
      }
    }
  }
}

}  // namespace

DrawList DrawList::build() {
  DrawList list;
  list.viewport = windowRect();
  const Camera* cam = Camera::main();
  list.background = cam ? cam->background : kNoCameraBackground;
  WorldView view;
  SceneWalk scene = walkScene();
  addWorldItems(scene.world, view, Screen::canvasRect(), list.items);
  addCanvasItems(scene.canvases, view, list.items);

  // Copy: a source may remove itself while it runs.
  auto sources = overlaySources();
  // A source added or removed during this loop takes effect at the next build; one removed before
  // its turn still runs this time.
  for (auto& s : sources) s.source(list);
  return list;
}

// Overlay helpers -------------------------------------------------------------

namespace {
// Converts canvas units to window pixels around the centre: at a canvas scale of 0.5, a 200 × 100
// box becomes 100 × 50.
Rect canvasBox(Vec2 center, Vec2 size) {
  Vec2 c = Screen::canvasToWindow(center);
  float k = Screen::canvasScale();
  return {c.x - size.x * k / 2, c.y - size.y * k / 2, size.x * k, size.y * k};
}
}  // namespace

void DrawList::addRect(Vec2 center, Vec2 size, Color color) {
  DrawItem item;
  item.kind = DrawItem::Kind::Rect;
  item.rect = canvasBox(center, size);
  item.color = color;
  items.push_back(std::move(item));
}

// Fills the whole box, with corners scaled like the canvas; addSprite() is the one that asks to
// keep the picture's proportions.
void DrawList::addPanel(Vec2 center, Vec2 size, Color color, const std::string& sprite) {
  DrawItem item;
  item.sprite = sprite;
  item.rect = canvasBox(center, size);
  item.color = color;
  item.sliceScale = Screen::canvasScale();
  items.push_back(std::move(item));
}

void DrawList::addSprite(const std::string& sprite, Vec2 center, Vec2 size, Color color) {
  DrawItem item;
  item.sprite = sprite;
  item.rect = canvasBox(center, size);
  item.color = color;
  item.preserveAspect = true;
  item.sliceScale = Screen::canvasScale();
  items.push_back(std::move(item));
}

void DrawList::addText(const std::string& text, Vec2 center, Vec2 boxSize, float fontSize, Color color,
                       bool bold, TextAlign align) {
  if (text.empty()) return;
  float k = Screen::canvasScale();
  DrawItem item;
  item.kind = DrawItem::Kind::Text;
  item.text = Translation::shown(text);
  item.rect = canvasBox(center, boxSize);
  item.color = color;
  // At least one pixel, so overlay text is kept where addTextItem() would drop it.
  item.textSize = std::max(1, static_cast<int>(std::lround(fontSize * k)));
  item.bold = bold;
  item.align = align;
  item.wrapWidth = static_cast<int>(std::lround(boxSize.x * k));
  item.fit = true;
  items.push_back(std::move(item));
}

// Ids start at 1 and are not reused after removal, so a stale id cannot remove a later source.
// Sources run in the order they were added.
int DrawList::addOverlaySource(std::function<void(DrawList&)> source) {
  static int nextId = 0;
  overlaySources().push_back({++nextId, std::move(source)});
  return nextId;
}

// An unknown id does nothing.
void DrawList::removeOverlaySource(int id) {
  auto& s = overlaySources();
  s.erase(std::remove_if(s.begin(), s.end(), [id](const OverlaySource& o) { return o.id == id; }), s.end());
}

// Queries -------------------------------------------------------------------

std::vector<GameObject*> interfaceObjectsTopmostFirst() {
  SceneWalk scene = walkScene();
  std::vector<GameObject*> out;
  // Both levels are reversed: canvases A (1, 2) and B (3), drawn as 1, 2, 3, come out as 3, 2, 1.
  for (auto it = scene.canvases.rbegin(); it != scene.canvases.rend(); ++it)
    out.insert(out.end(), it->objects.rbegin(), it->objects.rend());
  return out;
}

// Ignores rotation: a turned object gets its upright box. Null gives an empty rectangle.
Rect interfaceRectOnScreen(const GameObject* o) {
  if (!o) return {};
  Vec3 pos = o->position();
  Vec3 scale = o->lossyScale();
  Vec2 size = o->rectSize();
  DrawItem box;
  box.rect = canvasBox({pos.x, pos.y}, {size.x * std::fabs(scale.x), size.y * std::fabs(scale.y)});
  if (o->anchor() == Anchor::Cover) fitToScreen(o, box);
  return box.rect;
}

// Builds a new view on each call, so the answer follows the camera as it is now.
Vec2 worldToWindow(Vec3 world) { return WorldView().toWindow(world); }

Vec2 screenCenter(const GameObject* o) {
  if (!o) return {};
  Vec3 pos = o->position();
  // Interface objects are positioned in canvas units, the others in world units, so each needs its
  // own mapping.
  if (o->isUi()) return Screen::canvasToWindow({pos.x, pos.y});
  return worldToWindow(pos);
}

}  // namespace nv
