// The engine's lists of objects by tag and of components by type.
#include "engine/object_index.h"

#include <algorithm>

#include "engine/component.h"
#include "engine/game_object.h"

namespace engine {
namespace {

bool madeBefore(const GameObject* a, const GameObject* b) { return a->id() < b->id(); }

}  // namespace

void ObjectIndex::insert(std::vector<GameObject*>& list, GameObject& object) {
  // Objects mostly arrive in creation order: the end is the usual place.
  if (list.empty() || madeBefore(list.back(), &object)) {
    list.push_back(&object);
    return;
  }
  list.insert(std::upper_bound(list.begin(), list.end(), &object, madeBefore), &object);
}

void ObjectIndex::objectMade(GameObject& object) { insert(tags_[object.tag()], object); }

void ObjectIndex::tagChanged(GameObject& object, std::string_view before) {
  if (const auto it = tags_.find(before); it != tags_.end()) std::erase(it->second, &object);
  const auto it = tags_.find(object.tag());
  insert(it != tags_.end() ? it->second : tags_[object.tag()], object);
}

void* ObjectIndex::castFor(TypeList& list, Component& component, const std::type_info& cls) {
  char* const at = reinterpret_cast<char*>(&component);
  for (const auto& [known, offset] : list.byClass)
    if (known == &cls) return offset == kNotOfType ? nullptr : at + offset;
  void* cast = list.caster(component);
  list.byClass.emplace_back(&cls, cast ? static_cast<char*>(cast) - at : kNotOfType);
  return cast;
}

void ObjectIndex::componentAdded(Component& component) {
  GameObject& object = component.gameObject();
  const std::type_info& cls = typeid(component);
  for (auto& [type, list] : types_) {
    void* cast = castFor(list, component, cls);
    if (!cast) continue;
    // After every entry of an object made no later: a component added last comes last on its
    // object.
    auto& m = list.members;
    const auto at = m.empty() || m.back().component->gameObject().id() <= object.id()
                        ? m.end()
                        : std::upper_bound(m.begin(), m.end(), object.id(),
                                           [](std::uint64_t id, const Typed& t) { return id < t.component->gameObject().id(); });
    m.insert(at, Typed{&component, cast});
  }
}

void ObjectIndex::addFrom(TypeList& list, GameObject& object) {
  for (const auto& c : object.components()) {
    Component& component = *c;
    if (void* cast = castFor(list, component, typeid(component))) list.members.push_back(Typed{&component, cast});
  }
}

void ObjectIndex::dropDoomed() {
  for (auto& [tag, list] : tags_) std::erase_if(list, [](const GameObject* o) { return o->isBeingDestroyed(); });
  for (auto& [type, list] : types_)
    std::erase_if(list.members, [](const Typed& t) { return t.component->gameObject().isBeingDestroyed(); });
}

const std::vector<GameObject*>& ObjectIndex::tagged(std::string_view tag) const {
  static const std::vector<GameObject*> kNone;
  const auto it = tags_.find(tag);
  return it != tags_.end() ? it->second : kNone;
}

}  // namespace engine
