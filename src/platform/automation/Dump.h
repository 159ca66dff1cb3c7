#pragma once
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/math/Math.h"

namespace nv {

class GameObject;

// The JSON of the automation `dump` command:
//   {"scene":NAME,"frame":N,"time":T,"objects":[OBJ...]}
// with OBJ = {"name","active","visible","pos","lpos","scale","rot","screen","components","children"}.
// Without a subject "objects" holds every root (active scene first, then the survivors); with one it
// holds just that object. Numbers are rounded to 4 decimals so runs compare equal as text.
nlohmann::ordered_json dumpWorld(const GameObject* subject = nullptr);
nlohmann::ordered_json dumpObject(const GameObject& object);

// The object's on-screen centre in window pixels; none when it is inactive or outside the window.
std::optional<Vec2> onScreenCenter(const GameObject* object);

// Active in the hierarchy and, when it carries pictures (sprite, image, text), showing at least one:
// enabled, with something to draw and alpha above 0. An object without pictures (a group, a
// controller) is visible when active in the hierarchy.
bool isVisible(const GameObject& object);

// Every stored setting as the automation `prefs` prints it: {KEY: number or text, ...}.
nlohmann::json storedSettings();

// Rounds every floating-point number in `value` to 4 decimals (and -0 to 0), in place.
void roundNumbers(nlohmann::json& value);
// One number as `dump` prints it: a bot that reads a field directly sees what a script would.
double roundedAsDumped(double value);

}  // namespace nv
