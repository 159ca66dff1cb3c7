#include "platform/automation/ObjectPath.h"

#include <climits>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/math/Parse.h"

namespace nv {

namespace {

std::vector<std::string> splitSegments(const std::string& path) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t slash = path.find('/', start);
    out.push_back(path.substr(start, slash - start));
    if (slash == std::string::npos) return out;
    start = slash + 1;
  }
}

bool parseIndex(const std::string& segment, int& index) {
  if (segment.size() < 2 || segment[0] != '#') return false;
  long long value = 0;
  if (!parseWholeNumber(segment.substr(1), 0, INT_MAX, value)) return false;
  index = static_cast<int>(value);
  return true;
}

// True when some object of that name exists but none is active, so the error can say which.
bool existsInactive(const std::string& name) {
  for (GameObject* o : Engine::get().objectsNamed(name))
    if (!o->isDestroyed()) return true;
  return false;
}

// The first segment: an object anywhere in the loaded scenes.
GameObject* topObject(const std::string& name, std::string& error) {
  GameObject* object = Engine::get().findActive(name);
  if (!object)
    error = existsInactive(name) ? "object " + quotedText(name) + " is not active"
                                 : "no object named " + quotedText(name);
  return object;
}

// A `#K` segment: the child at index K, whatever its name.
GameObject* childAtIndex(GameObject* object, const std::string& segment, const std::string& walked,
                         const std::string& path, std::string& error) {
  int index = 0;
  if (!parseIndex(segment, index)) {
    error = "bad child index " + quotedText(segment) + " in " + quotedText(path);
    return nullptr;
  }
  if (index >= object->childCount()) {
    error = quotedText(walked) + " has no child " + segment + " (it has " +
            std::to_string(object->childCount()) + ")";
    return nullptr;
  }
  return object->child(index);
}

// A named segment: the first active child of that name, else the first inactive one, so the
// caller can say it is not active.
GameObject* childNamed(GameObject* object, const std::string& segment, const std::string& walked,
                       std::string& error) {
  GameObject* next = nullptr;
  GameObject* inactive = nullptr;
  for (int k = 0; k < object->childCount() && !next; ++k) {
    GameObject* c = object->child(k);
    if (c->isDestroyed() || c->name() != segment) continue;
    if (c->activeSelf()) next = c;
    else if (!inactive) inactive = c;
  }
  if (!next) next = inactive;
  if (!next) error = quotedText(walked) + " has no child named " + quotedText(segment);
  return next;
}

}  // namespace

GameObject* resolveObjectPath(const std::string& path, std::string& error) {
  std::vector<std::string> segments = splitSegments(path);
  for (auto& s : segments)
    if (s.empty()) {
      error = "empty segment in object path " + quotedText(path);
      return nullptr;
    }

  GameObject* object = topObject(segments[0], error);
  if (!object) return nullptr;
  std::string walked = segments[0];
  for (size_t i = 1; i < segments.size(); ++i) {
    const std::string& segment = segments[i];
    GameObject* next = segment[0] == '#' ? childAtIndex(object, segment, walked, path, error)
                                         : childNamed(object, segment, walked, error);
    if (!next) return nullptr;
    walked += "/" + segment;
    if (next->isDestroyed() || !next->activeInHierarchy()) {
      error = "object " + quotedText(walked) + " is not active";
      return nullptr;
    }
    object = next;
  }
  return object;
}

}  // namespace nv
