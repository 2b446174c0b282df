// A scene object: name, tag, layer, shown or hidden, a place in the parent-child hierarchy, a
// transform (position, rotation about z, scale) and its components.
//
// Ownership: the Engine owns every object; create them with Engine::createObject or a template and
// end them with Engine::destroy (deferred to the end of the frame). Parents do not own children:
// the hierarchy only links objects, so reparenting moves nothing in memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object_index.h"

namespace engine {

class GameObject;

// A reference to an object that turns into nullptr once the object is freed (at the end of the
// frame in which it was destroyed); for references that may outlive what they name.
class ObjectRef {
public:
  ObjectRef() = default;
  ObjectRef(GameObject* object);  // NOLINT: implicit, as assigning a plain pointer reads naturally
  GameObject* get() const { return life_.expired() ? nullptr : object_; }
  explicit operator bool() const { return get() != nullptr; }
  GameObject* operator->() const { return get(); }
  friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.get() == b.get(); }

private:
  GameObject* object_ = nullptr;
  std::weak_ptr<const int> life_;
};

class GameObject {
public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  Engine& engine() const { return *engine_; }
  // Unique within the engine's life, rising in creation order.
  std::uint64_t id() const { return id_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer);

  // Shown or hidden. A hidden object hides its children too.
  bool activeSelf() const { return active_; }
  // Kept, as the world transform is, until this object or a parent is shown, hidden or reparented.
  bool activeInHierarchy() const { return shownStale_ ? updateShown() : shown_; }
  void setActive(bool active);
  // An object that rises when shown (a dialog) moves, each time it is shown, to just after the
  // last of its siblings that also rise: of two dialogs, the one shown later draws above (and takes
  // the pointer first). Siblings that do not rise keep their places.
  bool risesWhenShown = false;

  // Marked by Engine::destroy; the object goes at the end of the frame and queries skip it now.
  bool isBeingDestroyed() const { return destroying_; }

  // --- hierarchy
  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  // Makes this a child of `parent` (nullptr: a root object), by default keeping its world position
  // and rotation. Throws when `parent` is this object or one of its descendants.
  void setParent(GameObject* parent, bool keepWorldTransform = true);
  // The direct child with this name, or nullptr.
  GameObject* findChild(std::string_view name) const;
  // The descendant at a path of names separated by '/' ("Panel/Stars/Star1"), or nullptr.
  GameObject* find(std::string_view path) const;
  // True when this object is `other` or lies below it.
  bool isDescendantOf(const GameObject& other) const;

  // --- transform; positions are in world units, rotation in radians about z
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p);
  float localRotation() const { return localRotation_; }
  void setLocalRotation(float radians);
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s);
  // The world transform is kept from the last time it was worked out, until this object's or a
  // parent's transform or parent changes; it is worked out with the same operations, in the same
  // order, as a walk up the parents would be, so the floats are those of such a walk.
  Vec3 position() const;            // world position
  void setPosition(Vec3 world);
  float rotation() const;           // world rotation
  void setRotation(float radians);  // world rotation
  Vec3 lossyScale() const;          // world scale
  // Maps a point from this object's local space to world space.
  Vec3 transformPoint(Vec3 local) const;

  // --- components
  // Adds a component; its onCreate runs now (or after the template copy being built is complete).
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    owned->class_ = ObjectIndex::numberOf<T>();
    T& ref = *owned;
    attach(std::move(owned));
    return ref;
  }
  // The first component of type T on this object, or nullptr. Answers are remembered per type
  // until a component is added (components are never taken off an object): the front end and the
  // layout ask the same few questions of every object every frame, and a dynamic_cast that fails
  // compares type names.
  template <class T>
  T* getComponent() const {
    const std::type_info* type = &typeid(T);
    for (const Lookup& l : lookups_)
      if (l.type == type) return static_cast<T*>(l.found);
    T* found = nullptr;
    for (const auto& c : components_)
      if ((found = dynamic_cast<T*>(c.get()))) break;
    lookups_.push_back({type, found});
    return found;
  }
  // The first component of type T on this object or its descendants, depth first, self first.
  // Hidden descendants are skipped unless includeHidden.
  template <class T>
  T* getComponentInChildren(bool includeHidden = false) const {
    if (!includeHidden && !active_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (GameObject* child : children_) {
      if (auto* t = child->getComponentInChildren<T>(includeHidden)) return t;
    }
    return nullptr;
  }
  // Every component of type T on this object and its descendants, depth first (hidden ones only
  // with includeHidden).
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeHidden = false) const {
    std::vector<T*> out;
    collect<T>(out, includeHidden);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
  friend class Engine;
  friend class ObjectRef;
  GameObject(Engine& engine, std::uint64_t id, std::string name);
  void attach(std::unique_ptr<Component> component);
  void transformChanged();
  // The world transform, with the cosine and sine of its rotation.
  struct World {
    Vec3 position;
    float rotation = 0.0f;
    float cos = 1.0f;
    float sin = 0.0f;
    Vec3 scale;
  };
  const World& world() const {
    if (worldStale_) updateWorld();
    return world_;
  }
  void updateWorld() const;
  bool updateShown() const;
  // rotateZ by a world rotation, with the cosine and sine kept with it.
  static Vec3 turned(Vec3 v, const World& w) {
    if (w.rotation == 0.0f) return v;
    return {v.x * w.cos - v.y * w.sin, v.x * w.sin + v.y * w.cos, v.z};
  }
  // This object's world transform (or shown state) is stale, and so are its descendants'. A stale
  // object's descendants are always stale too, so the marking stops at one already marked.
  void worldMoved();
  void shownChanged();
  template <class T>
  void collect(std::vector<T*>& out, bool includeHidden) const {
    if (!includeHidden && !active_) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (GameObject* child : children_) child->collect<T>(out, includeHidden);
  }

  Engine* engine_;
  std::uint64_t id_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_ = true;
  bool destroying_ = false;
  bool survivesSceneLoad_ = false;
  bool startQueued_ = false;  // in the engine's queue of objects with components to start
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  Vec3 localPosition_{};
  float localRotation_ = 0.0f;
  Vec3 localScale_{1.0f, 1.0f, 1.0f};
  mutable World world_;
  mutable bool worldStale_ = true;
  mutable bool shown_ = true;        // activeInHierarchy(), while not shownStale_
  mutable bool shownStale_ = true;
  std::vector<std::unique_ptr<Component>> components_;
  struct Lookup {
    const std::type_info* type;
    void* found;  // the T* answered for `type`, or nullptr
  };
  mutable std::vector<Lookup> lookups_;
  std::shared_ptr<const int> life_ = std::make_shared<const int>(0);  // watched by ObjectRef
};

inline ObjectRef::ObjectRef(GameObject* object) : object_(object) {
  if (object) life_ = object->life_;
}

}  // namespace engine
