#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"

namespace nv {

namespace {
float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Below this a ray counts as parallel to a face, and a box as having no area across the ray.
constexpr float kParallel = 1e-9f;
constexpr float kNoArea = 1e-12f;
}  // namespace

float BoxCollider::entryDistance(const Ray& ray) const {
  const GameObject* object = gameObject();
  if (!object) return -1;
  float length = ray.direction.length();
  if (!(length > 0)) return -1;
  Vec3 direction = ray.direction * (1 / length);

  // An oriented box: world centre, three unit axes and the half extent along each.
  Quat rotation = object->worldQuat();
  Vec3 scale = object->lossyScale();
  Vec3 middle = object->transformPoint(center);
  const Vec3 axes[3] = {rotation.rotate({1, 0, 0}), rotation.rotate({0, 1, 0}), rotation.rotate({0, 0, 1})};
  const float half[3] = {std::fabs(size.x * scale.x) / 2, std::fabs(size.y * scale.y) / 2,
                         std::fabs(size.z * scale.z) / 2};

  float across = half[1] * half[2] * std::fabs(dot(direction, axes[0])) +
                 half[0] * half[2] * std::fabs(dot(direction, axes[1])) +
                 half[0] * half[1] * std::fabs(dot(direction, axes[2]));
  if (!(across > kNoArea)) return -1;

  float enter = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  Vec3 toMiddle = middle - ray.origin;
  for (int i = 0; i < 3; ++i) {
    float offset = dot(axes[i], toMiddle);
    float speed = dot(axes[i], direction);
    if (std::fabs(speed) > kParallel) {
      float a = (offset - half[i]) / speed;
      float b = (offset + half[i]) / speed;
      if (a > b) std::swap(a, b);
      enter = std::max(enter, a);
      exit = std::min(exit, b);
      if (enter > exit) return -1;
    } else if (std::fabs(offset) > half[i]) {
      return -1;
    }
  }
  if (enter < 0) return -1;  // behind the ray's start, or the start is inside the box
  return enter;
}

void BoxCollider::describe(Inspector& out) const { out.field("enabled", enabled()); }

namespace {

struct ListedBox {
  GameObject* object;
  BoxCollider* box;
};

// Every box collider of a world object, in hierarchy order, gathered again only when the hierarchy
// or its components changed: a held pointer casts a ray every frame.
const std::vector<ListedBox>& worldBoxes() {
  static std::vector<ListedBox> boxes;
  static long long gatheredAt = -1;
  Engine& engine = Engine::get();
  if (gatheredAt == engine.structureVersion()) return boxes;
  boxes.clear();
  engine.forEachObject([&](GameObject* object) {
    for (auto& component : object->components())
      if (auto* box = dynamic_cast<BoxCollider*>(component.get()); box && !object->isUi())
        boxes.push_back({object, box});
  });
  gatheredAt = engine.structureVersion();
  return boxes;
}

}  // namespace

bool Physics::raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
  hit = RaycastHit{};
  bool found = false;
  for (const ListedBox& listed : worldBoxes()) {
    if (listed.object->isDestroyed() || !listed.box->isActiveAndEnabled()) continue;
    float distance = listed.box->entryDistance(ray);
    // Only a farther box is passed over: on a tie the later object in hierarchy order wins.
    if (distance < 0 || distance > maxDistance || (found && distance > hit.distance)) continue;
    found = true;
    hit.object = listed.object;
    hit.collider = listed.box;
    hit.distance = distance;
  }
  if (found) {
    float length = ray.direction.length();
    hit.point = ray.origin + ray.direction * (hit.distance / length);
  }
  return found;
}

}  // namespace nv
