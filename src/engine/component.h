#pragma once
// Game code attached to an object: Start once before its first frame step, Update every frame
// while its object is shown, and the contacts of its body. What it needs of the frame it reaches
// through `rt()` (engine/runtime.h, in the code that uses it).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

class Object;
class Runtime;
class Scene;

// The fields a scene builder must set on a component, named, so a check over every built scene
// can say which one was missed instead of a label silently staying blank in play.
class Bindings {
 public:
  void Field(std::string_view name, const void* value) {
    if (!value) missing_.emplace_back(name);
  }
  // A list the builder fills: at least `least` entries, none of them null.
  template <class T>
  void List(std::string_view name, const std::vector<T*>& values, size_t least = 1) {
    bool whole = values.size() >= least;
    for (const T* v : values) whole = whole && v != nullptr;
    if (!whole) missing_.emplace_back(name);
  }
  const std::vector<std::string>& missing() const { return missing_; }

 private:
  std::vector<std::string> missing_;
};

class Component {
 public:
  virtual ~Component() = default;
  virtual void Start() {}
  virtual void Update(float /*dt*/) {}
  virtual void OnContactBegin(Object& /*other*/) {}
  // Names every field the scene builder must set (see Bindings).
  virtual void ListBindings(Bindings& /*b*/) const {}

  Object& object() const { return *object_; }
  Runtime& rt() const { return *runtime_; }
  bool started() const { return started_; }

 private:
  friend class Scene;
  friend class Runtime;
  Object* object_ = nullptr;
  Runtime* runtime_ = nullptr;
  bool started_ = false;
};

}  // namespace tav
