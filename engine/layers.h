// Named layers of objects (as collider filters): "Default" is layer 0, others are added by name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The index of the layer with this name, created on first use (at most 32 layers).
int layerIndex(std::string_view name);
// The name of a layer index, or an empty text when none was created.
std::string layerName(int index);

// A set of layers, for ray casts and point queries.
class LayerMask {
public:
  constexpr LayerMask() = default;
  constexpr explicit LayerMask(std::uint32_t bits) : bits_(bits) {}
  static constexpr LayerMask all() { return LayerMask(0xFFFFFFFFu); }
  static LayerMask of(std::string_view name) { return LayerMask(1u << layerIndex(name)); }
  constexpr bool contains(int layer) const { return (bits_ >> layer) & 1u; }
  constexpr std::uint32_t bits() const { return bits_; }
  constexpr LayerMask operator|(LayerMask o) const { return LayerMask(bits_ | o.bits_); }

private:
  std::uint32_t bits_ = 0;
};

}  // namespace engine
