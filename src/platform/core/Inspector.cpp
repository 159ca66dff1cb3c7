/*
 * Writes named state fields into the JSON object it was given, with one overload for each kind of
 * value. Numbers JSON cannot hold, and references to nothing or to an object being destroyed,
 * become null, so the field stays present whatever its state. A second write under the same name
 * replaces the first.
 */
#include "platform/core/Inspector.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace nv {

namespace {
// JSON has no NaN or infinity; show them as null rather than break the line.
nlohmann::json number(double v) { return std::isfinite(v) ? nlohmann::json(v) : nlohmann::json(); }
}  // namespace

void Inspector::field(const std::string& n, int v) { out_[n] = v; }
void Inspector::field(const std::string& n, long long v) { out_[n] = v; }
void Inspector::field(const std::string& n, unsigned v) { out_[n] = v; }
void Inspector::field(const std::string& n, float v) { out_[n] = number(v); }
void Inspector::field(const std::string& n, double v) { out_[n] = number(v); }
void Inspector::field(const std::string& n, bool v) { out_[n] = v; }
void Inspector::field(const std::string& n, const char* v) {
  // A JSON string cannot be built from a null pointer, so that case gets an explicit null.
  out_[n] = v ? nlohmann::json(v) : nlohmann::json();
}
void Inspector::field(const std::string& n, const std::string& v) { out_[n] = v; }
void Inspector::field(const std::string& n, const std::vector<std::string>& v) { out_[n] = v; }
void Inspector::field(const std::string& n, const std::vector<int>& v) { out_[n] = v; }
void Inspector::field(const std::string& n, const std::vector<float>& v) {
  auto arr = nlohmann::json::array();
  for (float f : v) arr.push_back(number(f));
  out_[n] = arr;
}
void Inspector::field(const std::string& n, const GameObject* o) {
  out_[n] = (o && !o->isDestroyed()) ? nlohmann::json(o->name()) : nlohmann::json();
}
void Inspector::field(const std::string& n, const Component* c) { field(n, c ? c->gameObject() : nullptr); }
void Inspector::field(const std::string& n, const std::vector<GameObject*>& v) {
  auto arr = nlohmann::json::array();
  // Gone objects keep their place as null, so positions in the array still match the vector.
  for (auto* o : v) arr.push_back((o && !o->isDestroyed()) ? nlohmann::json(o->name()) : nlohmann::json());
  out_[n] = arr;
}

}  // namespace nv
