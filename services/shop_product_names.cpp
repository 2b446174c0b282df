// The six gold packs by name.
#include "services/shop_product_names.h"

#include <array>

namespace {
// Converts packs to names and back by position, so the names must stay in enum order: Gold3 has
// value 2 and is entry 2.
constexpr std::array<std::string_view, 6> kNames = {"Gold1", "Gold2", "Gold3", "Gold4", "Gold5", "Gold6"};
}

// at() throws std::out_of_range for a value outside the six.
std::string_view productName(ShopProductNames product) { return kNames.at(static_cast<std::size_t>(product)); }

std::optional<ShopProductNames> productFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<ShopProductNames>(i);
  return std::nullopt;
}
