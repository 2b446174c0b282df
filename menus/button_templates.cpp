// The selection screen's button templates.
#include "menus/button_templates.h"

#include "engine/engine.h"
#include "engine/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "menus/menu_pictures.h"
#include "menus/mode_lock_script.h"
#include "menus/ui_build.h"

namespace menus {
namespace {

using engine::Alignment;
using engine::GameObject;

// Fully opaque (alpha 1), so a shown cover hides the name and details beneath it. This is why the
// selection screen writes a locked button's name on the cover as well.
constexpr engine::Color kLockedCover{0.23f, 0.25f, 0.31f, 1.0f};
// The dim tint every star starts with. The selection screen lights a star by setting its colour to
// white, without changing the sprite.
constexpr engine::Color kStarUnlit{0.32f, 0.33f, 0.38f, 1.0f};

// Both templates need these parts on the root itself: ObjectTemplate::instantiate swaps the sprite
// of the root Image, and the selection screen binds its handler to the root Button.
void makeButtonRoot(GameObject& root, engine::Vec2 size, std::string_view sprite) {
  root.addComponent<engine::UiRect>().sizeDelta = size;
  auto& face = root.addComponent<engine::Image>();
  face.sprite = std::string(sprite);
  root.addComponent<engine::Button>();
}

// The lock cover: hidden until the lock script shows it, drawn over the other parts.
GameObject& lockCover(engine::Engine& e, GameObject& root, std::string name) {
  GameObject& cover = uiFill(e, root, std::move(name));
  auto& img = cover.addComponent<engine::Image>();
  img.sprite = std::string(pictures::kLockCover);
  img.color = kLockedCover;
  // Searches for parts inside the cover must therefore reach inactive objects too.
  cover.setActive(false);
  return cover;
}

// The names given here are the paths the selection screen looks up, and it throws when one is
// missing, so rename a part in both places.
void buildBtnAdd(GameObject& root) {
  engine::Engine& e = root.engine();
  makeButtonRoot(root, {500.0f, 150.0f}, pictures::kCard);
  uiFill(e, root, "BG").addComponent<engine::Image>().sprite = std::string(pictures::kCardClear);
  label(e, root, "txtNameMode", "", {0.0f, 38.0f}, {460.0f, 60.0f}, 44.0f, kInk).bold = true;

  GameObject& details = uiBox(e, root, "DetailsPanel", {0.0f, -20.0f}, {500.0f, 110.0f});
  image(e, details, "ImgStar", pictures::kStar, {-195.0f, -16.0f}, {44.0f, 44.0f});
  label(e, details, "txtStar", "0/0", {-95.0f, -16.0f}, {150.0f, 50.0f}, 34.0f, kInk, Alignment::MiddleLeft);
  label(e, details, "txtSolded", "Solved", {75.0f, -16.0f}, {120.0f, 44.0f}, 28.0f, kInk);
  label(e, details, "txtpercent", "0%", {180.0f, -16.0f}, {130.0f, 50.0f}, 34.0f, kInk).bold = true;

  // Added last so that it comes after the parts it has to cover.
  GameObject& cover = lockCover(e, root, "Image");
  label(e, cover, "Text", "", {0.0f, 28.0f}, {460.0f, 60.0f}, 44.0f, kLockedText).bold = true;
  image(e, cover, "LockIcon", pictures::kLock, {0.0f, -38.0f}, {48.0f, 48.0f}, kLockedText);
  root.addComponent<ModeLockScript>()._Lock = &cover;
}

// Stars and the solved mark are both built here. The selection screen keeps the one that suits the
// current mode.
void buildBtnSelectedLevel(GameObject& root) {
  engine::Engine& e = root.engine();
  makeButtonRoot(root, {200.0f, 120.0f}, pictures::kCell);
  label(e, root, "txtLevel", "", {0.0f, 18.0f}, {180.0f, 64.0f}, 50.0f, kInk).bold = true;

  GameObject& stars = uiBox(e, root, "StarPanel", {0.0f, -34.0f}, {150.0f, 42.0f});
  auto& tray = stars.addComponent<engine::Image>();
  tray.sprite = std::string(pictures::kStarTray);
  // Invisible, but still an Image: the screen counts it as entry 0 of the panel's images and the
  // stars as entries 1 to 3.
  tray.color = engine::Color::clear();
  // The centres fall at x = -46, 0 and 46. With stars 40 wide, that leaves gaps of 6.
  for (int i = 0; i < 3; ++i)
    image(e, stars, "Star" + std::to_string(i + 1), pictures::kStar, {-46.0f + 46.0f * static_cast<float>(i), 0.0f},
          {40.0f, 40.0f}, kStarUnlit);

  // Same place and size as StarPanel, so only one of the two should be visible.
  GameObject& solved = uiBox(e, root, "SolvedPanel", {0.0f, -34.0f}, {150.0f, 42.0f});
  image(e, solved, "Check", pictures::kCheck, {-50.0f, 0.0f}, {36.0f, 36.0f}, {0.25f, 0.7f, 0.35f, 1.0f});
  label(e, solved, "Text", "Solved", {18.0f, 0.0f}, {110.0f, 40.0f}, 28.0f, kInk);
  solved.setActive(false);

  GameObject& cover = lockCover(e, root, "UnLockPanel");
  label(e, cover, "txtUnlock", "", {0.0f, 18.0f}, {180.0f, 64.0f}, 50.0f, kLockedText).bold = true;
  image(e, cover, "LockIcon", pictures::kLock, {0.0f, -32.0f}, {36.0f, 36.0f}, kLockedText);
  root.addComponent<ModeLockScript>()._Lock = &cover;
}

}  // namespace

// Has to run before a template is copied by either path.
void registerButtonTemplates(engine::Engine& engine) {
  engine.templates().add(std::string(kBtnAddPath), buildBtnAdd);
  engine.templates().add(std::string(kBtnSelectedLevelPath), buildBtnSelectedLevel);
}

// The override goes onto the finished copy, not the registered builder, so another ObjectTemplate
// with the same path keeps the built picture.
GameObject& ObjectTemplate::instantiate(engine::Engine& engine, GameObject& parent) const {
  GameObject& copy = engine.templates().instantiate(path, parent.position(), 0.0f, &parent);
  if (rootSprite)
    if (auto* face = copy.getComponent<engine::Image>()) face->sprite = *rootSprite;
  return copy;
}

}  // namespace menus
