/*
 * Turns live game objects and stored settings into JSON, and answers whether and where an object
 * shows on screen. dumpWorld records the scene, frame and time, then hands one subject or every
 * root to dumpObject, which calls itself for the children and lets each component describe its own
 * fields. Positions, times and component fields go through the same rounding, which is also
 * offered to callers that read a value directly. Nothing is kept between calls.
 */
#include "platform/automation/Dump.h"

#include <cmath>

#include "platform/components/Image.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/Text.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Screen.h"
#include "platform/input/Highlight.h"
#include "platform/render/DrawList.h"
#include "platform/storage/Prefs.h"

namespace nv {

namespace {

constexpr double kDecimals = 1e4;

// 1.23456 becomes 12345.6, then 12346, then 1.2346. A tiny negative such as -0.00003 rounds to
// -0.0, which equals 0 and so is replaced by plain 0.0.
double rounded(double v) {
  double r = std::round(v * kDecimals) / kDecimals;
  return r == 0 ? 0.0 : r;  // no "-0.0" in the output
}

nlohmann::ordered_json vec(Vec3 v) { return {rounded(v.x), rounded(v.y), rounded(v.z)}; }

}  // namespace

std::optional<Vec2> onScreenCenter(const GameObject* object) {
  if (!object || object->isDestroyed() || !object->activeInHierarchy()) return std::nullopt;
  Vec2 p = screenCenter(object);
  // Comparisons with NaN are false, so without this test a NaN centre would pass the range check
  // below.
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
  // The edges count as inside: in a window 800 wide, x = 800 passes and 800.5 does not.
  if (p.x < 0 || p.y < 0 || p.x > Screen::width() || p.y > Screen::height()) return std::nullopt;
  return p;
}

bool isVisible(const GameObject& object) {
  if (object.isDestroyed() || !object.activeInHierarchy()) return false;
  bool hasPicture = false;
  for (auto& c : object.components()) {
    if (c->isDestroyed()) continue;
    bool shows = false;
    if (auto* sprite = dynamic_cast<const SpriteRenderer*>(c.get())) {
      shows = (!sprite->sprite.empty() || !sprite->backSprite.empty()) && sprite->color.a > 0;
    } else if (auto* image = dynamic_cast<const Image*>(c.get())) {
      shows = image->color.a > 0 && image->fillAmount > 0;
    } else if (auto* text = dynamic_cast<const Text*>(c.get())) {
      shows = !text->text.empty() && text->color.a > 0;
    } else {
      // Other component types neither show the object nor count as a picture.
      continue;
    }
    // Set even when the picture is disabled or transparent, so an object whose only image has
    // faded out ends as not visible rather than as a pictureless group.
    hasPicture = true;
    if (shows && c->enabled()) return true;
  }
  return !hasPicture;
}

double roundedAsDumped(double value) { return rounded(value); }

void roundNumbers(nlohmann::json& value) {
  if (value.is_number_float()) {
    double d = value.get<double>();
    // JSON has no NaN or infinity, so these become null. Integers never enter this branch and stay
    // exact.
    value = std::isfinite(d) ? nlohmann::json(rounded(d)) : nlohmann::json();
  } else if (value.is_structured()) {
    for (auto& item : value) roundNumbers(item);
  }
}

nlohmann::ordered_json dumpObject(const GameObject& object) {
  nlohmann::ordered_json out;
  out["name"] = object.name();
  out["active"] = object.activeSelf();
  out["visible"] = isVisible(object);
  out["pos"] = vec(object.position());
  out["lpos"] = vec(object.localPosition());
  out["scale"] = vec(object.localScale());
  out["rot"] = vec(object.localRotation());
  auto screen = onScreenCenter(&object);
  out["screen"] =
      screen ? nlohmann::ordered_json{rounded(screen->x), rounded(screen->y)} : nlohmann::ordered_json();

  nlohmann::ordered_json components = nlohmann::ordered_json::object();
  for (auto& c : object.components()) {
    // Skipped before a key is chosen, so a destroyed component uses up no "#" number.
    if (c->isDestroyed()) continue;
    // A second component of one type shows as "Type#1", a third as "Type#2", ...
    std::string key = c->typeName();
    for (int n = 1; components.contains(key); ++n) key = std::string(c->typeName()) + "#" + std::to_string(n);
    nlohmann::json fields = nlohmann::json::object();
    Inspector inspector(fields);
    c->describe(inspector);
    // Has to follow describe(), which supplies the values to round.
    roundNumbers(fields);
    components[key] = nlohmann::ordered_json(fields);
  }
  out["components"] = std::move(components);

  nlohmann::ordered_json children = nlohmann::ordered_json::array();
  for (int i = 0; i < object.childCount(); ++i) {
    const GameObject* child = object.child(i);
    if (!child->isDestroyed()) children.push_back(dumpObject(*child));
  }
  out["children"] = std::move(children);
  return out;
}

nlohmann::ordered_json dumpWorld(const GameObject* subject) {
  Engine& engine = Engine::get();
  nlohmann::ordered_json out;
  out["scene"] = engine.activeScene();
  out["frame"] = engine.frameCount();
  out["time"] = rounded(engine.time());
  // Only while a highlight shows, so a game played by pointer dumps as it always did.
  if (GameObject* highlighted = Highlight::current()) out["highlight"] = highlighted->name();
  nlohmann::ordered_json objects = nlohmann::ordered_json::array();
  if (subject) {
    objects.push_back(dumpObject(*subject));
  } else {
    for (GameObject* root : engine.roots()) objects.push_back(dumpObject(*root));
  }
  out["objects"] = std::move(objects);
  return out;
}

nlohmann::json storedSettings() {
  nlohmann::json out = nlohmann::json::object();
  for (auto& [key, value] : Prefs::entries()) {
    if (auto* i = std::get_if<int>(&value)) out[key] = *i;
    else out[key] = std::get<std::string>(value);
  }
  return out;
}

}  // namespace nv
