// The engine's lists of objects by tag and of components by type.
#include "engine/object_index.h"

#include <algorithm>
#include <mutex>
#include <typeindex>

#include "engine/component.h"
#include "engine/game_object.h"

namespace engine {
namespace {

// Keeps vectors of raw pointers ordered by object id, so a lookup hands back a ready list. A new
// or retagged object goes straight into the tag map. A type's list is made at its first query,
// filled from all objects, and from then on extended by componentAdded. Both ways test a component
// through castFor, which keeps one pointer offset per component class. The lists own no object, so
// dropDoomed has to run before doomed objects are freed.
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
  // The object already carries its new tag here, so the old list is found by `before`. Erasing
  // first leaves one entry even when both tags are equal.
  if (const auto it = tags_.find(before); it != tags_.end()) std::erase(it->second, &object);
  const auto it = tags_.find(object.tag());
  insert(it != tags_.end() ? it->second : tags_[object.tag()], object);
}

std::size_t ObjectIndex::classNumber(const std::type_info& type) {
  // Asked once per class and per queried type (the callers keep the answer), from any thread.
  static std::mutex lock;
  static std::unordered_map<std::type_index, std::size_t> numbers;
  std::lock_guard hold(lock);
  // The size is read before the insertion: the first type gets 0, the third 2, and a known type
  // keeps its number.
  return numbers.try_emplace(std::type_index(type), numbers.size()).first->second;
}

const std::vector<ObjectIndex::Typed>& ObjectIndex::ofType(std::size_t type, Caster caster,
                                                            const std::vector<std::unique_ptr<GameObject>>& all) {
  if (type < byType_.size() && byType_[type]) return byType_[type]->members;
  TypeList& list = made(type, caster);
  // addFrom appends without sorting, so the list's order is that of `all`.
  for (const auto& o : all) addFrom(list, *o);
  return list.members;
}

ObjectIndex::TypeList& ObjectIndex::made(std::size_t type, Caster caster) {
  if (type >= byType_.size()) byType_.resize(type + 1);
  // Held by pointer, so the list stays put when byType_ grows; lists_ and the references given out
  // by ofType rely on that. The slot must be null on entry, or lists_ would keep a pointer to the
  // freed list.
  byType_[type] = std::make_unique<TypeList>();
  TypeList& list = *byType_[type];
  list.caster = caster;
  lists_.push_back(&list);
  return list;
}

void* ObjectIndex::castFor(TypeList& list, Component& component) {
  char* const at = reinterpret_cast<char*>(&component);
  const std::size_t cls = component.class_;
  if (cls >= list.byClass.size()) list.byClass.resize(cls + 1, kNotAsked);
  std::ptrdiff_t& offset = list.byClass[cls];
  if (offset == kNotAsked) {
    void* cast = list.caster(component);
    // A cast 16 bytes into the component stores 16, and the next component of that class, at 1000,
    // gives 1016 without a call. Zero is a valid distance, hence the separate markers.
    offset = cast ? static_cast<char*>(cast) - at : kNotOfType;
  }
  return offset == kNotOfType ? nullptr : at + offset;
}

void ObjectIndex::componentAdded(Component& component) {
  GameObject& object = component.gameObject();
  for (TypeList* list : lists_) {
    void* cast = castFor(*list, component);
    if (!cast) continue;
    // After every entry of an object made no later: a component added last comes last on its
    // object.
    auto& m = list->members;
    // With entries of objects 2, 5, 5, 9, a component of object 5 goes before the 9.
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
    if (void* cast = castFor(list, component)) list.members.push_back(Typed{&component, cast});
  }
}

void ObjectIndex::dropDoomed() {
  for (auto& [tag, list] : tags_) std::erase_if(list, [](const GameObject* o) { return o->isBeingDestroyed(); });
  for (TypeList* list : lists_)
    std::erase_if(list->members, [](const Typed& t) { return t.component->gameObject().isBeingDestroyed(); });
}

const std::vector<GameObject*>& ObjectIndex::tagged(std::string_view tag) const {
  // Shared by all unknown tags. A tag first used later gets its own list, so a reference kept to
  // this one stays empty.
  static const std::vector<GameObject*> kNone;
  const auto it = tags_.find(tag);
  return it != tags_.end() ? it->second : kNone;
}

}  // namespace engine
