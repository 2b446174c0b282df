// The real game in a real X server, played as a new player plays it: `pushers` starts (under
// xvfb-run, from ctest) on a fresh data folder, and real mouse clicks sent by xdotool go through
// the start screen, challenge mode, "Beginner", the set 1-75 and puzzle 1, close the first-visit
// help, play the puzzle's stored solution by clicking the pushers' cells, and take the win panel's
// OK to puzzle 2. The game is ended with SIGTERM and started again on the same folder, which must
// show puzzle 1 solved with three stars and the gold it earned; that run quits through the exit
// panel's Yes. Every check reads the game's own UI dump; each step's screenshot is kept.
//
// Both runs use the local advertising network out of test mode (settings and made-up publisher
// identifiers written by the test), so the banner shows; the second run also watches a rewarded
// video on the selection screen and buys a pack in its shop. The first run, back on the solved
// puzzle 1, watches its stored solution (first tap marked, then landed, no win). A third run opens
// a puzzle with a dead end: the notice, Ctrl+Z taking the tap back, and a hint for 25 gold.
//
// A second test plays a level file of its own with --level: refused with the loader's error when
// it does not load; in relaxed mode, won, and with nothing written to its data folder when it does.
//
// PushersInstalled plays the same first puzzle on an installed game (a staged package, run by
// packaging/test-installed) with its shipped settings, and checks the window's class and icon.
//
// Arguments: the pushers binary, then the folder of the resources it plays (default: the source
// tree). The screenshots go to <root>/screenshots/, where the root is PUSHERS_SMOKE_ROOT when set,
// else <build>/pushers-smoke.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/tests/game_driver.h"

namespace {

using namespace game_driver;
using namespace std::chrono_literals;

std::string gPushers;
fs::path gAssets = PUSHERS_ASSET_DIR;
const fs::path kRoot = std::getenv("PUSHERS_SMOKE_ROOT") ? fs::path(std::getenv("PUSHERS_SMOKE_ROOT"))
                                                         : fs::path(PUSHERS_BINARY_DIR) / "pushers-smoke";
const fs::path kData = kRoot / "data";
const fs::path kShots = kRoot / "screenshots";
const fs::path kServices = kRoot / "services.json";

// A puzzle button's star panel holds its own image, then one per star; a lit star is opaque white.
int litStars(const json& dump, const json* button) {
  int lit = 0;
  for (int i = 1; i <= 3; ++i) {
    const json* star = partOf(dump, button, "StarPanel/Star" + std::to_string(i));
    if (star && (*star)["image"]["color"] == json::array({1.0, 1.0, 1.0, 1.0})) ++lit;
  }
  return lit;
}

// --- reading the screenshots

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// The colour of the kept screenshot of `step` at a point of a UI element's window box, given in
// fractions of its width and height (the middle by default).
Rgb pixelAt(const std::string& step, const json& dump, const json* e, double fx = 0.5, double fy = 0.5) {
  Rgb c;
  if (!e) {
    ADD_FAILURE() << "no element to look at in " << step;
    return c;
  }
  const fs::path file = kShots / (step + ".png");
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (!loaded) {
    ADD_FAILURE() << "cannot read " << file << ": " << IMG_GetError();
    return c;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    ADD_FAILURE() << "cannot convert " << file;
    return c;
  }
  // The picture is in drawable pixels, the dump in window points.
  const double scale = rgba->w / dump["window"]["width"].get<double>();
  const json& box = (*e)["window"];
  const long x = std::lround((box[0].get<double>() + box[2].get<double>() * fx) * scale);
  const long y = std::lround((box[1].get<double>() + box[3].get<double>() * fy) * scale);
  if (x >= 0 && y >= 0 && x < rgba->w && y < rgba->h) {
    const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
    c = {p[0], p[1], p[2]};
  } else {
    ADD_FAILURE() << "point " << x << "," << y << " is outside " << file;
  }
  SDL_FreeSurface(rgba);
  return c;
}

// The stars' gold, as the screen shows it.
bool gold(Rgb c) { return c.r > 200 && c.g > 150 && c.b < 120; }

// The game's arguments: the test's services settings when `ownServices`, else the ones the game
// ships with.
std::vector<std::string> gameArgs(bool ownServices) {
  std::vector<std::string> args = {"--window", "540x960", "--no-sound"};
  if (ownServices) args.insert(args.end(), {"--services", kServices.string()});
  return args;
}

// From the puzzle grid, a first visit to puzzle 1 (the help over the board, closed through its
// Play), its stored solution clicked on the pushers' cells once the board is at rest, to the win
// panel with its three stars filled and the first solve's gold. `win` gets the panel's dump.
void solveFirstPuzzle(Game& game, const std::string& run, const json* first, const StoredLevel& level, json* win) {
  game.click(first, "puzzle 1");

  // The puzzle scene opens after the loading panel, with the help over the board.
  const json help = game.waitFor(run + "-05-help", [](const json& d) {
    return d["scene"] == "GameScene" && shown(d, "Canvas/ExitPanel/btnClose") && hidden(d, "Canvas/FateOut");
  });
  ASSERT_FALSE(help.empty());
  EXPECT_EQ(textOf(help, "Canvas/txtNamelevel"), "Beginner");
  EXPECT_EQ(textOf(help, "Canvas/txtLevel"), "Puzzle 1");
  EXPECT_EQ(help["timeScale"], 0.0);
  game.click(element(help, "Canvas/ExitPanel/btnClose"), "the help's Play");

  json board = game.waitFor(run + "-06-puzzle1", [](const json& d) {
    return hidden(d, "Canvas/ExitPanel") && d["timeScale"] == 1.0;
  }, boardPose);
  ASSERT_FALSE(board.empty());
  EXPECT_EQ(textOf(board, "Canvas/txtMoves"), "Moves:0");

  // The stored solution, one click on a pusher's cell at a time, each once the board is at rest.
  for (std::size_t i = 0; i < level.solution.size(); ++i) {
    const Tap tap = level.solution[i];
    const json* pusher = pusherOn(board, tap);
    ASSERT_NE(pusher, nullptr) << "no pusher on cell " << tap.x << "," << tap.y << " for tap " << i + 1;
    game.click((*pusher)["window"][0].get<double>(), (*pusher)["window"][1].get<double>());
    if (i + 1 == level.solution.size()) break;
    const std::string moves = "Moves:" + std::to_string(i + 1);
    board = game.waitFor(run + "-07-tap" + std::to_string(i + 1),
                         [&](const json& d) { return textOf(d, "Canvas/txtMoves") == moves; }, boardPose);
    ASSERT_FALSE(board.empty());
  }

  // The win panel, its three stars filled to the full.
  *win = game.waitFor(run + "-08-win", [](const json& d) {
    if (!shown(d, "Canvas/WinPanel/btnOK")) return false;
    for (int s = 1; s <= 3; ++s) {
      const json* star = element(d, "Canvas/WinPanel/StarOK" + std::to_string(s));
      if (!star || (*star)["image"]["fill"].get<double>() < 1.0) return false;
    }
    return true;
  });
  ASSERT_FALSE(win->empty());
  EXPECT_EQ(textOf(*win, "Canvas/txtMoves"), "Moves:" + std::to_string(level.solution.size()));
  EXPECT_EQ(textOf(*win, "Canvas/WinPanel/txtGold"), "250");  // the first solve's reward
  EXPECT_EQ(textOf(*win, "Canvas/Gold/txtYourGoldUnLock"), "250");
  for (int s = 1; s <= 3; ++s)
    EXPECT_TRUE(gold(pixelAt(run + "-08-win", *win, element(*win, "Canvas/WinPanel/StarOK" + std::to_string(s)))))
        << "the win panel's star " << s << " is not drawn filled";
}

// The same, in an order of its own: a board reloaded lists its pieces anew.
json sortedPose(const json& dump) {
  json pose = boardPose(dump);
  std::sort(pose.begin(), pose.end());
  return pose;
}

// The marker that a hint or a watched solution puts on a cell, or nullptr while none shows.
const json* markerOn(const json& dump) {
  for (const json& w : dump["world"])
    if (w["name"] == "TapMarker") return &w;
  return nullptr;
}

bool marks(const json* marker, Tap cell) {
  return marker && std::lround((*marker)["position"][0].get<double>()) == cell.x &&
         std::lround((*marker)["position"][1].get<double>()) == cell.y;
}

// pushers-sim's JSON for these arguments (it plays headless through the same puzzle scene).
json sim(const std::string& arguments) {
  const std::string out = run(std::string(PUSHERS_BINARY_DIR) + "/app/pushers-sim " + arguments + " 2>/dev/null");
  return json::parse(out, nullptr, false);
}

// A puzzle of "Beginner" from 13 on where one tap on a pusher leaves no win possible, that tap,
// and the hint the game gives at its start; found with pushers-sim --hint.
struct DeadEndCase {
  int puzzle = 0;
  Tap deadTap;
  Tap hint;
};

DeadEndCase findDeadEnd() {
  for (int n = 13; n <= 40; ++n) {
    const std::string file = (gAssets / "levels" / "Beginner" / (std::to_string(n) + ".txt")).string();
    const json start = sim("--hint " + file);
    if (!start.contains("board") || !start["hint"].is_array()) continue;
    for (int row = 0; row < 8; ++row) {
      std::istringstream tokens(start["board"][static_cast<std::size_t>(row)].get<std::string>());
      std::string token;
      for (int x = 0; tokens >> token; ++x) {
        if (token != "v" && token != ">" && token != "<" && token != "^") continue;
        const Tap cell{x, 7 - row};
        const json after = sim("--hint " + file + " " + std::to_string(cell.x) + "," + std::to_string(cell.y));
        if (after.contains("deadEnd") && after["deadEnd"] == true && after["win"] == false)
          return {n, cell, {start["hint"][0].get<int>(), start["hint"][1].get<int>()}};
      }
    }
  }
  return {};
}

TEST(PushersSmoke, ANewPlayerSolvesBeginner1AndFindsItSolvedAfterARestart) {
  const StoredLevel level = readLevel(gAssets / "levels" / "Beginner" / "1.txt");
  ASSERT_FALSE(level.solution.empty());
  ASSERT_LE(static_cast<int>(level.solution.size()), level.budget) << "the stored solution does not earn 3 stars";

  fs::remove_all(kRoot);
  fs::create_directories(kData / "captures");
  fs::create_directories(kShots);
  writeServiceSettings(kServices, gAssets / "services/config/products.json");

  {
    Game game(gPushers, gameArgs(true), kData);
    game.keepStepsIn(kShots);
    ASSERT_TRUE(game.started());

    // A first-time player: only "Beginner" is open, nothing is solved, no gold.
    json difficulties;
    const json sets = openBeginnerSets(game, "run1", &difficulties);
    ASSERT_FALSE(sets.empty());
    const json* beginner = buttonShowing(difficulties, "txtNameMode", "BEGINNER");
    EXPECT_EQ(partText(difficulties, beginner, "DetailsPanel/txtStar"), "0/450");
    EXPECT_EQ(partText(difficulties, beginner, "DetailsPanel/txtpercent"), "0%");
    EXPECT_EQ(textOf(difficulties, "Canvas/txtGold"), "0");
    const json* practice = buttonShowing(difficulties, "Text", "PRACTICE");  // on the lock cover
    ASSERT_NE(practice, nullptr) << "no locked Practice button";
    EXPECT_FALSE(clickable(*practice)) << "Practice is not locked";
    EXPECT_TRUE(clickable(*beginner));
    EXPECT_NE(buttonShowing(sets, "txtNameMode", "76-150"), nullptr);

    const json puzzles = openFirstSet(game, "run1", sets);
    ASSERT_FALSE(puzzles.empty());
    const json* first = buttonShowing(puzzles, "txtLevel", "1");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(clickable(*first));
    EXPECT_EQ(litStars(puzzles, first), 0);
    EXPECT_FALSE(gold(pixelAt("run1-04-puzzles", puzzles, partOf(puzzles, first, "StarPanel/Star1"))));
    const json* eleventh = buttonShowing(puzzles, "txtUnlock", "11");  // on the lock cover
    ASSERT_NE(eleventh, nullptr);
    EXPECT_FALSE(clickable(*eleventh)) << "puzzle 11 should be locked for a new player";
    json win;
    solveFirstPuzzle(game, "run1", first, level, &win);
    ASSERT_FALSE(win.empty());
    game.click(element(win, "Canvas/WinPanel/btnOK"), "the win panel's OK");

    const json next = game.waitFor("run1-09-puzzle2", [](const json& d) {
      return textOf(d, "Canvas/txtLevel") == "Puzzle 2" && hidden(d, "Canvas/WinPanel") && hidden(d, "Canvas/FateOut");
    });
    ASSERT_FALSE(next.empty());
    EXPECT_EQ(textOf(next, "Canvas/txtMoves"), "Moves:0");
    EXPECT_TRUE(hidden(next, "Canvas/ExitPanel")) << "the help shows again after the first visit";
    EXPECT_TRUE(std::any_of(next["world"].begin(), next["world"].end(),
                            [](const json& w) { return w["tag"] == "MACHINE"; }))
        << "puzzle 2 shows no pusher";

    // Back on the solved puzzle 1, its stored solution plays: the first tap is marked on its
    // pusher before it lands, and the win it reaches is not declared (nor stored: see below).
    game.click(element(next, "Canvas/btnPreview"), "the previous control");
    const json again = game.waitFor("run1-10-puzzle1-again", [](const json& d) {
      return textOf(d, "Canvas/txtLevel") == "Puzzle 1" && hidden(d, "Canvas/FateOut") && shown(d, "Canvas/btnSolution");
    });
    ASSERT_FALSE(again.empty());
    game.click(element(again, "Canvas/btnSolution"), "Solution");
    const Tap firstTap = level.solution[0];
    const json marked = game.waitFor("run1-11-solution-marked", [&](const json& d) {
      return marks(markerOn(d), firstTap) && textOf(d, "Canvas/txtMoves") == "Moves:0";
    });
    ASSERT_FALSE(marked.empty());
    const json landed = game.waitFor("run1-12-solution-tap1", [](const json& d) {
      return textOf(d, "Canvas/txtMoves") == "Moves:1" && !markerOn(d);
    }, boardPose);
    ASSERT_FALSE(landed.empty());
    EXPECT_TRUE(hidden(landed, "Canvas/WinPanel")) << "a watched solution declared a win";
    EXPECT_EQ(textOf(landed, "Canvas/Gold/txtYourGoldUnLock"), "250");

    EXPECT_EQ(game.terminate(), 0) << "the game did not exit cleanly on SIGTERM";
  }

  {
    // The same data folder: puzzle 1 solved with three stars, 250 gold, puzzle 2 open.
    Game game(gPushers, gameArgs(true), kData);
    game.keepStepsIn(kShots);
    ASSERT_TRUE(game.started());
    json difficulties;
    const json sets = openBeginnerSets(game, "run2", &difficulties);
    ASSERT_FALSE(sets.empty());
    const json* beginner = buttonShowing(difficulties, "txtNameMode", "BEGINNER");
    EXPECT_EQ(partText(difficulties, beginner, "DetailsPanel/txtStar"), "3/450");
    EXPECT_EQ(partText(difficulties, beginner, "DetailsPanel/txtpercent"), "0.67%");
    EXPECT_EQ(textOf(difficulties, "Canvas/txtGold"), "250");
    const json* firstSet = buttonShowing(sets, "txtNameMode", "1-75");
    EXPECT_EQ(partText(sets, firstSet, "DetailsPanel/txtStar"), "3/225");
    EXPECT_EQ(partText(sets, firstSet, "DetailsPanel/txtpercent"), "1.33%");

    const json puzzles = openFirstSet(game, "run2", sets);
    ASSERT_FALSE(puzzles.empty());
    const json* first = buttonShowing(puzzles, "txtLevel", "1");
    EXPECT_EQ(litStars(puzzles, first), 3);
    const json* second = buttonShowing(puzzles, "txtLevel", "2");
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(clickable(*second));
    EXPECT_EQ(litStars(puzzles, second), 0);
    for (int s = 1; s <= 3; ++s) {
      const std::string star = "StarPanel/Star" + std::to_string(s);
      EXPECT_TRUE(gold(pixelAt("run2-04-puzzles", puzzles, partOf(puzzles, first, star)))) << "puzzle 1, " << star;
      EXPECT_FALSE(gold(pixelAt("run2-04-puzzles", puzzles, partOf(puzzles, second, star)))) << "puzzle 2, " << star;
    }
    EXPECT_EQ(textOf(puzzles, "Canvas/txtGold"), "250");

    // A rewarded video watched to its end credits the 250 it promises. The banner is up at the
    // bottom of the screen, in its own colour, above the scene's dimmed offer.
    game.click(element(puzzles, "Canvas/btnWatchVideo"), "the video button");
    const json offer = game.waitFor("run2-05-video-offer", [](const json& d) {
      return shown(d, "Canvas/WatchVideoPanel/btnYes") && shown(d, "AdBanner/Banner");
    });
    ASSERT_FALSE(offer.empty());
    const json* strip = element(offer, "AdBanner/Banner");
    const json& bannerBox = (*strip)["window"];
    EXPECT_NEAR(bannerBox[1].get<double>() + bannerBox[3].get<double>(), offer["window"]["height"].get<double>(), 2.0);
    EXPECT_NEAR(bannerBox[2].get<double>() / offer["window"]["width"].get<double>(), 320.0 / 1080.0, 0.01);
    const Rgb face = pixelAt("run2-05-video-offer", offer, strip, 0.05);  // beside its caption
    EXPECT_TRUE(face.b > 150 && face.r < 120) << "the banner is not drawn: " << face.r << "," << face.g << "," << face.b;
    game.click(element(offer, "Canvas/WatchVideoPanel/btnYes"), "Watch");
    const json video = game.waitFor("run2-06-video-playing", [](const json& d) {
      return shown(d, "AdOverlay/Close") && !textOf(d, "AdOverlay/Countdown").empty();
    });
    ASSERT_FALSE(video.empty());
    EXPECT_EQ(video["timeScale"], 0.0);
    const json watched = game.waitFor("run2-07-video-watched", [](const json& d) {
      return shown(d, "AdOverlay/Close") && textOf(d, "AdOverlay/Countdown").empty();
    });
    ASSERT_FALSE(watched.empty());
    game.click(element(watched, "AdOverlay/Close"), "the video's close control");
    const json rewarded = game.waitFor("run2-08-video-reward", [](const json& d) {
      return !element(d, "AdOverlay/Close") && textOf(d, "Canvas/txtGold") == "500";
    });
    ASSERT_FALSE(rewarded.empty());
    EXPECT_EQ(rewarded["timeScale"], 1.0);

    // The shop sells pack 1 through the purchase dialog; its label shows the amount posted.
    game.click(element(rewarded, "Canvas/btnShop"), "the shop button");
    const json shop = game.waitFor("run2-09-shop", [](const json& d) { return shown(d, "Canvas/ShopPanel/btnGold1"); });
    ASSERT_FALSE(shop.empty());
    EXPECT_EQ(textOf(shop, "Canvas/ShopPanel/btnGold1/txtValue"), "500");
    EXPECT_EQ(textOf(shop, "Canvas/ShopPanel/btnGold1/txtPrice"), "$0.99");
    game.click(element(shop, "Canvas/ShopPanel/btnGold1"), "pack 1");
    const json dialog = game.waitFor("run2-10-purchase-dialog", [](const json& d) { return shown(d, "PurchaseDialog/Panel/Buy"); });
    ASSERT_FALSE(dialog.empty());
    game.click(element(dialog, "PurchaseDialog/Panel/Buy"), "Buy");
    const json bought = game.waitFor("run2-11-bought", [](const json& d) {
      return !element(d, "PurchaseDialog/Panel/Buy") && textOf(d, "Canvas/ShopPanel/txtGoldBought") == "500";
    });
    ASSERT_FALSE(bought.empty());
    EXPECT_EQ(textOf(bought, "Canvas/txtGold"), "1000");
    game.click(element(bought, "Canvas/ShopPanel/btnClose"), "the shop's Close");
    const json closed = game.waitFor("run2-12-shop-closed", [](const json& d) {
      return hidden(d, "Canvas/ShopPanel") && d["timeScale"] == 1.0;
    }, gridPose);
    ASSERT_FALSE(closed.empty());

    // Back to the start screen with the on-screen back button, and out through the exit panel.
    game.click(element(closed, "Canvas/btnBack"), "Back");
    const json back = game.waitFor("run2-13-sets-again", [](const json& d) {
      return textOf(d, "Canvas/_txtTop") == "Select puzzle set";
    }, gridPose);
    ASSERT_FALSE(back.empty());
    game.click(element(back, "Canvas/btnBack"), "Back");
    const json list = game.waitFor("run2-14-difficulties-again", [](const json& d) {
      return d["scene"] == "SelectMap" && buttonShowing(d, "txtNameMode", "BEGINNER") != nullptr;
    }, gridPose);
    ASSERT_FALSE(list.empty());
    game.click(element(list, "Canvas/btnBack"), "Back");
    const json start = game.waitFor("run2-15-start-again", [](const json& d) {
      return d["scene"] == "StartScene" && shown(d, "Canvas/btnExit");
    });
    ASSERT_FALSE(start.empty());
    game.click(element(start, "Canvas/btnExit"), "Exit");
    const json ask = game.waitFor("run2-16-exit-panel", [](const json& d) { return shown(d, "Canvas/ExitPanel/btnYes"); });
    ASSERT_FALSE(ask.empty());
    EXPECT_EQ(ask["timeScale"], 0.0);
    game.click(element(ask, "Canvas/ExitPanel/btnYes"), "Yes");
    EXPECT_EQ(game.waitExit(20s), 0) << "the game did not quit on the exit panel's Yes";
  }

  {
    // A puzzle with a dead end, opened in the same folder (pushers-sim unlocks it there): a tap
    // into the dead end brings the notice, Ctrl+Z takes the tap back, and a hint costs 25 gold.
    const DeadEndCase c = findDeadEnd();
    ASSERT_GT(c.puzzle, 0) << "no Beginner puzzle with a one-tap dead end";
    const std::string file = (gAssets / "levels" / "Beginner" / (std::to_string(c.puzzle) + ".txt")).string();
    ASSERT_TRUE(sim("--data-dir " + kData.string() + " " + file).contains("board"));
    Game game(gPushers, gameArgs(true), kData);
    game.keepStepsIn(kShots);
    ASSERT_TRUE(game.started());
    json difficulties;
    const json sets = openBeginnerSets(game, "run3", &difficulties);
    ASSERT_FALSE(sets.empty());
    const json puzzles = openFirstSet(game, "run3", sets);
    ASSERT_FALSE(puzzles.empty());
    // The grid shows 15 puzzles a page: swipe on until the puzzle's button is in full view.
    const std::string number = std::to_string(c.puzzle);
    const auto inView = [&](const json& d) {
      const json* b = buttonShowing(d, "txtLevel", number);
      if (!b) return false;
      const json& box = (*b)["window"];
      return box[0].get<double>() >= 0 && box[0].get<double>() + box[2].get<double>() <= d["window"]["width"].get<double>();
    };
    json page = puzzles;
    for (int swipes = 0; !inView(page) && swipes < 4; ++swipes) {
      game.swipe(400, 120, 460);
      page = game.waitFor("run3-04-page" + std::to_string(swipes + 2), [](const json&) { return true; }, gridPose);
      ASSERT_FALSE(page.empty());
    }
    const json* button = buttonShowing(page, "txtLevel", number);
    ASSERT_TRUE(button && inView(page)) << "puzzle " << number << " never came into view";
    ASSERT_TRUE(clickable(*button)) << "puzzle " << number << " is not unlocked";
    game.click(button, "puzzle " + number);
    const std::string title = "Puzzle " + std::to_string(c.puzzle);
    const json board = game.waitFor("run3-05-puzzle", [&](const json& d) {
      return textOf(d, "Canvas/txtLevel") == title && hidden(d, "Canvas/FateOut") && d["timeScale"] == 1.0;
    }, boardPose);
    ASSERT_FALSE(board.empty());
    EXPECT_EQ(textOf(board, "Canvas/Gold/txtYourGoldUnLock"), "1000");

    const json* pusher = pusherOn(board, c.deadTap);
    ASSERT_NE(pusher, nullptr);
    game.click((*pusher)["window"][0].get<double>(), (*pusher)["window"][1].get<double>());
    const json stuck = game.waitFor("run3-06-dead-end", [](const json& d) {
      return shown(d, "Canvas/DeadEndNotice/btnUndo") && textOf(d, "Canvas/txtMoves") == "Moves:1";
    });
    ASSERT_FALSE(stuck.empty());
    game.key("ctrl+z");
    const json undone = game.waitFor("run3-07-undone", [&](const json& d) {
      return hidden(d, "Canvas/DeadEndNotice") && sortedPose(d) == sortedPose(board);
    }, boardPose);
    ASSERT_FALSE(undone.empty());
    EXPECT_EQ(textOf(undone, "Canvas/txtMoves"), "Moves:1") << "an undo does not lower the count in challenge mode";

    game.key("h");
    const json hinted = game.waitFor("run3-08-hint", [](const json& d) {
      return markerOn(d) && textOf(d, "Canvas/Gold/txtYourGoldUnLock") == "975";
    });
    ASSERT_FALSE(hinted.empty());
    EXPECT_TRUE(marks(markerOn(hinted), c.hint)) << "the hint marks another cell than the solver's next tap";
    EXPECT_EQ(game.terminate(), 0);
  }

  {
    // Opened with no window size, the game takes the one it had when it closed (540 x 960, not the
    // 518 x 921 that fits this screen). Puzzle 2 is played by keyboard alone: arrows move the
    // board's highlight, Enter taps, Enter on the win panel is OK. One Escape in a puzzle lands on
    // the selection screen and stays there; full screen and back leaves clicks where they belong.
    const StoredLevel second = readLevel(gAssets / "levels" / "Beginner" / "2.txt");
    ASSERT_FALSE(second.solution.empty());
    Game game(gPushers, {"--no-sound", "--services", kServices.string()}, kData);  // no --window
    game.keepStepsIn(kShots);
    ASSERT_TRUE(game.started());
    json difficulties;
    const json sets = openBeginnerSets(game, "run4", &difficulties);
    ASSERT_FALSE(sets.empty());
    EXPECT_EQ(difficulties["window"]["width"], 540.0) << "the window's size was not remembered";
    EXPECT_EQ(difficulties["window"]["height"], 960.0);
    const json puzzles = openFirstSet(game, "run4", sets);
    ASSERT_FALSE(puzzles.empty());
    game.click(buttonShowing(puzzles, "txtLevel", "2"), "puzzle 2");
    json board = game.waitFor("run4-05-puzzle2", [](const json& d) {
      return d["scene"] == "GameScene" && textOf(d, "Canvas/txtLevel") == "Puzzle 2" && hidden(d, "Canvas/FateOut");
    }, boardPose);
    ASSERT_FALSE(board.empty());
    game.key("Left");  // shows the highlight on the bottom-left cell
    Tap at{0, 0};
    for (std::size_t i = 0; i < second.solution.size(); ++i) {
      const Tap tap = second.solution[i];
      std::string keys;
      for (; at.x < tap.x; ++at.x) keys += " Right";
      for (; at.x > tap.x; --at.x) keys += " Left";
      for (; at.y < tap.y; ++at.y) keys += " Up";
      for (; at.y > tap.y; --at.y) keys += " Down";
      game.key(keys + " Return");
      if (i + 1 == second.solution.size()) break;
      const std::string moves = "Moves:" + std::to_string(i + 1);
      board = game.waitFor("run4-06-key-tap" + std::to_string(i + 1),
                           [&](const json& d) { return textOf(d, "Canvas/txtMoves") == moves; }, boardPose);
      ASSERT_FALSE(board.empty());
    }
    const json win = game.waitFor("run4-07-key-win", [](const json& d) { return shown(d, "Canvas/WinPanel/btnOK"); });
    ASSERT_FALSE(win.empty());
    EXPECT_EQ(textOf(win, "Canvas/txtMoves"), "Moves:" + std::to_string(second.solution.size()));
    game.key("Return");
    const json third = game.waitFor("run4-08-puzzle3", [](const json& d) {
      return textOf(d, "Canvas/txtLevel") == "Puzzle 3" && hidden(d, "Canvas/WinPanel") && hidden(d, "Canvas/FateOut");
    });
    ASSERT_FALSE(third.empty());

    game.key("Escape");
    const json selection = game.waitFor("run4-09-escape", [](const json& d) {
      return d["scene"] == "SelectMap" && buttonShowing(d, "txtNameMode", "BEGINNER") != nullptr;
    }, [](const json& d) { return json::array({d["scene"], gridPose(d)}); });
    ASSERT_FALSE(selection.empty()) << "one Escape in a puzzle did not end on the selection screen";

    game.key("F11");
    std::this_thread::sleep_for(1s);
    game.key("F11");
    std::this_thread::sleep_for(1s);
    game.click(element(selection, "Canvas/btnBack"), "Back, after full screen and back");
    const json start = game.waitFor("run4-10-start", [](const json& d) { return d["scene"] == "StartScene"; });
    ASSERT_FALSE(start.empty()) << "after full screen, a click no longer lands where it is drawn";
    EXPECT_EQ(start["window"]["width"], 540.0);
    EXPECT_EQ(start["window"]["scale"], 0.5) << "the frames kept the full-screen size";
    EXPECT_EQ(game.terminate(), 0);
    // Each toggle's frame at the new size was prepared over the frames after it, which the run's
    // figures count apart from the still ones.
    const std::string log = slurp(kData / "pushers.log");
    const std::size_t run = log.rfind("run: ");
    ASSERT_NE(run, std::string::npos) << "no run figures in the log";
    const json figures = json::parse(log.substr(run + 5, log.find('\n', run) - run - 5));
    EXPECT_GE(figures["framesPreparing"].get<int>(), 2) << figures.dump();
  }


  // The kept screenshots are real pictures, and every step changed what is on screen.
  std::vector<fs::path> shots;
  for (const auto& f : fs::directory_iterator(kShots))
    if (f.path().extension() == ".png") shots.push_back(f.path());
  std::sort(shots.begin(), shots.end());
  EXPECT_GE(shots.size(), 24u);
  std::string previous;
  for (const fs::path& p : shots) {
    const std::string png = slurp(p);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n") << p;
    EXPECT_NE(png, previous) << p << " shows the same as the step before it";
    previous = png;
  }
}


TEST(PushersSmoke, PlaysALevelFileOfItsOwnInRelaxedModeAndStoresNothing) {
  const fs::path root = kRoot / "own-level";
  fs::remove_all(root);
  fs::create_directories(root / "data" / "captures");

  const fs::path bad = root / "bad.txt";
  std::ofstream(bad) << "many\n";
  std::string out = run(gPushers + " --level " + bad.string() + " 2>&1; echo \"exit $?\"");
  EXPECT_NE(out.find("line 0 of levels/Beginner/1 is not an integer"), std::string::npos) << out;
  EXPECT_NE(out.find("exit 1"), std::string::npos) << out;

  // The block reaches the target at (3,0) only against the arm of (4,1), put out first.
  const fs::path good = root / "mine.txt";
  std::ofstream(good) << "2\nmine\n";
  for (int y = 7; y >= 0; --y) std::ofstream(good, std::ios::app) << (y == 0 ? ". . . T . ." : ". . . . . .") << "\n";
  std::ofstream(good, std::ios::app) << "mine\n";
  for (int y = 7; y >= 0; --y)
    std::ofstream(good, std::ios::app) << (y == 1 ? ". . . . v ." : y == 0 ? "> T . . . ." : ". . . . . .") << "\n";

  const fs::path data = root / "data";
  {
    std::vector<std::string> args = gameArgs(false);
    args.insert(args.end(), {"--level", good.string()});
    Game game(gPushers, args, data);
    game.keepStepsIn(kShots);
    ASSERT_TRUE(game.started());
    json board = game.waitFor("own-01-board", [](const json& d) {
      return d["scene"] == "GameScene" && shown(d, "Canvas/UnsolvedPanel") && d["timeScale"] == 1.0;
    }, boardPose);
    ASSERT_FALSE(board.empty()) << "no relaxed puzzle screen on the level file";
    for (const Tap tap : {Tap{4, 1}, Tap{0, 0}}) {
      const json* pusher = pusherOn(board, tap);
      ASSERT_NE(pusher, nullptr) << tap.x << "," << tap.y;
      game.click((*pusher)["window"][0].get<double>(), (*pusher)["window"][1].get<double>());
      board = game.waitFor("own-02-tap" + std::to_string(tap.x), [&](const json& d) {
        return textOf(d, "Canvas/txtMoves") == (tap.x == 4 ? "Moves:1" : "Moves:2");
      }, boardPose);
      ASSERT_FALSE(board.empty());
    }
    const json win = game.waitFor("own-03-win", [](const json& d) { return shown(d, "Canvas/WinPanel/btnOK"); });
    ASSERT_FALSE(win.empty());
    EXPECT_EQ(game.terminate(), 0);
  }
  std::vector<std::string> written;
  for (const auto& f : fs::directory_iterator(data))
    if (f.path().filename() != "captures") written.push_back(f.path().filename().string());
  EXPECT_TRUE(written.empty()) << "--level wrote " << written.front() << " into its data folder";
}

// The installed game, started with the settings it ships with: the start screen, then puzzle 1 of
// "Beginner" won with three stars, in a window that the desktop knows by its launcher's class and
// that carries the game's icon.
TEST(PushersInstalled, StartsOnTheStartScreenAndWinsBeginner1WithThreeStars) {
  const StoredLevel level = readLevel(gAssets / "levels" / "Beginner" / "1.txt");
  ASSERT_FALSE(level.solution.empty());
  fs::remove_all(kRoot);
  fs::create_directories(kData / "captures");
  fs::create_directories(kShots);

  Game game(gPushers, gameArgs(false), kData);
  game.keepStepsIn(kShots);
  ASSERT_TRUE(game.started());
  json difficulties;
  const json sets = openBeginnerSets(game, "installed", &difficulties);
  ASSERT_FALSE(sets.empty());

  const std::string window = game.window();
  ASSERT_FALSE(window.empty()) << "xdotool found no game window";
  EXPECT_EQ(run("xprop -id " + window + " WM_CLASS"),
            "WM_CLASS(STRING) = \"" PUSHERS_APP_ID "\", \"" PUSHERS_APP_ID "\"\n");
  EXPECT_NE(run("xprop -id " + window + " _NET_WM_ICON | head -n 2").find("Icon (128 x 128)"), std::string::npos)
      << "the window has no 128 x 128 icon";

  const json puzzles = openFirstSet(game, "installed", sets);
  ASSERT_FALSE(puzzles.empty());
  json win;
  solveFirstPuzzle(game, "installed", buttonShowing(puzzles, "txtLevel", "1"), level, &win);
  ASSERT_FALSE(win.empty());
  EXPECT_EQ(game.terminate(), 0) << "the game did not exit cleanly on SIGTERM";
}
}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: pushers_smoke_test PUSHERS-BINARY [ASSET-DIR]\n");
    return 2;
  }
  gPushers = argv[1];
  if (argc == 3) gAssets = argv[2];
  return RUN_ALL_TESTS();
}
