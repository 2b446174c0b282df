// The base of every behaviour.
#include "engine/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/engine.h"

namespace engine {

void Component::lacks(Handler h) {
  // The bits accumulate, so one component can lack several handlers at once.
  lacking_ |= h;
  if (engine_) engine_->lacksLearned(*this);
}

void Component::drawChanged() const {
  if (object_) object_->engine().drawChanged();
}

void Component::startRoutine(Routine routine) { engine().startRoutine(*this, std::move(routine)); }

// The engine only clears the owner of these routines and erases them later, so a running routine
// may call this on its own component.
void Component::stopAllRoutines() { engine().stopRoutines(*this); }

std::string Component::typeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  // The demangled name is a malloc'd buffer, so std::free must release it, not delete.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                   std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

}  // namespace engine
