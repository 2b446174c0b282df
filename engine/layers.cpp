// Named layers.
#include "engine/layers.h"

#include <array>
#include <mutex>
#include <stdexcept>

namespace engine {
namespace {

// Maps layer names to the fixed numbers 0 to 31 in one process-wide table under a mutex; names are
// added but not removed, so a number stays valid.
struct LayerTable {
  std::mutex mutex;
  std::array<std::string, 32> names{"Default"};
};

LayerTable& table() {
  static LayerTable t;
  return t;
}

}  // namespace

int layerIndex(std::string_view name) {
  LayerTable& t = table();
  std::lock_guard lock(t.mutex);
  for (int i = 0; i < 32; ++i)
    if (t.names[static_cast<std::size_t>(i)] == name) return i;
  // Slot 0 is taken by "Default", so the first new name gets 1, the next 2.
  for (int i = 1; i < 32; ++i) {
    auto& slot = t.names[static_cast<std::size_t>(i)];
    if (slot.empty()) {
      slot = std::string(name);
      return i;
    }
  }
  throw std::runtime_error("too many layers: cannot add layer '" + std::string(name) + "'");
}

std::string layerName(int index) {
  if (index < 0 || index >= 32) return {};
  std::lock_guard lock(table().mutex);
  return table().names[static_cast<std::size_t>(index)];
}

}  // namespace engine
