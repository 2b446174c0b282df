// The contents of a gold shop panel: the IAPPanel component on the panel, six pack buttons bound
// to IAPPanel::Buy(1) ... Buy(6), each showing its pack's gold and price, and a label that shows
// the gold of the latest pack bought (a GoldUpdateText, so it shows the amount each purchase
// posts). The scenes add their own title and close button.
#pragma once

#include <string>

#include "engine/math.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

class IAPPanel;

namespace services {

struct ShopLook {
  std::string buttonSprite = "button";
  std::string coinSprite = "coin";
  engine::Color face{0.13f, 0.45f, 0.3f, 1.0f};  // dark enough for the light captions
  engine::Color text{0.97f, 0.97f, 0.98f, 1.0f};
  engine::Color gold{1.0f, 0.78f, 0.22f, 1.0f};
  // The packs' block sits with its centre this far above the panel's centre.
  float top = 330.0f;
};

// Fills `panel` (a UI object). The prices and amounts come from the service platform's purchase
// package; without one the buttons read "Pack 1" ... "Pack 6". Returns the panel's IAPPanel.
IAPPanel& fillShopPanel(engine::Engine& engine, engine::GameObject& panel, const ShopLook& look = {});

}  // namespace services
