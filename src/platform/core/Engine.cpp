/*
 * Runs the game world frame by frame and owns its root objects, delayed calls, scenes and hooks.
 * Components and delayed calls take their numbers from one rising counter, which keeps the update
 * and routine lists in creation order and lets a walk tell newcomers from those present at its
 * start. Destroy requests made while objects are being walked are queued and torn down later. A
 * requested scene load waits for the frame's end, when old roots go, the builder runs and the new
 * objects wake together.
 */
#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/Events.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace nv {

namespace {
// Ten steps of 0.1 add up to 0.9999999999999999, so without this slack a call due at 1.0 would
// slip to the eleventh frame.
constexpr double kDueEpsilon = 1e-6;  // frame times are sums of float steps
}

// Holds back destruction while it lives. Scopes nest, as when a frame loads a scene and build()
// opens its own; just the outermost one flushes on leaving.
class Engine::DeferScope {
 public:
  explicit DeferScope(Engine& e) : engine_(e) { ++engine_.deferDepth_; }
  ~DeferScope() {
    if (--engine_.deferDepth_ == 0) engine_.flushDestroyed();
  }
  DeferScope(const DeferScope&) = delete;
  DeferScope& operator=(const DeferScope&) = delete;

 private:
  Engine& engine_;
};

Engine& Engine::get() {
  static Engine engine;
  return engine;
}

Engine::~Engine() {
  // The objects go after this body; their components must not reach back into the lists.
  for (Component* c : updaters_) c->listedUpdater_ = false;
  for (Component* c : routineOwners_) c->listedRoutines_ = false;
  updaters_.clear();
  routineOwners_.clear();
}

namespace {
bool bySerial(const Component* c, long long serial) { return c->creationSerial() < serial; }
}  // namespace

// Keeps the list sorted by creation serial, so a binary search finds the component or its place.
// Asking for the state it already has changes nothing. Joins are counted for the start pass in
// runStartsAndUpdates().
void Engine::relist(std::vector<Component*>& list, Component* c, bool on) {
  auto it = std::lower_bound(list.begin(), list.end(), c->createdSerial_, bySerial);
  bool there = it != list.end() && *it == c;
  if (on && !there && &list == &updaters_) ++updatersJoined_;
  if (on && !there) list.insert(it, c);
  else if (!on && there) list.erase(it);
}

// Visits, in creation order, the members of `list` created before the call; members may join or
// leave while it runs (a joiner after the cursor is visited, as it would be in a fresh walk).
template <class Visit>
void Engine::forEachListed(std::vector<Component*>& list, Visit visit) {
  const long long newest = serial_;
  size_t i = 0;
  while (i < list.size()) {
    long long serial = list[i]->createdSerial_;
    if (serial > newest) break;
    visit(list[i]);
    // The visit may have shifted the list. With serials 3, 5 and 8, removing 3 while visiting 5
    // leaves 8 at index 1; the serial differs, so the search for 6 finds 8, which a plain step
    // would skip.
    if (i < list.size() && list[i]->createdSerial_ == serial) ++i;
    else i = std::lower_bound(list.begin(), list.end(), serial + 1, bySerial) - list.begin();
  }
}

float Time::deltaTime() { return Engine::get().deltaTime(); }
float Time::time() { return static_cast<float>(Engine::get().time()); }
double Time::timeExact() { return Engine::get().time(); }
long long Time::frameCount() { return Engine::get().frameCount(); }

void Scenes::add(const std::string& name, Builder build) { Engine::get().addScene(name, std::move(build)); }
bool Scenes::has(const std::string& name) { return Engine::get().hasScene(name); }
std::vector<std::string> Scenes::names() { return Engine::get().sceneNames(); }
void Scenes::load(const std::string& name) { Engine::get().requestLoad(name); }
const std::string& Scenes::activeName() { return Engine::get().activeScene(); }
void Scenes::keepAcrossLoads(GameObject* root) { Engine::get().keepAcrossLoads(root); }

// Tears down first, then empties the lists and queues. The serial, load and structure counters
// keep rising, so a name index built earlier still counts as stale.
void Engine::resetWorld() {
  for (auto& r : roots_) tearDown(r.object.get());
  roots_.clear();
  objectsChanged();
  components_.clear();
  updaters_.clear();
  routineOwners_.clear();
  calls_.clear();
  destroyQueue_.clear();
  componentDestroyQueue_.clear();
  activeScene_.clear();
  pendingLoad_.clear();
  hasPendingLoad_ = false;
  building_ = false;
  loadedThisFrame_ = false;
  applicationPaused_ = false;
  time_ = 0;
  deltaTime_ = 0;
  frameCount_ = 0;
  loadedAt_ = 0;
  loadedAtFrame_ = -1;
  previousSceneFrames_ = 0;
}

void Engine::addScene(const std::string& name, Scenes::Builder build) { scenes_[name] = std::move(build); }

std::vector<std::string> Engine::sceneNames() const {
  std::vector<std::string> out;
  for (auto& [name, b] : scenes_) out.push_back(name);
  return out;
}

void Engine::addHook(Stage stage, std::function<void()> hook) {
  hooks_[static_cast<size_t>(stage)].push_back(std::move(hook));
}

void Engine::addPauseHook(std::function<void(bool)> hook) { pauseHooks_.push_back(std::move(hook)); }

void Engine::runHooks(Stage stage) {
  for (auto& h : hooks_[static_cast<size_t>(stage)]) h();
}

// Frame ----------------------------------------------------------------------

void Engine::frame(double step) {
  loadedThisFrame_ = false;
  DeferScope defer(*this);
  ++frameCount_;
  deltaTime_ = static_cast<float>(step);
  time_ += step;

  runHooks(Stage::Input);
  runHooks(Stage::Early);
  runHooks(Stage::Physics);
  runStartsAndUpdates();
  runDueCalls();
  resumeRoutines(Routine::Wait::Seconds);
  resumeRoutines(Routine::Wait::NextFrame);
  runHooks(Stage::Late);
  resumeRoutines(Routine::Wait::EndOfFrame);
  // Not left to the scope, which ends after the load: loadNow() empties the destroy queue, and a
  // surviving object waiting in it would never be torn down.
  flushDestroyed();
  if (hasPendingLoad_) {
    // Cleared before the load, so a load requested while the new scene is built or woken stays
    // pending for the next frame.
    hasPendingLoad_ = false;
    loadNow(pendingLoad_);
    loadedThisFrame_ = true;
  }
}

void Engine::runStartsAndUpdates() {
  // Components added during this pass wait for the next frame.
  const long long newest = serial_;
  // forEachListed() sets its own limit as each pass begins. This one, taken before both, also
  // keeps a component created by a start() out of this frame's updates.
  auto old = [newest](Component* c) { return c->createdSerial_ <= newest; };
  // A component can only become ready to start by joining the list or by a change of activity;
  // with neither since the last pass, that pass has started everything it could.
  if (updatersJoined_ != joinedAtStartPass_ || GameObject::activityVersion_ != activityAtStartPass_) {
    // Recorded before the walk, so a component that joins or an activity change made during it
    // leaves the numbers unequal and brings another start pass next frame.
    joinedAtStartPass_ = updatersJoined_;
    activityAtStartPass_ = GameObject::activityVersion_;
    forEachListed(updaters_, [&](Component* c) {
      if (old(c) && !c->started_ && c->awoken_ && c->isActiveAndEnabled()) c->runStart();
    });
  }
  forEachListed(updaters_, [&](Component* c) {
    if (old(c) && c->started_ && c->isActiveAndEnabled()) c->runUpdate();
  });
}

// A negative delay counts as zero. With no delay, a call requested in update() runs later in the
// same frame, while one requested by a due call waits for the next.
void Engine::schedule(Component* owner, const std::string& method, float delay, std::function<void()> call) {
  if (!owner || owner->isDestroyed()) return;
  calls_.push_back(
      {owner->weak_from_this(), method, time_ + std::max(0.0f, delay), ++serial_, std::move(call)});
}

void Engine::cancel(const Component* owner, const std::string* method) {
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                              [&](const PendingCall& p) {
                                auto o = p.owner.lock();
                                return o.get() == owner && (!method || p.method == *method);
                              }),
               calls_.end());
}

bool Engine::isScheduled(const Component* owner, const std::string& method) const {
  for (auto& p : calls_)
    if (p.owner.lock().get() == owner && p.method == method) return true;
  return false;
}

void Engine::runDueCalls() {
  if (std::none_of(calls_.begin(), calls_.end(),
                   [this](const PendingCall& p) { return time_ >= p.due - kDueEpsilon; }))
    return;
  // The calls are split off before any runs, so one that schedules or cancels changes calls_ and
  // not the vector being walked.
  std::vector<PendingCall> due;
  std::vector<PendingCall> rest;
  for (auto& p : calls_) {
    if (p.owner.expired()) continue;
    (time_ >= p.due - kDueEpsilon ? due : rest).push_back(std::move(p));
  }
  calls_ = std::move(rest);
  // Calls due at the same time fall back on request order: two due at 2.0 with orders 14 and 15
  // run as 14, then 15.
  std::sort(due.begin(), due.end(), [](const PendingCall& a, const PendingCall& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (auto& p : due) {
    auto owner = p.owner.lock();
    // An earlier call in the batch may have destroyed this owner. The locked pointer keeps the
    // component alive until its own call returns.
    if (!owner || owner->isDestroyed()) continue;
    p.call();
  }
}

void Engine::resumeRoutines(Routine::Wait which) {
  forEachListed(routineOwners_, [which](Component* c) {
    if (c->isDestroyed() || c->routines_.empty()) return;
    if (!c->owner_ || !c->owner_->activeInHierarchy()) return;
    c->resumeRoutines(which);
  });
}

void Engine::notifyPause(bool paused) {
  applicationPaused_ = paused;
  for (auto& hook : pauseHooks_) hook(paused);
  DeferScope defer(*this);
  // Strong copies keep the components alive through the walk and let handlers add others, which
  // are not notified.
  std::vector<std::shared_ptr<Component>> live;
  for (auto& w : components_)
    if (auto c = w.lock()) live.push_back(std::move(c));
  for (auto& c : live)
    if (!c->isDestroyed() && c->awoken_) c->onApplicationPause(paused);
}

// Objects --------------------------------------------------------------------

GameObject* Engine::createObject(const std::string& name, GameObject* parent) {
  std::shared_ptr<GameObject> object(new GameObject());
  object->name_ = name;
  GameObject* raw = object.get();
  adopt(std::move(object), parent);
  return raw;
}

// The object must already be out of its old place. A new root starts without the survivor mark, so
// a kept root moved under a parent and back loses it.
void Engine::adopt(std::shared_ptr<GameObject> object, GameObject* parent) {
  objectsChanged();
  GameObject::activityChanged();
  object->parent_ = parent;
  if (parent) {
    parent->children_.push_back(std::move(object));
  } else {
    roots_.push_back({std::move(object), false});
  }
}

// Takes a strong reference before erasing the owning entry, which could otherwise free the object.
// The result is null when the object isn't found where its parent says.
std::shared_ptr<GameObject> Engine::detach(GameObject* object) {
  objectsChanged();
  GameObject::activityChanged();
  std::shared_ptr<GameObject> self;
  if (object->parent_) {
    auto& kids = object->parent_->children_;
    auto it = std::find_if(kids.begin(), kids.end(), [&](auto& k) { return k.get() == object; });
    if (it != kids.end()) {
      self = *it;
      kids.erase(it);
    }
  } else {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.object.get() == object; });
    if (it != roots_.end()) {
      self = it->object;
      roots_.erase(it);
    }
  }
  object->parent_ = nullptr;
  return self;
}

void Engine::keepAcrossLoads(GameObject* object) {
  if (!object) return;
  GameObject* root = object->root();
  for (auto& r : roots_)
    if (r.object.get() == root) r.survivor = true;
  objectsChanged();  // survivors come after the scene's roots
}

void Engine::registerComponent(const std::shared_ptr<Component>& c) {
  objectsChanged();
  // Numbered before the sync calls, which may put the component on lists sorted by this number.
  c->createdSerial_ = ++serial_;
  components_.push_back(c);
  c->syncUpdater();
  c->syncRoutines();
}

std::vector<GameObject*> Engine::roots() const {
  std::vector<GameObject*> out;
  for (auto& r : roots_)
    if (!r.survivor && !r.object->destroyed_) out.push_back(r.object.get());
  for (auto& r : roots_)
    if (r.survivor && !r.object->destroyed_) out.push_back(r.object.get());
  return out;
}

void Engine::forEachObject(const std::function<void(GameObject*)>& visit) const {
  std::function<void(GameObject*)> walk = [&](GameObject* o) {
    visit(o);
    for (int i = 0; i < o->childCount(); ++i) walk(o->child(i));
  };
  for (GameObject* r : roots()) walk(r);
}

void Engine::indexNames() const {
  if (indexedVersion_ == structureVersion_) return;
  for (auto& [name, list] : byName_) list.clear();
  std::vector<GameObject*> stack;
  size_t objects = 0;
  for (GameObject* r : roots()) {
    stack.push_back(r);
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      byName_[o->name()].push_back(o);
      ++objects;
      // Pushed last to first, so the first child is popped next and its whole subtree comes before
      // its sibling, the same order as forEachObject().
      for (int i = o->childCount() - 1; i >= 0; --i) stack.push_back(o->child(i));
    }
  }
  // Names no object carries any more go once they outnumber the living.
  if (byName_.size() > 2 * objects + 64)
    for (auto it = byName_.begin(); it != byName_.end();)
      it = it->second.empty() ? byName_.erase(it) : std::next(it);
  indexedVersion_ = structureVersion_;
}

const std::vector<GameObject*>& Engine::objectsNamed(const std::string& name) const {
  static const std::vector<GameObject*> none;
  indexNames();
  auto it = byName_.find(name);
  return it == byName_.end() ? none : it->second;
}

GameObject* Engine::findActive(const std::string& name) const {
  // The first in hierarchy order that is active with no destroyed object above it.
  for (GameObject* o : objectsNamed(name)) {
    bool found = true;
    for (const GameObject* up = o; up && found; up = up->parent())
      found = up->activeSelf() && !up->isDestroyed();
    if (found) return o;
  }
  return nullptr;
}

void Engine::markDestroyed(GameObject* object) {
  if (!object || object->destroyed_ || object->pendingDestroy_) return;
  object->pendingDestroy_ = true;
  objectsChanged();
  destroyQueue_.push_back(object);
  if (deferDepth_ == 0) flushDestroyed();
}

void Engine::markComponentDestroyed(Component* component) {
  if (!component || component->destroyed_) return;
  objectsChanged();
  componentDestroyQueue_.push_back(component->weak_from_this());
  if (deferDepth_ == 0) flushDestroyed();
}

// Disables the whole subtree before destroying any of it. Component lists are copied because
// handlers may change them. The object stays in the hierarchy; taking it out is the caller's job.
void Engine::tearDown(GameObject* object) {
  objectsChanged();
  std::vector<GameObject*> all;
  object->collectSubtree(all);
  for (GameObject* o : all)
    for (auto& c : std::vector<std::shared_ptr<Component>>(o->components_)) c->runDisable();
  for (GameObject* o : all) {
    for (auto& c : std::vector<std::shared_ptr<Component>>(o->components_)) c->runDestroy();
    o->destroyed_ = true;
    // Comes after the flag, since activeInHierarchy() caches its answer per activity version and
    // must now read it anew.
    GameObject::activityChanged();
  }
}

void Engine::flushDestroyed() {
  if (componentDestroyQueue_.empty() && destroyQueue_.empty()) return;
  auto comps = std::move(componentDestroyQueue_);
  componentDestroyQueue_.clear();
  for (auto& w : comps) {
    auto c = w.lock();
    if (!c || c->destroyed_) continue;
    c->runDestroy();
    if (GameObject* o = c->owner_) {
      auto& v = o->components_;
      v.erase(std::remove(v.begin(), v.end(), c), v.end());
      objectsChanged();
    }
  }
  // Destroying can queue more (onDestroy handlers); repeat until quiet.
  while (!destroyQueue_.empty()) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    // Keeps torn-down objects alive until the batch is done. If a parent and its child are both
    // queued, the child is already destroyed when its turn comes, yet its raw pointer must still
    // be readable.
    std::vector<std::shared_ptr<GameObject>> released;
    for (GameObject* o : queue) {
      if (o->destroyed_) continue;
      auto keep = o->shared_from_this();
      tearDown(o);
      released.push_back(detach(o));
    }
  }
  pruneComponents();
  // Calls whose owner is now gone would never run; drop them with it.
  calls_.erase(
      std::remove_if(calls_.begin(), calls_.end(), [](const PendingCall& p) { return p.owner.expired(); }),
      calls_.end());
}

void Engine::pruneComponents() {
  components_.erase(std::remove_if(components_.begin(), components_.end(),
                                   [](const std::weak_ptr<Component>& w) {
                                     auto c = w.lock();
                                     return !c || c->destroyed_;
                                   }),
                    components_.end());
}

// Scenes ---------------------------------------------------------------------

void Engine::loadNow(const std::string& name) {
  if (!hasScene(name)) {
    Log::write("no scene named \"" + name + "\"");
    return;
  }
  std::vector<std::shared_ptr<GameObject>> old;
  for (auto& r : roots_)
    if (!r.survivor) old.push_back(r.object);
  for (auto& o : old) tearDown(o.get());
  roots_.erase(
      std::remove_if(roots_.begin(), roots_.end(), [](const Root& r) { return r.object->destroyed_; }),
      roots_.end());
  // These raw pointers must go before the objects are freed on the next line. That release also
  // lets the owners of old calls expire, which the sweep below looks for.
  destroyQueue_.clear();
  old.clear();
  pruneComponents();
  calls_.erase(
      std::remove_if(calls_.begin(), calls_.end(), [](const PendingCall& p) { return p.owner.expired(); }),
      calls_.end());
  build(name);
}

void Engine::build(const std::string& name) {
  activeScene_ = name;
  ++loadCount_;
  // A scene loaded at frame 120 and replaced at frame 300 gives 180.
  previousSceneFrames_ = loadedAtFrame_ < 0 ? 0 : frameCount_ - loadedAtFrame_;
  loadedAtFrame_ = frameCount_;
  loadedAt_ = time_;
  PlatformEvents::record({{"type", "scene"}, {"name", name}});
  // Roots that survived the load stay at the front, so what the builder adds begins at this index.
  size_t firstNew = roots_.size();
  // While set, attach() and propagateActivation() wake nothing and leave it to the passes below.
  building_ = true;
  scenes_[name]();
  building_ = false;
  DeferScope defer(*this);
  // Wake the new scene as a whole, so every awake sees the fields its builder set.
  std::vector<GameObject*> fresh;
  // Objects made later by an awake handler aren't in this list, but building_ is off again, so
  // attach() wakes their components itself.
  for (size_t i = firstNew; i < roots_.size(); ++i) roots_[i].object->collectSubtree(fresh);
  for (GameObject* o : fresh) {
    if (o->destroyed_ || !o->activeInHierarchy()) continue;
    for (auto& c : std::vector<std::shared_ptr<Component>>(o->components_)) c->runAwake();
  }
  // A separate pass, so the whole scene is awake before this enabling begins. Activity is checked
  // again because an awake may have changed it.
  for (GameObject* o : fresh) {
    if (o->destroyed_ || !o->activeInHierarchy()) continue;
    for (auto& c : std::vector<std::shared_ptr<Component>>(o->components_))
      if (c->enabled_) c->runEnable();
  }
}

}  // namespace nv
