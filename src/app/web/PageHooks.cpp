// What the page (index.html) and its end-to-end test call in the game.
#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/automation/Dump.h"
#include "platform/automation/ObjectPath.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/storage/Prefs.h"

namespace {
// The text handed back stays valid until the next call.
const char* keep(std::string text) {
  static std::string kept;
  kept = std::move(text);
  return kept.c_str();
}
}  // namespace

extern "C" {

// The edges a notch, rounded corners or the home indicator hide (the page's safe-area insets),
// in the canvas's own pixels: buttons keep clear of them.
EMSCRIPTEN_KEEPALIVE void nomvia_safe_area(float top, float right, float bottom, float left) {
  nv::Screen::setSafeArea({top, right, bottom, left});
}

// The phone's back gesture, caught by the page.
EMSCRIPTEN_KEEPALIVE void nomvia_back_key() { nv::Input::queue(nv::Input::EventKind::BackKey); }

// The automation `dump` of the object at `path` (or of the whole scene for ""), as JSON text.
EMSCRIPTEN_KEEPALIVE const char* nomvia_dump(const char* path) {
  std::string wanted = path ? path : "";
  if (wanted.empty()) return keep(nv::dumpWorld().dump());
  std::string error;
  nv::GameObject* object = nv::resolveObjectPath(wanted, error);
  if (!object) return keep(nlohmann::json{{"error", error}}.dump());
  return keep(nv::dumpWorld(object).dump());
}

// The automation `set-pref KEY int VALUE`: a change made from outside, through the game's store.
EMSCRIPTEN_KEEPALIVE void nomvia_set_pref(const char* key, int value) { nv::Prefs::setInt(key, value); }

// A read of one whole-number setting as the game reads it: the next write of the key builds on it.
EMSCRIPTEN_KEEPALIVE int nomvia_get_pref(const char* key, int fallback) {
  return nv::Prefs::getInt(key, fallback);
}

// Every stored setting as the game reads it, as the automation `prefs` shows them.
EMSCRIPTEN_KEEPALIVE const char* nomvia_prefs() { return keep(nv::storedSettings().dump()); }
}
