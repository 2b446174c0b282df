// The level loader: reads the chosen puzzle's level file and places its target cells, walls,
// blocks and pushers on the 6 x 8 board. It only adds pieces; the controller clears the board.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"

class GameController;

class LoadTextFile : public engine::Component {
public:
  std::string filetext;                 // resource path of the puzzle last loaded
  std::string FileName;                 // difficulty name of the current puzzle
  int level = 1;                        // current puzzle number, from 1
  int maxMove = 0;                      // move budget of the current file
  std::vector<std::string> listTarget;  // target-layer tokens, in token order
  std::vector<std::string> listmap;     // map-layer tokens, in token order
  int tempCountTarget = 0;              // cells visited in the load so far
  int idmachine = 0;                    // next pusher number; never reset while the scene lives
  GameController* GameControl = nullptr;

  void onStart() override;
  // Reads the file of puzzle `level` of difficulty `FileName` and places its pieces. Raises on bad
  // input, leaving what was already done in place.
  void LoadMap();
};
