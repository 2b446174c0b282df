// A local purchase package: the products come from a configuration file; a purchase puts a
// confirmation dialog (buy / cancel) on a canvas of its own and completes, from that dialog's
// click, with Success or Fail and a message. Failures can be forced, for tests.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "services/platform/product_file.h"
#include "services/shop_product_names.h"

namespace engine {
class Button;
}

namespace services {

enum class ResultStatus : std::int32_t { Success = 0, Fail = 1 };

class PurchaseStore {
public:
  using InitDone = std::function<void(ResultStatus, const std::string&, const std::vector<StoreProduct>&)>;
  using BuyDone = std::function<void(ResultStatus, const std::string&, const StoreProduct&)>;

  explicit PurchaseStore(std::vector<StoreProduct> products);
  ~PurchaseStore();
  PurchaseStore(const PurchaseStore&) = delete;
  PurchaseStore& operator=(const PurchaseStore&) = delete;

  // Completes at once: Success with the products, or Fail when none are configured or
  // `failInitialize` is set.
  void Initialize(InitDone done);
  // Opens the confirmation dialog on the running engine; `done` runs once, when it is answered
  // (or at once with Fail when the product is unknown, the package is not initialised, or another
  // purchase is under way).
  void BuyProduct(ShopProductNames product, BuyDone done);

  bool failInitialize = false;
  bool failPurchases = false;  // the dialog's buy answers Fail, as a declined payment would

  bool dialogOpen() const { return static_cast<bool>(dialog_); }
  // The dialog's controls, for the front end and tests; nullptr when no dialog is open.
  engine::Button* buyButton() const { return buy_; }
  engine::Button* cancelButton() const { return cancel_; }
  const std::vector<StoreProduct>& products() const { return products_; }

private:
  void answer(bool bought);

  std::vector<StoreProduct> products_;
  bool initialized_ = false;
  engine::ObjectRef dialog_;
  engine::Button* buy_ = nullptr;
  engine::Button* cancel_ = nullptr;
  std::optional<StoreProduct> pending_;
  BuyDone done_;
};

}  // namespace services
