// How the game's named UI pictures and the pushers' animation states look.
#include "app/game_looks.h"

#include <string>

#include "engine/frontend/picture_book.h"
#include "engine/frontend/state_looks.h"

namespace app {

void registerLooks(engine::frontend::PictureBook& book, engine::frontend::StateLooks& looks) {
  using engine::frontend::Picture;
  using engine::frontend::ShapeKind;
  using engine::frontend::StateLooks;
  const auto rounded = [](float radius) {
    Picture p;
    p.shape = ShapeKind::RoundedRect;
    p.cornerRadius = radius;
    return p;
  };
  book.add("button", rounded(28.0f));
  book.add("bar", rounded(36.0f));
  book.add("pill", rounded(30.0f));
  Picture panel = rounded(44.0f);
  panel.modal = true;
  panel.edgeColor = {1.0f, 1.0f, 1.0f, 0.08f};
  panel.edgeWidth = 3.0f;
  book.add("panel", panel);
  Picture star;
  star.shape = ShapeKind::Star;
  star.tint = {1.0f, 0.8f, 0.22f, 1.0f};
  star.edgeColor = {1.0f, 1.0f, 1.0f, 0.3f};
  star.edgeWidth = 3.0f;
  book.add("star", star);
  Picture coin;
  coin.shape = ShapeKind::Circle;
  coin.tint = {1.0f, 0.78f, 0.2f, 1.0f};
  coin.edgeColor = {0.8f, 0.52f, 0.08f, 1.0f};
  coin.edgeWidth = 6.0f;
  book.add("coin", coin);
  // A locked item's padlock and the relaxed mode's solved mark, in their images' colours.
  Picture lock, check;
  lock.shape = ShapeKind::Padlock;
  check.shape = ShapeKind::Check;
  book.add("lock", lock);
  book.add("check", check);
  Picture on = rounded(28.0f), off = rounded(28.0f);
  on.tint = {0.13f, 0.45f, 0.3f, 1.0f};  // under a white caption
  off.tint = {0.36f, 0.4f, 0.47f, 1.0f};
  for (const std::string setting : {"sound", "vibration", "animation"}) {
    book.add(setting + "_on", on);
    book.add(setting + "_off", off);
  }
  // A pusher swells and wobbles as its arm shoots out and stays a little larger while it is out;
  // it dips as the arm is called back.
  looks.set("rotate", StateLooks::kick(1.14f, 1.05f, 0.09f, 0.12f, 0.35f));
  looks.set("return", StateLooks::kick(0.88f, 1.0f, 0.08f, -0.08f, 0.15f));
}

}  // namespace app
