#pragma once
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace nv {

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
};

// Orthographic camera looking along +z. It shows the canvas area of the window: `orthographicSize`
// world units from the centre to the top edge of the 1080x1920 design, so the width shown stays
// the same and a taller canvas shows more above and below.
class Camera : public ComponentOf<Camera> {
 public:
  static constexpr const char* kType = "Camera";
  // A portrait screen shows about 11 world units across.
  static constexpr float kDefaultSize = 11.0f * 1920.0f / 1080.0f / 2.0f;

  float orthographicSize = kDefaultSize;
  Color background = Color::rgb(0x87ceeb);

  // The first enabled camera in the loaded scenes, or null.
  static Camera* main();

  // Screen points are window pixels (origin top-left, y down); z is the depth in front of the camera.
  Vec3 screenToWorld(Vec3 screen) const;
  Vec3 worldToScreen(Vec3 world) const;    // z: distance in front of the camera
  Vec3 worldToViewport(Vec3 world) const;  // 0..1 over the canvas area, y up
  Ray screenPointToRay(Vec2 screen) const;
  float worldUnitsPerPixel() const;

 protected:
  void awake() override;
  void onDestroy() override;
};

}  // namespace nv
