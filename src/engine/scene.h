#pragma once
// A scene: it owns its objects and the components attached to them, and steps them for the
// Runtime that loaded it.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

namespace tav {

class Runtime;

class Scene {
 public:
  Scene(Runtime& rt, std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  Object& root() { return *root_; }
  const Object& root() const { return *root_; }
  Runtime& rt() { return rt_; }

  // A scene that times reactions takes every frame's real length: a back-end that shortens a
  // long frame (a stall) to keep motion smooth must not do so here, or the reaction would look
  // faster than it was. Time the window spent hidden is still left out.
  bool realTimeFrames = false;

  template <class T, class... Args>
  T& Add(Object& owner, Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(owner, std::move(c));
    return ref;
  }
  // The first component of that type on `owner`, or null.
  template <class T>
  T* Get(const Object& owner) const {
    for (const auto& c : components_)
      if (c->object_ == &owner)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // The first component of that type in the scene, or null.
  template <class T>
  T* FindComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  std::vector<Component*> ComponentsOf(const Object& owner) const;
  // Every component of the scene, in creation order.
  std::vector<Component*> Components() const;

  // The first object with that name, depth first from the root.
  Object* Find(std::string_view objName) { return root_->FindByName(objName); }

  // Frame steps, called by the Runtime.
  void StartPending();
  void UpdateAll(float dt);
  void ContactStep();
  void RemoveDestroyed();

 private:
  friend class Object;
  void Attach(Object& owner, std::unique_ptr<Component> c);
  Runtime& rt_;
  std::string name_;
  int buildIndex_;
  std::unique_ptr<Object> root_;
  std::vector<std::unique_ptr<Component>> components_;
  std::set<std::pair<const Object*, const Object*>> touching_;
};

}  // namespace tav
