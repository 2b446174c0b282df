// The level loader.
#include "board/load_text_file.h"

#include <stdexcept>

#include "board/game_controller.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "mechanics/control_machine.h"
#include "mechanics/rules/level_text.h"
#include "progress/storage_local.h"

namespace {

struct MapPiece {
  const char* token;
  const char* path;
  bool pusher;
};

constexpr MapPiece kMapPieces[] = {
    {"@", "other/Wall_outsize 1", false},   {"v", "machine/PushDown 1", true},
    {">", "machine/PushRight 1", true},     {"<", "machine/PushLeft 1", true},
    {"^", "machine/PushUp 1", true},        {"T", "other/Block 1", false},
};

constexpr int kTopTargetLine = 2, kBottomTargetLine = 9;
constexpr int kTopMapLine = 11, kBottomMapLine = 18;
constexpr int kColumns = 6, kRows = 8;

void appendRows(const std::vector<std::string_view>& lines, int bottom, int top, std::vector<std::string>& out) {
  for (int line = bottom; line >= top; --line) {
    if (static_cast<std::size_t>(line) >= lines.size())
      throw std::out_of_range("level file has no line " + std::to_string(line) + " (it has " +
                              std::to_string(lines.size()) + " lines)");
    for (std::string& token : rules::rowTokens(lines[static_cast<std::size_t>(line)])) out.push_back(std::move(token));
  }
}

}  // namespace

void LoadTextFile::onStart() {
  auto* store = StorageLocal::Instance();
  FileName = store->NameMode;
  GameControl = engine().findObjectOfType<GameController>();
  level = store->levelcurrent;
  LoadMap();
}

void LoadTextFile::LoadMap() {
  tempCountTarget = 0;
  listTarget = {};
  listmap = {};
  filetext = "levels/" + FileName + "/" + std::to_string(level);

  const std::string text = engine().resources().loadText(filetext);
  const std::vector<std::string_view> lines = rules::levelLines(text);
  const std::optional<int> budget = rules::parseLevelInteger(lines.front());
  if (!budget)
    throw std::invalid_argument("line 0 of " + filetext + " is not an integer: '" + engine::logExcerpt(lines.front()) + "'");
  maxMove = *budget;

  if (!GameControl) throw std::logic_error("no GameController in the scene to tell about " + filetext);
  GameControl->SetLevelAndNameLevel(FileName, level);

  appendRows(lines, kBottomTargetLine, kTopTargetLine, listTarget);
  appendRows(lines, kBottomMapLine, kTopMapLine, listmap);

  engine::Templates& templates = engine().templates();
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kColumns; ++x) {
      // The index runs row by row, 6 * y + x, so cell (2, 1) takes token 8. Row lengths are not
      // checked: a short row shifts all later tokens, and an error comes only when the layer runs
      // out.
      const auto k = static_cast<std::size_t>(tempCountTarget);
      const engine::Vec3 cell{static_cast<float>(x), static_cast<float>(y), 0.0f};
      if (k >= listTarget.size())
        throw std::out_of_range(filetext + ": the target layer has only " + std::to_string(listTarget.size()) + " tokens");
      if (listTarget[k] == "T") templates.instantiate("other/Target 1", cell);
      if (k >= listmap.size())
        throw std::out_of_range(filetext + ": the map layer has only " + std::to_string(listmap.size()) + " tokens");
      for (const MapPiece& piece : kMapPieces) {
        // A token that matches no entry places nothing and raises no error.
        if (listmap[k] != piece.token) continue;
        engine::GameObject& placed = templates.instantiate(piece.path, cell);
        if (piece.pusher) {
          auto* machine = placed.getComponent<ControlMachine>();
          if (!machine) throw std::logic_error(std::string(piece.path) + " has no ControlMachine");
          machine->id = idmachine++;
        }
        break;
      }
      // Reaches 48 only after the last cell; PuzzleSession takes any other count as a failed load.
      tempCountTarget = static_cast<int>(k) + 1;
    }
  }
}
