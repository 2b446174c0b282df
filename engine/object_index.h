// The engine's lists of objects by tag and of components by type, kept up to date as objects are
// made, tagged and freed and components added, so that a tag or type query reads one list in
// place of every object. Each list holds live and doomed entries alike, in creation order (objects
// by creation, then components in the order added); the queries skip the doomed and the hidden.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <typeindex>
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

  void objectMade(GameObject& object);
  void tagChanged(GameObject& object, std::string_view before);
  void componentAdded(Component& component);
  // Drops every entry whose object is being destroyed (called before they are freed).
  void dropDoomed();

  // The objects with this tag.
  const std::vector<GameObject*>& tagged(std::string_view tag) const;
  // The components castable with `caster` (which stands for `type`); the first query of a type
  // builds its list from `all`, the engine's objects in creation order.
  template <class Objects>
  const std::vector<Typed>& ofType(std::type_index type, Caster caster, const Objects& all) {
    const auto it = types_.find(type);
    if (it != types_.end()) return it->second.members;
    TypeList& list = types_[type];
    list.caster = caster;
    for (const auto& o : all) addFrom(list, *o);
    return list.members;
  }

private:
  struct TypeList {
    Caster caster = nullptr;
    std::vector<Typed> members;
    // The caster's answer by class of component, as the distance from the component to its cast
    // (kNotOfType: no cast): one class lays out all its objects alike, so a class asked about once
    // needs no cast again.
    std::vector<std::pair<const std::type_info*, std::ptrdiff_t>> byClass;
  };
  static constexpr std::ptrdiff_t kNotOfType = std::numeric_limits<std::ptrdiff_t>::min();
  // The component as the list's type, or nullptr.
  static void* castFor(TypeList& list, Component& component, const std::type_info& cls);
  struct TagHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  static void addFrom(TypeList& list, GameObject& object);
  static void insert(std::vector<GameObject*>& list, GameObject& object);

  std::unordered_map<std::string, std::vector<GameObject*>, TagHash, std::equal_to<>> tags_;
  std::unordered_map<std::type_index, TypeList> types_;
};

}  // namespace engine
