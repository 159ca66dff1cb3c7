/*
 * Builds, copies, switches and places the objects of a tree in which each parent owns its children
 * and the engine owns the roots. Changes of structure go through the engine, so its version
 * counter and lists keep up. Whether an object is active is worked out by climbing its parents and
 * cached until the shared activity version moves; a real change then travels down the subtree to
 * wake or disable components. World placement isn't stored but composed from local values on the
 * way up.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"

namespace nv {

GameObject* GameObject::create(const std::string& name, GameObject* parent) {
  return Engine::get().createObject(name, parent);
}

void GameObject::setName(const std::string& name) {
  if (name == name_) return;
  name_ = name;
  Engine::get().objectsChanged();
}

GameObject* GameObject::instantiate(const GameObject* original, GameObject* parent, bool keepWorldPlacement) {
  if (!original) return nullptr;
  Engine& engine = Engine::get();
  // Build the copy inactive so no lifecycle runs before every field and child is in place.
  GameObject* copy = engine.createObject(original->name_, nullptr);
  bool wantActive = original->active_;
  copy->active_ = false;
  activityChanged();
  ObjectMap map;
  std::vector<std::pair<const GameObject*, GameObject*>> order;
  copyTree(original, copy, map, order);
  // A second pass, because a component may refer to an object later in the tree that has no copy
  // yet while copyTree() is still running.
  for (auto& [from, to] : order)
    for (auto& c : to->components_) c->remapReferences(map);
  // Parented only now: if the parent lies inside the original, a copy placed there earlier would
  // be among the children copyTree() walks.
  if (parent) {
    if (keepWorldPlacement) {
      // Only the position is carried over; rotation and scale keep their copied local values under
      // the new parent.
      Vec3 world = original->position();
      copy->setParent(parent, false);
      copy->setPosition(world);
    } else {
      copy->setParent(parent, false);
    }
  }
  // Wakes the finished copy. If the original was switched off, this does nothing and the copy
  // sleeps until someone activates it.
  copy->setActive(wantActive);
  return copy;
}

void GameObject::copyTree(const GameObject* from, GameObject* to, ObjectMap& map,
                          std::vector<std::pair<const GameObject*, GameObject*>>& order) {
  map[from] = to;
  order.emplace_back(from, to);
  to->setLocalPosition(from->localPosition());
  to->setLocalScale(from->localScale());
  to->setLocalRotation(from->localRotation());
  to->setRectSize(from->rectSize());
  to->setAnchor(from->anchor());
  for (auto& c : from->components()) {
    if (c->isDestroyed()) continue;
    to->attachClone(c->clone());
  }
  for (int i = 0; i < from->childCount(); ++i) {
    const GameObject* src = from->child(i);
    if (src->isDestroyed()) continue;
    GameObject* dst = GameObject::create(src->name(), to);
    dst->setActiveQuietly(src->activeSelf());
    copyTree(src, dst, map, order);
  }
}

void GameObject::destroy(GameObject* object) {
  if (object) Engine::get().markDestroyed(object);
}

GameObject* GameObject::find(const std::string& name) { return Engine::get().findActive(name); }

GameObject::~GameObject() = default;

long long GameObject::activityVersion_ = 0;

// One version serves all objects, so a change anywhere makes every cached answer stale. Code that
// alters active_, destroyed_ or a parent must therefore call activityChanged() afterwards.
bool GameObject::activeInHierarchy() const {
  if (activeKnownAt_ == activityVersion_) return activeInHierarchy_;
  bool active = !destroyed_;
  for (const GameObject* o = this; o && active; o = o->parent_) active = o->active_;
  activeInHierarchy_ = active;
  activeKnownAt_ = activityVersion_;
  return active;
}

void GameObject::setActive(bool active) {
  if (active_ == active) return;
  bool was = activeInHierarchy();
  active_ = active;
  activityChanged();
  bool now = activeInHierarchy();
  // Switching on a child under an inactive parent changes nothing in effect, so no handler runs
  // until the parent is activated.
  if (was != now) propagateActivation(now);
}

void GameObject::setActiveQuietly(bool active) {
  active_ = active;
  activityChanged();
}

void GameObject::propagateActivation(bool becameActive) {
  // During a scene build nothing wakes here; Engine::build() does it once the builder is done.
  if (Engine::get().building() || destroyed_) return;
  // Copies: a handler may add components or children while we walk.
  auto comps = components_;
  for (auto& c : comps) {
    if (c->destroyed_) continue;
    if (becameActive) {
      c->runAwake();
      // Activity is asked again because the awake just run may have switched the object off.
      if (c->enabled_ && activeInHierarchy()) c->runEnable();
    } else {
      c->runDisable();
      c->stopAllRoutines();
    }
  }
  auto kids = children_;
  for (auto& ch : kids)
    if (ch->active_ && ch->parent_ == this) ch->propagateActivation(becameActive);
}

void GameObject::attach(std::shared_ptr<Component> component) {
  component->owner_ = this;
  components_.push_back(component);
  Engine& engine = Engine::get();
  engine.registerComponent(component);
  // Otherwise the component waits for the scene's wake passes or for the object's activation.
  if (!engine.building() && activeInHierarchy()) {
    component->runAwake();
    if (component->enabled_ && activeInHierarchy()) component->runEnable();
  }
}

void GameObject::attachClone(std::shared_ptr<Component> component) {
  // Clones are woken by the activation of the finished copy.
  component->owner_ = this;
  components_.push_back(component);
  Engine::get().registerComponent(component);
}

void GameObject::destroyComponent(Component* component) {
  if (component) Engine::get().markComponentDestroyed(component);
}

// Transform -----------------------------------------------------------------

Quat GameObject::localQuat() const {
  // Compared bit for bit: -0 and +0 degrees make quaternions that differ in the sign of a zero.
  if (!localQuatKnown_ || std::memcmp(&localQuatFor_, &localRotation_, sizeof(Vec3)) != 0) {
    localQuat_ = Quat::fromEuler(localRotation_);
    localQuatFor_ = localRotation_;
    localQuatKnown_ = true;
  }
  return localQuat_;
}

Quat GameObject::worldQuat() const {
  Quat q = localQuat();
  return parent_ ? parent_->worldQuat() * q : q;
}

// The edge shift is added to y on reading and never stored, so localPosition_ stays independent of
// it.
Vec3 GameObject::placedPosition() const {
  if (anchor_ != Anchor::Top && anchor_ != Anchor::Bottom) return localPosition_;
  float shift = Screen::edgeShift(anchor_ == Anchor::Top ? 1 : -1);
  if (shift == 0) return localPosition_;
  return {localPosition_.x, localPosition_.y + shift, localPosition_.z};
}

// Scales, rotates, then moves, and repeats this in each parent. With scale 2, no rotation and
// position (5, 0, 0), the point (1, 0, 0) becomes (7, 0, 0); inverseTransformPoint() undoes the
// steps in reverse.
Vec3 GameObject::transformPoint(Vec3 p) const {
  Vec3 inParent = placedPosition() + localQuat().rotate(Vec3::scaled(localScale_, p));
  return parent_ ? parent_->transformPoint(inParent) : inParent;
}

Vec3 GameObject::inverseTransformPoint(Vec3 world) const {
  Vec3 inParent = parent_ ? parent_->inverseTransformPoint(world) : world;
  Vec3 v = localQuat().inverse().rotate(inParent - placedPosition());
  // An axis scaled to zero can't be undone, so it gives 0 and not an infinity.
  auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

Vec3 GameObject::position() const {
  return parent_ ? parent_->transformPoint(placedPosition()) : placedPosition();
}

void GameObject::setPosition(Vec3 world) {
  Vec3 placed = parent_ ? parent_->inverseTransformPoint(world) : world;
  // Takes out the shift that placedPosition() will add again: for a wanted y of 10 and a shift of
  // 3, 7 is stored.
  Vec3 shift = placedPosition() - localPosition_;
  localPosition_ = {placed.x, placed.y - shift.y, placed.z};
}

Vec3 GameObject::lossyScale() const {
  return parent_ ? Vec3::scaled(parent_->lossyScale(), localScale_) : localScale_;
}

Vec3 GameObject::rotation() const {
  if (parent_) return worldQuat().toEuler();
  // A root's angles depend on its own rotation alone and can be cached; a child's also change with
  // its ancestors.
  if (!rootEulerKnown_ || std::memcmp(&rootEulerFor_, &localRotation_, sizeof(Vec3)) != 0) {
    rootEuler_ = localQuat().toEuler();
    rootEulerFor_ = localRotation_;
    rootEulerKnown_ = true;
  }
  return rootEuler_;
}

void GameObject::setRotation(Vec3 worldDegrees) {
  Quat target = Quat::fromEuler(worldDegrees);
  localRotation_ = parent_ ? (parent_->worldQuat().inverse() * target).toEuler() : worldDegrees;
}

// Hierarchy -----------------------------------------------------------------

GameObject* GameObject::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index].get();
}

int GameObject::siblingIndex() const {
  if (!parent_) return 0;
  for (int i = 0; i < parent_->childCount(); ++i)
    if (parent_->children_[i].get() == this) return i;
  return 0;
}

void GameObject::setParent(GameObject* newParent, bool keepWorldPlacement) {
  if (newParent == parent_) return;
  for (GameObject* p = newParent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Read before the move, since these climb through the old parents.
  Vec3 worldPos = position();
  Vec3 worldRot = rotation();
  Vec3 worldScale = lossyScale();
  bool was = activeInHierarchy();
  Engine& engine = Engine::get();
  // This reference keeps the object alive while neither the old parent nor the new one owns it.
  auto self = engine.detach(this);
  engine.adopt(self, newParent);
  if (keepWorldPlacement) {
    setPosition(worldPos);
    setRotation(worldRot);
    Vec3 ps = newParent ? newParent->lossyScale() : Vec3::one();
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    // A world scale of 6 under a parent scaled by 2 gives a local scale of 3.
    localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
  }
  bool now = activeInHierarchy();
  if (was != now) propagateActivation(now);
}

GameObject* GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

bool GameObject::isUi() const {
  for (const GameObject* o = this; o; o = o->parent_)
    for (auto& c : o->components_)
      if (!c->isDestroyed() && c->rootsInterface()) return true;
  return false;
}

void GameObject::collectSubtree(std::vector<GameObject*>& out) {
  out.push_back(this);
  for (auto& ch : children_) ch->collectSubtree(out);
}

}  // namespace nv
