#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace nv {

class GameObject;

// The main loop and the object world. `frame()` runs one engine frame; the game's loops call it
// through stepFrame() (platform/app/Subsystems.h), which runs a full-screen ad's time instead while one
// shows. A frame runs, in this order:
//   1. time advances by the frame step
//   2. Input hooks: queued input is applied; pointer-down goes to the topmost interface object
//      that catches the pointer, else to the nearest collider under it
//   3. Early hooks: the ad network and the system's toasts advance; queued ad events are delivered
//   4. Physics hooks: 2D physics steps and reports collision-begin events
//   5. start() for components not yet started, then update() for every active, enabled component,
//      both in creation order
//   6. due delayed calls (by due time, then request order), then routines waiting on seconds, then
//      routines waiting for a frame
//   7. Late hooks: tweens advance, sound keeps in step, settings a locked file held back are
//      written again
//   8. routines waiting for the end of the frame
//   9. objects destroyed this frame are torn down; a requested scene load happens
// Drawing is not part of it: the caller builds the draw list after the frame (DrawList::build) and
// the window presents it when it differs from the last one.
class Engine {
 public:
  static Engine& get();

  // Puts the whole world back to a fresh process state (used by tests only): no objects, no scene,
  // time zero, every registered hook and scene kept.
  void resetWorld();

  void frame(double step);
  double time() const { return time_; }
  float deltaTime() const { return deltaTime_; }
  long long frameCount() const { return frameCount_; }

  // Scenes: game code registers and loads them through Scenes (Scene.h).
  void loadNow(const std::string& name);  // tears down and builds at once (start-up and tests)
  const std::string& activeScene() const { return activeScene_; }
  // How many scene loads have happened; a load asked for while a full-screen ad stands in front
  // of the game waits, so this tells a caller whether its load has happened yet.
  long long loadCount() const { return loadCount_; }
  // Frame time at which the active scene was loaded, and how many frames the scene before it
  // lasted (0 for the first scene of the process).
  double loadedAt() const { return loadedAt_; }
  long long previousSceneFrames() const { return previousSceneFrames_; }
  // The last frame ended with a scene load: its new scene has woken but not yet started, so the
  // window keeps showing what it showed before rather than draw it unstarted.
  bool loadedThisFrame() const { return loadedThisFrame_; }

  // Objects: roots of the active scene, then the survivors, each in creation order.
  std::vector<GameObject*> roots() const;
  void forEachObject(const std::function<void(GameObject*)>& visit) const;  // hierarchy order
  GameObject* findActive(const std::string& name) const;
  // Every object of that name, destroyed ones too, in hierarchy order (what forEachObject visits).
  // The list holds until the hierarchy next changes: copy it before changing anything.
  const std::vector<GameObject*>& objectsNamed(const std::string& name) const;
  template <class T>
  std::vector<T*> findAll() const {
    std::vector<T*> out;
    for (auto& w : components_)
      if (auto c = w.lock())
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) out.push_back(t);
    return out;
  }

  // Where in the frame a subsystem's hook runs (the numbered steps above); hooks of one stage run
  // in the order they were added.
  enum class Stage { Input, Early, Physics, Late };
  void addHook(Stage stage, std::function<void()> hook);

  // Application pause / resume notification: the pause hooks first, in the order they were added,
  // then every live component.
  void addPauseHook(std::function<void(bool paused)> hook);
  void notifyPause(bool paused);
  bool applicationPaused() const { return applicationPaused_; }  // the last notification said so

  // Changes whenever the hierarchy changes (an object added, removed, renamed, moved or marked
  // destroyed, a component added or removed): what was gathered at one version still holds.
  long long structureVersion() const { return structureVersion_; }

 private:
  // The objects' own side of the engine: only GameObject and Component reach these.
  friend class GameObject;
  friend class Component;
  GameObject* createObject(const std::string& name, GameObject* parent);
  void adopt(std::shared_ptr<GameObject> object, GameObject* parent);
  std::shared_ptr<GameObject> detach(GameObject* object);
  void registerComponent(const std::shared_ptr<Component>& c);
  void markDestroyed(GameObject* object);
  void markComponentDestroyed(Component* component);
  // What was gathered from the hierarchy (the index of names, a list of colliders) is stale.
  void objectsChanged() { ++structureVersion_; }
  bool building() const { return building_; }
  // The lists of components that may update and that hold routines.
  void listUpdater(Component* c, bool on) { relist(updaters_, c, on); }
  void listRoutines(Component* c, bool on) { relist(routineOwners_, c, on); }
  // Delayed calls, behind Component::invoke.
  void schedule(Component* owner, const std::string& method, float delay, std::function<void()> call);
  void cancel(const Component* owner, const std::string* method);
  bool isScheduled(const Component* owner, const std::string& method) const;
  // Behind Scenes, the one way game code registers and loads scenes.
  friend class Scenes;
  void addScene(const std::string& name, Scenes::Builder build);
  bool hasScene(const std::string& name) const { return scenes_.count(name) != 0; }
  std::vector<std::string> sceneNames() const;
  void requestLoad(const std::string& name) {
    pendingLoad_ = name;
    hasPendingLoad_ = true;
  }
  void keepAcrossLoads(GameObject* root);

  Engine() = default;
  ~Engine();

  struct PendingCall {
    std::weak_ptr<Component> owner;
    std::string method;
    double due;
    long long order;
    std::function<void()> call;
  };
  struct Root {
    std::shared_ptr<GameObject> object;
    bool survivor;
  };

  double time_ = 0;
  float deltaTime_ = 0;
  long long frameCount_ = 0;
  long long serial_ = 0;
  long long loadCount_ = 0;
  double loadedAt_ = 0;
  long long loadedAtFrame_ = -1;
  long long previousSceneFrames_ = 0;

  std::map<std::string, Scenes::Builder> scenes_;
  std::string activeScene_;
  std::string pendingLoad_;
  bool hasPendingLoad_ = false;
  bool building_ = false;

  std::vector<Root> roots_;
  // Objects by name, rebuilt in one walk when the hierarchy changed since: bots and scripts look
  // objects up by name every frame while the hierarchy changes only now and then.
  long long structureVersion_ = 0;
  mutable long long indexedVersion_ = -1;
  mutable std::unordered_map<std::string, std::vector<GameObject*>> byName_;
  std::vector<std::weak_ptr<Component>> components_;
  // Components that are awake, enabled and not destroyed, and components with routines, both in
  // creation order, kept as their state changes so a frame walks only what may run. A component
  // leaves these before it is freed.
  std::vector<Component*> updaters_;
  std::vector<Component*> routineOwners_;
  // Components that joined updaters_ so far, and what that count and the objects' activity
  // stood at when the start pass last ran (see runStartsAndUpdates).
  long long updatersJoined_ = 0;
  long long joinedAtStartPass_ = -1;
  long long activityAtStartPass_ = -1;
  std::vector<PendingCall> calls_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<std::weak_ptr<Component>> componentDestroyQueue_;
  // While above zero, destroyed objects wait in the queue: a frame, a scene's wake passes or a pause
  // notification may still be walking them. Outside all of those a destroy happens at once.
  int deferDepth_ = 0;
  bool loadedThisFrame_ = false;
  bool applicationPaused_ = false;
  class DeferScope;
  std::array<std::vector<std::function<void()>>, 4> hooks_;
  std::vector<std::function<void(bool)>> pauseHooks_;

  void runHooks(Stage stage);
  void runStartsAndUpdates();
  void runDueCalls();
  void resumeRoutines(Routine::Wait which);
  void flushDestroyed();
  void tearDown(GameObject* object);
  void pruneComponents();
  void relist(std::vector<Component*>& list, Component* c, bool on);
  template <class Visit>
  void forEachListed(std::vector<Component*>& list, Visit visit);
  void build(const std::string& name);
  void indexNames() const;
};

}  // namespace nv
