#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace nv {

class Component;
class GameObject;

// Collects a component's state fields for the automation `dump` command, under the field names
// the game was designed with.
class Inspector {
 public:
  explicit Inspector(nlohmann::json& out) : out_(out) {}
  void field(const std::string& name, int value);
  void field(const std::string& name, long long value);
  void field(const std::string& name, unsigned value);
  void field(const std::string& name, float value);
  void field(const std::string& name, double value);
  void field(const std::string& name, bool value);
  void field(const std::string& name, const char* value);
  void field(const std::string& name, const std::string& value);
  void field(const std::string& name, const std::vector<std::string>& values);
  void field(const std::string& name, const std::vector<int>& values);
  void field(const std::string& name, const std::vector<float>& values);
  // An object reference shows as the object's name, or null.
  void field(const std::string& name, const GameObject* object);
  void field(const std::string& name, const std::vector<GameObject*>& objects);
  // A component reference shows as its object's name, or null.
  void field(const std::string& name, const Component* component);

 private:
  nlohmann::json& out_;
};

}  // namespace nv
