// Object templates registered under resource paths.
#include "engine/templates.h"

#include "engine/engine.h"

namespace engine {

void Templates::add(std::string path, Build build) { builds_[std::move(path)] = std::move(build); }

bool Templates::has(std::string_view path) const { return builds_.find(path) != builds_.end(); }

GameObject& Templates::instantiate(std::string_view path, Vec3 position, float rotation, GameObject* parent) {
  const auto it = builds_.find(path);
  if (it == builds_.end()) throw TemplateError("no object template at '" + std::string(path) + "'");
  const std::size_t slash = path.rfind('/');
  const std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));

  // onCreate of the copy's components waits until the whole copy is built, so that a component's
  // creation step sees its siblings and children with their template values.
  ++engine_.constructing_;
  const std::size_t firstPending = engine_.createPending_.size();
  GameObject* root = nullptr;
  try {
    root = &engine_.createObject(name, parent);
    it->second(*root);
    root->setPosition(position);
    root->setRotation(rotation);
  } catch (...) {
    --engine_.constructing_;
    engine_.createPending_.resize(firstPending);
    if (root) engine_.destroy(*root);
    throw;
  }
  --engine_.constructing_;
  std::vector<Component*> pending(engine_.createPending_.begin() + static_cast<std::ptrdiff_t>(firstPending),
                                  engine_.createPending_.end());
  engine_.createPending_.resize(firstPending);
  for (Component* c : pending) engine_.guard(&c->gameObject(), c, "onCreate", [c] { c->onCreate(); });
  return *root;
}

}  // namespace engine
