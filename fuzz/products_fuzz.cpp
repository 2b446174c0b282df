// Fuzz target: the products file. Any text either is refused with std::runtime_error naming its
// source, or gives products that the shop knows, each of a known type and granting gold in range.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "fuzz/fuzz_check.h"
#include "services/platform/product_file.h"
#include "services/shop_product_names.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<services::StoreProduct> products;
  try {
    products = services::parseProducts(text, "products.json");
  } catch (const std::runtime_error& e) {
    fuzz::expect(std::string(e.what()).find("products.json") != std::string::npos, "the refusal does not name the file");
    return 0;
  }
  for (const services::StoreProduct& p : products) {
    fuzz::expect(productFromName(p.productName).has_value(), "an unknown product was accepted: " + p.productName);
    const auto type = static_cast<std::int32_t>(p.productType);
    fuzz::expect(type >= 0 && type <= 2, "a product of an unknown type was accepted");
    fuzz::expect(p.value >= 1 && p.value <= services::kMaxProductGold, "a pack's gold outside its range was accepted");
  }
  return 0;
}
