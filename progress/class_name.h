// The full name of a class with its namespace, written the way the game's log messages show it:
// namespaces joined by dots ("Assets.Scripts.Singleton.StorageLocal").
#pragma once

#include <string>
#include <typeinfo>

namespace Assets::Scripts::Singleton {

// The demangled name of `type` with "::" written as ".".
std::string fullClassName(const std::type_info& type);

template <class T>
std::string fullClassName() {
  return fullClassName(typeid(T));
}

}  // namespace Assets::Scripts::Singleton
