// The products file of the local purchase package.
#include "services/platform/product_file.h"

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/log.h"
#include "services/shop_product_names.h"

namespace services {
namespace {

// Turns the products file into checked StoreProduct records. loadProducts reads the whole file and
// passes its text to parseProducts, with the path as the source named in errors. One bad entry
// rejects the whole list, so a caller gets either all products or an exception.
ProductType typeFromText(const std::string& text, const std::string& source) {
  if (text == "Consumable") return ProductType::Consumable;
  if (text == "NonConsumable") return ProductType::NonConsumable;
  if (text == "Subscription") return ProductType::Subscription;
  throw std::runtime_error(source + ": unknown product type '" + text + "'");
}

}  // namespace

std::vector<StoreProduct> parseProducts(const std::string& jsonText, const std::string& source) {
  try {
    const auto j = nlohmann::json::parse(jsonText);
    std::vector<StoreProduct> out;
    for (const auto& p : j.at("products")) {
      StoreProduct product;
      product.productName = p.at("productName").get<std::string>();
      // Only names that productFromName knows are accepted, so an entry outside the shop's own set
      // stops the load.
      if (!productFromName(product.productName))
        throw std::runtime_error(source + ": unknown product '" + product.productName + "'");
      product.storeId = p.at("storeId").get<std::string>();
      product.productType = typeFromText(p.at("productType").get<std::string>(), source);
      product.price = p.at("price").get<std::string>();
      // Read wide and checked before narrowing: the gold a pack credits.
      const double value = p.at("value").get<double>();
      // The range is tested first, and in negated form so that NaN fails too; only then is the
      // cast to an integer well defined. 2.5 becomes 2, which differs from 2.5 and is refused,
      // while 1000000 passes both tests.
      if (!(value >= 1.0 && value <= kMaxProductGold) || value != static_cast<double>(static_cast<std::int64_t>(value)))
        throw std::runtime_error(source + ": the value of " + product.productName + " is " +
                                 engine::logExcerpt(p.at("value").dump()) + "; it must be a whole number in 1.." +
                                 std::to_string(static_cast<std::int64_t>(kMaxProductGold)));
      product.value = static_cast<std::int32_t>(value);
      out.push_back(std::move(product));
    }
    return out;
  } catch (const nlohmann::json::exception& e) {
    // Malformed text, a missing key and a wrong type all arrive here and gain the source's name;
    // the errors thrown above are not JSON exceptions and pass through unchanged.
    throw std::runtime_error(source + ": " + e.what());
  }
}

std::vector<StoreProduct> loadProducts(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("products: cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return parseProducts(text.str(), path);
}

}  // namespace services
