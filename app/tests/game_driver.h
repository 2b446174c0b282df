// Drives the real windowed game from outside, as a player and the desktop would: starts `pushers`
// (in the X server that xvfb-run gave the test), reads its screen through the capture request
// (a UI dump and a screenshot), clicks, drags and presses keys with xdotool, and ends it with a
// signal. Shared by the end-to-end tests of the app.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace game_driver {

namespace fs = std::filesystem;
using nlohmann::json;

std::string run(const std::string& command);
std::string slurp(const fs::path& p);

// Writes services settings to `file` (and publisher identifiers of our own beside it): the
// products of `productsFile`, the local network out of test mode with quick loads and two-second
// videos, so that the banner and interstitials are on; no collector, no update check.
void writeServiceSettings(const fs::path& file, const fs::path& productsFile);

// --- reading a UI dump

const json* element(const json& dump, const std::string& path);
std::string textOf(const json& dump, const std::string& path);
bool hidden(const json& dump, const std::string& path);
bool shown(const json& dump, const std::string& path);
bool clickable(const json& e);
// The selection screen's buttons are copies of one template, all with the same path; the dump
// lists each copy's parts right after it, in drawing order. The copy whose part named `part`
// shows `text`.
const json* buttonShowing(const json& dump, const std::string& part, const std::string& text);
// The part at `relative` (as "DetailsPanel/txtStar") of the copy `button`.
const json* partOf(const json& dump, const json* button, const std::string& relative);
std::string partText(const json& dump, const json* button, const std::string& relative);
// The middle of an element's window box.
struct Point {
  double x = 0;
  double y = 0;
};
Point middleOf(const json& e);

// --- the level files, read as the game reads them: line 0 the move budget, line 19 the taps

struct Tap {
  int x = 0;
  int y = 0;
};

struct StoredLevel {
  int budget = 0;
  std::vector<Tap> solution;
};

StoredLevel readLevel(const fs::path& file);

// --- the running game

class Game {
public:
  // Starts `binary` with `args`; its data folder is `dataDir` (the captures go to
  // <dataDir>/captures), and its standard error goes to `errors` when given.
  Game(const std::string& binary, const std::vector<std::string>& args, const fs::path& dataDir,
       const fs::path& errors = {});
  ~Game();  // kills a game still running
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  bool started() const { return pid_ > 0 || status_ >= 0; }
  pid_t pid() const { return pid_; }

  // Asks the game for a capture named `name` and waits up to `limit` for its dump (empty when
  // none came; a failure is added unless `quiet`).
  json capture(const std::string& name, std::chrono::milliseconds limit = std::chrono::seconds(20), bool quiet = false);

  // Captures again and again until `ready` holds and `steady` (when given) reads the same in every
  // capture over kSteadyFor: a page still sliding or a board still moving is not clicked on. Two
  // captures in a row are not enough: frames come faster than physics steps, and two frames
  // without a step between them show a moving arm standing still. Keeps that step's screenshot
  // and dump (see keepStepsIn) and returns the dump (empty on a timeout, after a failure).
  static constexpr std::chrono::milliseconds kSteadyFor{100};
  json waitFor(const std::string& step, const std::function<bool(const json&)>& ready,
               const std::function<json(const json&)>& steady = nullptr);
  // Where waitFor keeps each step's <step>.png and <step>.json; nowhere by default.
  void keepStepsIn(const fs::path& folder) { keep_ = folder; }

  // Input through xdotool at window points of the game's window.
  void click(double x, double y);
  void click(const json* e, const std::string& what);  // the middle of a UI element's box
  void drag(Point from, Point to);
  // Drags from (x1, y) to (x2, y) in steps, as a finger swipes a page.
  void swipe(double x1, double x2, double y);
  void key(const std::string& keys);  // xdotool's key names: "Escape", "ctrl+z", "h"

  // Whether the game has ended, and its exit status (a signal N as 128 + N).
  bool exited();
  int status() const { return status_; }
  // Waits for the game to end by itself; its exit status, -1 when it did not end in time.
  int waitExit(std::chrono::milliseconds limit);
  int terminate();    // SIGTERM, as the desktop ends it; its exit status
  void killNow();     // SIGKILL, and reaps it
  // The resident memory of the game in KiB (0 once it has ended).
  std::int64_t residentKiB() const;
  // The X window id of the game's window ("" when xdotool finds none).
  const std::string& window();

private:
  void send(const std::string& actions);  // one xdotool command

  fs::path data_;
  fs::path keep_;
  pid_t pid_ = -1;
  int status_ = -1;
  std::string window_;
};

// --- the screens

// The selection screen's buttons where they are drawn and whether they take clicks.
json gridPose(const json& dump);
// The pusher standing on cell (x, y), as the dump's world objects show it.
const json* pusherOn(const json& dump, Tap cell);
// Everything on the board that can move: the pieces and the arms' lines.
json boardPose(const json& dump);
// From the start screen, challenge mode, through the difficulty list, to the set list of
// "Beginner": that list's dump, and the difficulty list's in *difficulties. Steps are named
// <prefix>-01-start and so on.
json openBeginnerSets(Game& game, const std::string& prefix, json* difficulties);
// From the set list, set 1-75, to its puzzle grid.
json openFirstSet(Game& game, const std::string& prefix, const json& sets);

}  // namespace game_driver
