// The engine's lists of objects by tag and of components by type, kept up to date as objects are
// made, tagged and freed and components added, so that a tag or type query reads one list in
// place of every object. Each list holds live and doomed entries alike, in creation order (objects
// by creation, then components in the order added); the queries skip the doomed and the hidden.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class GameObject;

class ObjectIndex {
public:
  // A component with its pointer as the queried type (the cast may move it).
  struct Typed {
    Component* component;
    void* cast;
  };
  // A test of a component against one type: the component as that type, or nullptr.
  using Caster = void* (*)(Component&);

  // A number for each class of component and each queried type, dense from 0 and fixed for the
  // life of the process: lists and casts are found by it without hashing a type's name.
  static std::size_t classNumber(const std::type_info& type);
  template <class T>
  static std::size_t numberOf() {
    static const std::size_t number = classNumber(typeid(T));
    return number;
  }

  void objectMade(GameObject& object);
  void tagChanged(GameObject& object, std::string_view before);
  void componentAdded(Component& component);
  // Drops every entry whose object is being destroyed (called before they are freed).
  void dropDoomed();

  // The objects with this tag.
  const std::vector<GameObject*>& tagged(std::string_view tag) const;
  // The components castable with `caster` (which stands for the type numbered `type`); the first
  // query of a type builds its list from `all`, the engine's objects in creation order.
  const std::vector<Typed>& ofType(std::size_t type, Caster caster, const std::vector<std::unique_ptr<GameObject>>& all);

private:
  struct TypeList {
    Caster caster = nullptr;
    std::vector<Typed> members;
    // The caster's answer by number of class of component, as the distance from the component to
    // its cast (kNotOfType: no cast; kNotAsked: no component of the class met yet): one class
    // lays out all its objects alike, so a class asked about once needs no cast again.
    std::vector<std::ptrdiff_t> byClass;
  };
  static constexpr std::ptrdiff_t kNotOfType = std::numeric_limits<std::ptrdiff_t>::min();
  static constexpr std::ptrdiff_t kNotAsked = kNotOfType + 1;
  // The component as the list's type, or nullptr.
  static void* castFor(TypeList& list, Component& component);
  struct TagHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  TypeList& made(std::size_t type, Caster caster);
  static void addFrom(TypeList& list, GameObject& object);
  static void insert(std::vector<GameObject*>& list, GameObject& object);

  std::unordered_map<std::string, std::vector<GameObject*>, TagHash, std::equal_to<>> tags_;
  std::vector<std::unique_ptr<TypeList>> byType_;  // by the queried type's number; null: not asked yet
  std::vector<TypeList*> lists_;                    // the lists made, in the order asked
};

}  // namespace engine
