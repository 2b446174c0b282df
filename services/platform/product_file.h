// The products file of the local purchase package: the gold packs on sale, with their store
// identifiers, types, prices and the gold each grants.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace services {

enum class ProductType : std::int32_t { Consumable = 0, NonConsumable = 1, Subscription = 2 };

struct StoreProduct {
  std::string productName;   // "Gold1" ... "Gold6"
  std::string storeId;
  ProductType productType = ProductType::Consumable;
  std::string price;         // as shown to the player
  std::int32_t value = 0;    // gold granted by one purchase
};

// The most gold one pack may grant.
inline constexpr double kMaxProductGold = 1000000.0;

// Reads {"products": [{productName, storeId, productType ("Consumable" ...), price, value}, ...]};
// value is a whole number in 1..1,000,000. Throws std::runtime_error, naming the source, on any
// fault.
std::vector<StoreProduct> parseProducts(const std::string& jsonText, const std::string& source);
std::vector<StoreProduct> loadProducts(const std::string& path);

}  // namespace services
