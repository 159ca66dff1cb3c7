#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace nv {

// Where an interface object sits when the canvas is taller or the window wider than the 1080x1920
// design: with the centre (as designed), with the top or bottom edge (moved by Screen::edgeShift),
// or covering the whole window (backgrounds, dim layers: its rectangle grows, centred). Only
// covering and `Spread` objects (world scenery that runs on past the sides, as placed) are drawn
// beyond the canvas.
enum class Anchor { Centre, Top, Bottom, Cover, Spread };

// A named scene object with a transform, children and components. Objects of an interface canvas
// (any object under one carrying a `Canvas`) are placed in canvas pixels; all others in world units.
class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  // Creates an object in the scene being built or the active scene, under `parent` if given.
  static GameObject* create(const std::string& name, GameObject* parent = nullptr);
  // Deep copy of `original` with all its components and children. With a parent the copy keeps
  // its local placement under the new parent unless `keepWorldPlacement`.
  static GameObject* instantiate(const GameObject* original, GameObject* parent = nullptr,
                                 bool keepWorldPlacement = false);
  // Tears the object down at the end of this frame, with its children.
  static void destroy(GameObject* object);
  // First active object with this name in hierarchy order, in every loaded scene.
  static GameObject* find(const std::string& name);

  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& name() const { return name_; }
  void setName(const std::string& name);

  void setActive(bool active);
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  bool isDestroyed() const { return destroyed_ || pendingDestroy_; }

  // Transform. Rotations are euler angles in degrees.
  Vec3 position() const;
  void setPosition(Vec3 world);
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) { localPosition_ = p; }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) { localScale_ = s; }
  Vec3 lossyScale() const;
  Vec3 localRotation() const { return localRotation_; }
  void setLocalRotation(Vec3 degrees) { localRotation_ = degrees; }
  Vec3 rotation() const;
  void setRotation(Vec3 worldDegrees);
  Quat worldQuat() const;
  // Size of an interface object's rectangle in canvas pixels (images, texts, buttons use it).
  Vec2 rectSize() const { return rectSize_; }
  void setRectSize(Vec2 size) { rectSize_ = size; }
  // The local position is the designed one; the anchor adds the shift to the real edge.
  Anchor anchor() const { return anchor_; }
  void setAnchor(Anchor anchor) { anchor_ = anchor; }
  Vec3 transformPoint(Vec3 local) const;         // local space of this object -> world
  Vec3 inverseTransformPoint(Vec3 world) const;  // world -> local space of this object

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject* child(int index) const;
  int siblingIndex() const;
  void setParent(GameObject* parent, bool keepWorldPlacement = true);
  GameObject* root();
  bool isUi() const;  // placed in canvas pixels

  // Components.
  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
  }
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) return t;
    return nullptr;
  }
  template <class T>
  T* getComponentInChildren() const {
    if (auto* t = getComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->getComponentInChildren<T>()) return t;
    return nullptr;
  }
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
  void destroyComponent(Component* component);

 private:
  friend class Engine;
  friend class Component;
  GameObject() = default;

  std::string name_;
  bool active_ = true;
  bool destroyed_ = false;
  bool pendingDestroy_ = false;
  Vec3 localPosition_{};
  Vec3 localScale_{1, 1, 1};
  Vec3 localRotation_{};
  // The quaternion of localRotation_, kept with the exact angles it was made from: transforms
  // are read far more often than rotations change.
  mutable Quat localQuat_{};
  mutable Vec3 localQuatFor_{};
  mutable bool localQuatKnown_ = false;
  Quat localQuat() const;
  // For a root, its world rotation in degrees as rotation() gives it, kept the same way.
  mutable Vec3 rootEuler_{};
  mutable Vec3 rootEulerFor_{};
  mutable bool rootEulerKnown_ = false;
  Vec2 rectSize_{100, 100};
  Anchor anchor_ = Anchor::Centre;
  Vec3 placedPosition() const;  // the local position with the anchor's shift
  // activeInHierarchy() is asked many times a frame (updates, drawing, input) while activity
  // changes now and then: the answer is kept until any object's activity, parent or teardown
  // changes.
  static long long activityVersion_;
  mutable long long activeKnownAt_ = -1;
  mutable bool activeInHierarchy_ = false;
  static void activityChanged() { ++activityVersion_; }
  GameObject* parent_ = nullptr;
  std::vector<std::shared_ptr<GameObject>> children_;
  std::vector<std::shared_ptr<Component>> components_;

  void attach(std::shared_ptr<Component> component);
  void attachClone(std::shared_ptr<Component> component);
  void setActiveQuietly(bool active);
  void propagateActivation(bool becameActive);
  void collectSubtree(std::vector<GameObject*>& out);
  static void copyTree(const GameObject* from, GameObject* to, ObjectMap& map,
                       std::vector<std::pair<const GameObject*, GameObject*>>& order);
};

}  // namespace nv
