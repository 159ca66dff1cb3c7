#pragma once
#include <functional>
#include <string>
#include <vector>

namespace nv {

class GameObject;

// Scenes are registered by name with the code that builds their objects. Loading one tears down
// every object not marked to survive, with its delayed calls, routines and tweens.
class Scenes {
 public:
  using Builder = std::function<void()>;
  static void add(const std::string& name, Builder build);
  static bool has(const std::string& name);
  static std::vector<std::string> names();
  // Takes effect at the end of the current frame, after every update of this frame.
  static void load(const std::string& name);
  static const std::string& activeName();
  // Keeps a root object (and its children) alive across scene loads.
  static void keepAcrossLoads(GameObject* root);
};

}  // namespace nv
