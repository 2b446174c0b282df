// Object templates registered under resource paths ("other/Block 1", "machine/PushUp 1") and copied
// into the scene. A template is a build function that fills a fresh root object with its
// components and children; a copy is built anew each time, so copies share nothing.
#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/math.h"

namespace engine {

class Engine;
class GameObject;

class TemplateError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class Templates {
public:
  // Fills `root` (already named after the template's last path part, at the origin) with the
  // template's components and children.
  using Build = std::function<void(GameObject& root)>;

  explicit Templates(Engine& engine) : engine_(engine) {}

  // Registers (or replaces) the template at `path`.
  void add(std::string path, Build build);
  bool has(std::string_view path) const;
  // Copies the template into the scene at a world position and rotation, as a root object or a
  // child of `parent`. The copy's onCreate handlers run after it is complete, in the order the
  // components were added.
  // Throws TemplateError when no template is registered at `path`.
  GameObject& instantiate(std::string_view path, Vec3 position, float rotation = 0.0f,
                          GameObject* parent = nullptr);

private:
  Engine& engine_;
  std::map<std::string, Build, std::less<>> builds_;
};

}  // namespace engine
