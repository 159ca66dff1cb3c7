#pragma once
#include <string>
#include <utility>
#include <vector>

namespace nv {

class JavaValue;

// A Java object on the far side of the Android bridge, by handle; null when a call gave nothing.
class JavaObject {
 public:
  JavaObject() = default;
  explicit JavaObject(long long handle) : handle_(handle) {}

  // `new className(args...)`.
  static JavaObject create(const std::string& className, const std::vector<JavaValue>& args);
  static JavaObject create(const std::string& className);

  bool isNull() const { return handle_ == 0; }
  long long handle() const { return handle_; }
  // An instance method; a void method gives a null value.
  JavaValue call(const std::string& method, const std::vector<JavaValue>& args) const;
  JavaValue call(const std::string& method) const;

 private:
  long long handle_ = 0;
};

// What crosses the bridge: nothing (void or null), an int, a string or an object.
class JavaValue {
 public:
  enum class Kind { Null, Int, String, Object };

  JavaValue() = default;
  JavaValue(int value) : kind_(Kind::Int), int_(value) {}  // NOLINT: implicit, like the bridge's arguments
  JavaValue(const char* value) : kind_(Kind::String), string_(value) {}             // NOLINT
  JavaValue(std::string value) : kind_(Kind::String), string_(std::move(value)) {}  // NOLINT
  JavaValue(JavaObject value)
      : kind_(value.isNull() ? Kind::Null : Kind::Object), object_(value) {}  // NOLINT

  Kind kind() const { return kind_; }
  int asInt() const { return int_; }                       // 0 unless an int
  const std::string& asString() const { return string_; }  // empty unless a string
  JavaObject asObject() const { return object_; }          // null unless an object

 private:
  Kind kind_ = Kind::Null;
  int int_ = 0;
  std::string string_;
  JavaObject object_;
};

// A Java class by its full name, e.g. "android.widget.Toast".
class JavaClass {
 public:
  explicit JavaClass(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

  JavaValue getStatic(const std::string& field) const;
  JavaValue callStatic(const std::string& method, const std::vector<JavaValue>& args) const;
  JavaValue callStatic(const std::string& method) const;

 private:
  std::string name_;
};

// The activity the game runs in.
JavaObject currentActivity();

}  // namespace nv
