#pragma once
#include <string>

namespace nv {

class GameObject;

// Resolves an automation path: the first segment is an object name looked up in every loaded scene
// (first active match in hierarchy order); each further segment is a direct child, by name (its
// first active child of that name) or as `#K`, the child at index K. Only active objects resolve.
// Returns null with `error` set when the path names nothing active.
GameObject* resolveObjectPath(const std::string& path, std::string& error);

}  // namespace nv
