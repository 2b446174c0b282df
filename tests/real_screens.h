// The three real scenes ready to draw in the game's looks, for the tests that look at them as the
// front end draws them: the puzzle scene and its pieces, the pictures and animation looks, and the
// first puzzles' level files read from the source tree.
#pragma once

#include <filesystem>
#include <string>

#include "app/game_looks.h"
#include "board/game_scene.h"
#include "board/piece_templates.h"
#include "engine/engine.h"
#include "engine/frontend/picture_book.h"
#include "engine/frontend/state_looks.h"
#include "engine/resources.h"
#include "progress/storage_local.h"

namespace real_screens {

inline void prepare(engine::Engine& engine, engine::frontend::PictureBook& book, engine::frontend::StateLooks& looks) {
  board::registerPieceTemplates(engine.templates());
  board::registerGameScene(engine);
  app::registerLooks(book, looks);
  const std::filesystem::path levels = std::filesystem::path(PUSHERS_SOURCE_DIR) / "levels" / "Beginner";
  for (int n = 1; n <= 2; ++n)
    engine.resources().mapFile("levels/Beginner/" + std::to_string(n), (levels / (std::to_string(n) + ".txt")).string());
}

// Opens the puzzle scene on puzzle 1 of "Beginner", as the selection screen leaves the store, with
// the first visit's help already seen.
inline void openFirstPuzzle(engine::Engine& engine) {
  StorageLocal& s = *StorageLocal::Instance();
  s.NameMode = "Beginner";
  s.levelcurrent = 1;
  s.MinLevel = 1;
  s.MaxLevel = 75;
  s.MaxLevelInMode = 150;
  s.setInstantHelpPanel(1);
  engine.loadSceneNow("GameScene");
}

}  // namespace real_screens
