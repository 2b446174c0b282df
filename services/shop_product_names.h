// The six gold packs on sale, by the names the purchase package knows them by.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

enum class ShopProductNames : std::int32_t { Gold1 = 0, Gold2 = 1, Gold3 = 2, Gold4 = 3, Gold5 = 4, Gold6 = 5 };

// "Gold1" ... "Gold6".
std::string_view productName(ShopProductNames product);
std::optional<ShopProductNames> productFromName(std::string_view name);
