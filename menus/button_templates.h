// The selection screen's two button templates, registered under resource paths: the difficulty
// and set button "btnAdd" and the puzzle button "btnSelectedLevel", with the named parts that the
// screen fills in. And the field type that holds a template and the changes made to it.
//
// btnAdd (500 x 150): root image (the set list's face), Button, ModeLockScript
//   "BG" image filling the button (the difficulty list's face; transparent until it is given one)
//   "txtNameMode" text
//   "DetailsPanel" / "ImgStar" image, "txtStar" text, "txtSolded" text, "txtpercent" text
//   "Image": the lock cover (the ModeLockScript's _Lock), holding the text "Text" and an icon
// btnSelectedLevel (200 x 120): root image, Button, ModeLockScript
//   "txtLevel" text
//   "StarPanel": its own image, then three star images
//   "SolvedPanel": the solved mark, hidden
//   "UnLockPanel": the lock cover (_Lock) / "txtUnlock" text and an icon
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace menus {

inline constexpr std::string_view kBtnAddPath = "menus/btnAdd";
inline constexpr std::string_view kBtnSelectedLevelPath = "menus/btnSelectedLevel";

void registerButtonTemplates(engine::Engine& engine);

// An object template named by its resource path, with the changes made to the template itself:
// every later copy carries them, as copies of an edited template do.
struct ObjectTemplate {
  std::string path;
  std::optional<std::string> rootSprite;  // set: the root image's picture, in place of the built one

  // Copies the template as a child of `parent`, at the parent's position.
  engine::GameObject& instantiate(engine::Engine& engine, engine::GameObject& parent) const;
};

}  // namespace menus
