// The game's program. Until the windowed front end lands, it plays the puzzles in the terminal
// through the real puzzle scene: the board is drawn as text and taps are typed as "x,y".
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include "board/puzzle_session.h"
#include "engine/log.h"
#include "engine/store/data_folder.h"
#include "engine/store/open_store.h"

namespace {

void usage() {
  std::printf(
      "usage: pushers [--data-dir DIR] [--level N]\n"
      "Plays the Beginner puzzles in the terminal. Type a tap as x,y (x 0..5 from the left,\n"
      "y 0..7 from the bottom), r to restart, n for the next puzzle, q to quit.\n");
}

void draw(board::PuzzleSession& s) {
  std::printf("\n%s %d   moves %d / budget %d   gold %d\n", s.difficulty().c_str(), s.puzzle(), s.moves(), s.budget(),
              s.gold());
  const auto lines = s.snapshot().lines();
  for (std::size_t i = 0; i < lines.size(); ++i) std::printf("  %zu | %s\n", 7 - i, lines[i].c_str());
  std::printf("      0 1 2 3 4 5\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::string dataDirOption;
  int level = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      usage();
      return 0;
    }
    if (a == "--data-dir" && i + 1 < argc) {
      dataDirOption = argv[++i];
    } else if (a == "--level" && i + 1 < argc) {
      level = std::max(1, std::atoi(argv[++i]));
    } else {
      usage();
      return 2;
    }
  }
  engine::Log::setEchoToStderr(false);
  const std::filesystem::path dataDir = engine::resolveDataDir(dataDirOption);
  std::filesystem::create_directories(dataDir);
  engine::Log::openFile((dataDir / "pushers.log").string());
  const std::filesystem::path levels = std::filesystem::path(PUSHERS_ASSET_DIR) / "levels" / "Beginner";
  std::printf("Pushers %s - text mode until the windowed front end lands. Type h for help.\n", PUSHERS_VERSION);
  try {
    while (std::filesystem::exists(levels / (std::to_string(level) + ".txt"))) {
      board::PuzzleSession session((levels / (std::to_string(level) + ".txt")).string(),
                                   engine::openPersistentStore(dataDir));
      for (;;) {
        draw(session);
        if (session.won()) {
          std::printf("Solved in %d moves: %d star(s).\n", session.moves(), session.stars());
          ++level;
          break;
        }
        std::printf("> ");
        std::string line;
        if (!std::getline(std::cin, line) || line == "q") return 0;
        if (line == "h") usage();
        if (line == "n") {
          ++level;
          break;
        }
        if (line == "r") break;
        int x = -1, y = -1;
        char comma = 0;
        std::istringstream in(line);
        if (in >> x >> comma >> y && comma == ',' && x >= 0 && x < 6 && y >= 0 && y < 8)
          session.tap({x, y});
        else if (line != "h")
          std::printf("a tap is x,y with x 0..5 and y 0..7\n");
      }
    }
    std::printf("No more puzzles here yet.\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pushers: %s\n", e.what());
    return 1;
  }
  return 0;
}
