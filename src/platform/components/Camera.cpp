/*
 * Converts between window pixels and world units for an orthographic view, and keeps one camera as
 * the shared current one. awake() claims the slot when it is free, main() checks it on each call
 * and searches again if that camera is off, and onDestroy() gives it up. The conversions rest on
 * the canvas rectangle and one scale, and turn y over.
 */
#include "platform/components/Camera.h"

#include "platform/components/Canvas.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"

namespace nv {

namespace {
Camera* current = nullptr;
}

void Camera::awake() {
  if (!current || current->isDestroyed()) current = this;
}

void Camera::onDestroy() {
  if (current == this) current = nullptr;
}

Camera* Camera::main() {
  if (current && !current->isDestroyed() && current->isActiveAndEnabled()) return current;
  // A camera switched off loses the slot here and does not regain it while its replacement stays
  // usable.
  current = nullptr;
  for (Camera* c : Engine::get().findAll<Camera>())
    if (c->isActiveAndEnabled()) return current = c;
  return nullptr;
}

float Camera::worldUnitsPerPixel() const {
  // The size is for the 1920-high design; a taller canvas shows more above and below.
  float designHeight = Canvas::kHeight * Screen::canvasScale();
  // At the default size and a canvas scale of 1 this is 11/1080, about 0.0102. A height of 0 gives
  // 0, which worldToScreen() tests before dividing.
  return designHeight > 0 ? orthographicSize * 2 / designHeight : 0;
}

Vec3 Camera::screenToWorld(Vec3 s) const {
  Rect r = Screen::canvasRect();
  float u = worldUnitsPerPixel();
  Vec3 cam = gameObject()->position();
  return {cam.x + (s.x - (r.x + r.w / 2)) * u, cam.y - (s.y - (r.y + r.h / 2)) * u, cam.z + s.z};
}

Vec3 Camera::worldToScreen(Vec3 w) const {
  Rect r = Screen::canvasRect();
  float u = worldUnitsPerPixel();
  Vec3 cam = gameObject()->position();
  if (u == 0) return {0, 0, 0};
  return {r.x + r.w / 2 + (w.x - cam.x) / u, r.y + r.h / 2 - (w.y - cam.y) / u, w.z - cam.z};
}

Vec3 Camera::worldToViewport(Vec3 w) const {
  Rect r = Screen::canvasRect();
  Vec3 s = worldToScreen(w);
  if (r.w == 0 || r.h == 0) return {0, 0, s.z};
  return {(s.x - r.x) / r.w, 1 - (s.y - r.y) / r.h, s.z};
}

Ray Camera::screenPointToRay(Vec2 p) const {
  Vec3 origin = screenToWorld({p.x, p.y, 0});
  return {origin, {0, 0, 1}};
}

}  // namespace nv
