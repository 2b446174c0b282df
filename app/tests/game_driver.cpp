// Drives the real windowed game from outside.
#include "app/tests/game_driver.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

// Starts the game as a child process, drives it through xdotool and reads its state back from JSON
// dumps the game writes into its data folder. A test builds a Game, waits with waitFor for a dump
// that meets a condition, looks up an element in that dump and clicks at the window coordinates
// recorded there. The lookup functions return pointers into the dump they were given, so that dump
// must outlive them. The process id is the shared state: it turns to -1 once the child is reaped,
// and input, captures and exit checks all depend on it.
extern char** environ;

namespace game_driver {

using namespace std::chrono_literals;

// Returns standard output only; a command that fails or cannot be started shows up as an empty or
// short string, never as an error.
std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

// A file that cannot be opened reads as "", which lets capture treat a vanished dump like a
// half-written one: parsing fails and it looks again.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeServiceSettings(const fs::path& file, const fs::path& productsFile) {
  const fs::path ids = file.parent_path() / "ad-identifiers.json";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the settings that point to it are written.
  std::ofstream(ids) << R"({"appID": "smoke-app", "fullBannerID": "smoke-interstitial", "bannerID": "smoke-banner",
                            "rewardID": "smoke-reward", "rewardInsterstitialID": "smoke-reward-interstitial"})";
  const json settings = {
      {"ads", {{"testMode", false}, {"identifiersFile", ids.string()},
               {"network", {{"loadDelaySeconds", 0.2}, {"rewardedSeconds", 2}, {"interstitialSeconds", 2}}}}},
      {"analytics", {{"collector", ""}, {"probe", ""}}},
      {"update", {{"probe", ""}, {"document", ""}}},
      {"products", productsFile.string()}};
  std::ofstream(file) << settings.dump(2);
}

// --- reading a UI dump

const json* element(const json& dump, const std::string& path) {
  if (!dump.contains("ui")) return nullptr;
  // The first match wins. For copies that share one path this finds only the first copy;
  // buttonShowing and partOf tell them apart.
  for (const json& e : dump["ui"])
    if (e["path"] == path) return &e;
  return nullptr;
}

// A missing element and one without text both give "", so a comparison with a non-empty text fails
// in either case.
std::string textOf(const json& dump, const std::string& path) {
  const json* e = element(dump, path);
  return e && e->contains("text") ? (*e)["text"]["text"].get<std::string>() : std::string();
}

bool hidden(const json& dump, const std::string& path) {
  if (!dump.contains("hidden")) return false;
  for (const json& p : dump["hidden"])
    if (p == path) return true;
  return false;
}

// Both lists count: an element may be listed under "ui" and still be named in "hidden", and then
// it is not shown.
bool shown(const json& dump, const std::string& path) { return element(dump, path) && !hidden(dump, path); }

bool clickable(const json& e) { return e.contains("button") && e["button"]["clickable"].get<bool>(); }

namespace {
// Works by pointer distance, as a JSON array keeps its elements in one contiguous vector. `e` must
// point into the "ui" array of this same dump, not into a copy of it.
std::size_t indexOf(const json& dump, const json* e) { return static_cast<std::size_t>(e - &dump.at("ui")[0]); }
}  // namespace

const json* buttonShowing(const json& dump, const std::string& part, const std::string& text) {
  if (!dump.contains("ui")) return nullptr;
  const json& ui = dump.at("ui");
  const std::string marker = "/ContainsContent/";
  for (std::size_t i = 0; i < ui.size(); ++i) {
    const std::string path = ui[i]["path"];
    const std::size_t at = path.find(marker);
    if (at == std::string::npos || ui[i]["name"] != part || !ui[i].contains("text") || ui[i]["text"]["text"] != text)
      continue;
    // Cuts the path after the first name behind the marker: "Canvas/ContainsContent/btn/Panel/txt"
    // gives "Canvas/ContainsContent/btn". With no further slash, find returns npos and the whole
    // path is the root.
    const std::string root = path.substr(0, path.find('/', at + marker.size()));
    // Walks backwards from the part itself, j = i first and 0 last. All copies have the same root
    // path, so the nearest one before the part is the copy it belongs to; a search from the front
    // would return the first copy for every text.
    for (std::size_t j = i + 1; j-- > 0;)
      if (ui[j]["path"] == root) return &ui[j];
  }
  return nullptr;
}

const json* partOf(const json& dump, const json* button, const std::string& relative) {
  if (!button) return nullptr;
  const json& ui = dump.at("ui");
  const std::string root = (*button)["path"];
  // Stops at the next element with the button's own path, because that is where the next copy
  // begins. Without this bound, a part missing from this copy would be taken from a later one.
  for (std::size_t i = indexOf(dump, button) + 1; i < ui.size() && ui[i]["path"] != root; ++i)
    if (ui[i]["path"] == root + "/" + relative) return &ui[i];
  return nullptr;
}

std::string partText(const json& dump, const json* button, const std::string& relative) {
  const json* e = partOf(dump, button, relative);
  return e && e->contains("text") ? (*e)["text"]["text"].get<std::string>() : std::string();
}

// The box is left, top, width, height: [10, 20, 100, 40] has its middle at (60, 40).
Point middleOf(const json& e) {
  const json& box = e["window"];
  return {box[0].get<double>() + box[2].get<double>() / 2, box[1].get<double>() + box[3].get<double>() / 2};
}

// --- the level files

StoredLevel readLevel(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // getline leaves the carriage return of a CRLF file on the line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  StoredLevel level;
  // Index 19 is read below, so at least 20 lines are needed. A shorter file adds a failure and
  // gives budget 0 with an empty solution, which callers can test for.
  if (lines.size() < 20) {
    ADD_FAILURE() << file << " has " << lines.size() << " lines, no stored solution on line 19";
    return level;
  }
  level.budget = std::stoi(lines[0]);
  std::istringstream taps(lines[19]);
  for (std::string t; taps >> t;) {
    Tap tap;
    char comma = 0;
    std::istringstream cell(t);
    // A tap is written as "3,4", without spaces inside, since spaces separate the taps. Reading
    // the comma as a character of its own catches "3;4" as well as a missing number.
    if (!(cell >> tap.x >> comma >> tap.y) || comma != ',') ADD_FAILURE() << "bad tap '" << t << "' in " << file;
    level.solution.push_back(tap);
  }
  return level;
}

// --- the screens

// The selection screen's buttons where they are drawn and whether they take clicks.
json gridPose(const json& dump) {
  json pose = json::array();
  for (const json& e : dump["ui"])
    if (e["path"].get<std::string>().find("/ContainsContent/") != std::string::npos)
      pose.push_back(json::array({e["path"], e["window"], clickable(e)}));
  return pose;
}

// The pusher standing on cell (x, y), as the dump's world objects show it.
const json* pusherOn(const json& dump, Tap cell) {
  for (const json& w : dump["world"])
    if (w["tag"] == "MACHINE" && std::lround(w["position"][0].get<double>()) == cell.x &&
        std::lround(w["position"][1].get<double>()) == cell.y)
      return &w;
  return nullptr;
}

// Everything on the board that can move: the pieces and the arms' lines.
json boardPose(const json& dump) {
  json pose = json::array();
  for (const json& w : dump["world"]) pose.push_back(json::array({w["name"], w["position"]}));
  for (const json& l : dump["lines"]) pose.push_back(json::array({l["from"], l["to"]}));
  return pose;
}

// From the start screen, challenge mode, through the difficulty list, to the set list of "Beginner".
json openBeginnerSets(Game& game, const std::string& prefix, json* difficulties) {
  const json start = game.waitFor(prefix + "-01-start", [](const json& d) {
    return d["scene"] == "StartScene" && shown(d, "Canvas/btnChallenger");
  });
  EXPECT_EQ(textOf(start, "Canvas/Title"), "PUSHERS");
  game.click(element(start, "Canvas/btnChallenger"), "Challenge");

  *difficulties = game.waitFor(prefix + "-02-difficulties", [](const json& d) {
    return d["scene"] == "SelectMap" && buttonShowing(d, "txtNameMode", "BEGINNER") != nullptr;
  }, gridPose);
  game.click(buttonShowing(*difficulties, "txtNameMode", "BEGINNER"), "BEGINNER");

  return game.waitFor(prefix + "-03-sets", [](const json& d) {
    return textOf(d, "Canvas/_txtTop") == "Select puzzle set" && buttonShowing(d, "txtNameMode", "1-75") != nullptr;
  }, gridPose);
}

// From the set list, set 1-75, to its puzzle grid.
json openFirstSet(Game& game, const std::string& prefix, const json& sets) {
  game.click(buttonShowing(sets, "txtNameMode", "1-75"), "set 1-75");
  return game.waitFor(prefix + "-04-puzzles", [](const json& d) {
    return textOf(d, "Canvas/_txtTop") == "Select puzzle" && buttonShowing(d, "txtLevel", "1") != nullptr &&
           buttonShowing(d, "txtLevel", "75") != nullptr;
  }, gridPose);
}

// --- the running game

Game::Game(const std::string& binary, const std::vector<std::string>& args, const fs::path& dataDir,
           const fs::path& errors)
    : data_(dataDir) {
  // The captures folder has to exist before the first capture renames its request into it.
  fs::create_directories(data_ / "captures");
  std::vector<std::string> all = {binary, "--data-dir", data_.string()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers refer to the strings in `all`, which must therefore not grow or change from
  // here until the spawn. The list must end in a null pointer.
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!errors.empty())
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  // posix_spawn does not search PATH, so `binary` must be a usable path. After a failure pid_ is
  // -1 and status_ is still -1, which is how started() tells a failed start from a game that has
  // already ended.
  if (posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
}

Game::~Game() {
  if (pid_ > 0) killNow();
}

json Game::capture(const std::string& name, std::chrono::milliseconds limit, bool quiet) {
  const fs::path request = data_ / "captures" / "capture.request";
  const fs::path dump = data_ / "captures" / (name + ".json");
  // A dump left from an earlier capture of the same name would otherwise be taken for the answer.
  fs::remove(dump);
  // Written aside and renamed: the game must never see the request file before its name is in.
  const fs::path writing = data_ / "capture.request.tmp";
  std::ofstream(writing) << name << "\n";
  fs::rename(writing, request);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline && !exited()) {
    // The dump counts only once the request file is gone, that is, once the request has been taken
    // up. The loop also ends when the game exits, so a crash is reported without waiting out the
    // limit.
    if (!fs::exists(request) && fs::exists(dump)) {
      try {
        return json::parse(slurp(dump));
      } catch (const json::exception&) {
        // Caught while being written; the next look finds it whole.
      }
    }
    std::this_thread::sleep_for(10ms);
  }
  if (!quiet) ADD_FAILURE() << "no capture '" << name << "'; log:\n" << slurp(data_ / "pushers.log");
  return json::object();
}

json Game::waitFor(const std::string& step, const std::function<bool(const json&)>& ready,
                   const std::function<json(const json&)>& steady) {
  const fs::path& keep = keep_;
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  json last;
  json held;  // `steady` of the ready captures since `heldSince`, all alike
  auto heldSince = std::chrono::steady_clock::now();
  for (int i = 0; std::chrono::steady_clock::now() < deadline; ++i) {
    const std::string name = step + "-" + std::to_string(i);
    // Taken before the capture is requested; it becomes the start of the steady period if this
    // capture shows a new pose.
    const auto asked = std::chrono::steady_clock::now();
    last = capture(name);
    // An empty dump means capture gave up and has already added the failure, so there is no second
    // attempt.
    if (last.empty()) return last;
    const fs::path png = data_ / "captures" / (name + ".png");
    const fs::path dump = data_ / "captures" / (name + ".json");
    bool done = ready(last);
    if (done && steady) {
      json now = steady(last);
      // The first ready capture only sets the reference, and each different pose restarts the
      // clock. With captures asked for at 0, 60 and 120 ms and a pose that changes at the second,
      // the period runs from 60 ms, so the third is too early unless it is answered at 160 ms or
      // later.
      if (held.is_null() || held != now) {
        held = std::move(now);
        heldSince = asked;
        done = false;
      } else {
        done = std::chrono::steady_clock::now() - heldSince >= kSteadyFor;
      }
    } else {
      // A capture that is not ready breaks the run; poses from before it must not count towards
      // the steady time.
      held = json();
    }
    if (done && !keep.empty()) {
      fs::rename(png, keep / (step + ".png"));
      fs::rename(dump, keep / (step + ".json"));
      return last;
    }
    // Captures that are not kept are deleted, so long waits do not fill the data folder. This
    // includes the final one when no folder was set with keepStepsIn.
    fs::remove(png);
    fs::remove(dump);
    if (done) return last;
  }
  ADD_FAILURE() << "the game never reached step '" << step << "'; last dump of scene " << last["scene"];
  return json::object();
}

const std::string& Game::window() {
  // The id is looked up once and then reused; an empty result is not remembered as final, so the
  // next call searches again.
  if (window_.empty()) {
    window_ = run("xdotool search --sync --onlyvisible --name '^Pushers$' 2>/dev/null | head -n 1");
    while (!window_.empty() && (window_.back() == '\n' || window_.back() == ' ')) window_.pop_back();
    EXPECT_FALSE(window_.empty()) << "xdotool found no game window";
  }
  return window_;
}

namespace {
// A point of the window; xdotool would read a negative coordinate as an option.
std::string at(const std::string& window, double x, double y) {
  return "mousemove --window " + window + " " + std::to_string(std::max(0L, std::lround(x))) + " " +
         std::to_string(std::max(0L, std::lround(y)));
}
}  // namespace

void Game::send(const std::string& actions) {
  const std::string cmd = "xdotool " + actions + " 2>/dev/null";
  // Input sent as the game closes has no window left to go to; only a game still up must take it.
  if (std::system(cmd.c_str()) != 0 && waitExit(5s) < 0) ADD_FAILURE() << cmd;
}

void Game::click(double x, double y) {
  // Calling window() also fills window_, which the line below uses directly; the other input
  // methods rely on this too.
  if (window().empty()) return;
  send(at(window_, x, y) + " click 1");
}

void Game::click(const json* e, const std::string& what) {
  ASSERT_NE(e, nullptr) << "nothing to click for " << what;
  const Point p = middleOf(*e);
  click(p.x, p.y);
}

void Game::drag(Point from, Point to) {
  if (window().empty()) return;
  // The pointer passes through the midpoint with short pauses, so the game can see motion while
  // the button is down instead of a single jump.
  send(at(window_, from.x, from.y) + " mousedown 1 " + at(window_, (from.x + to.x) / 2, (from.y + to.y) / 2) +
       " sleep 0.03 " + at(window_, to.x, to.y) + " sleep 0.03 mouseup 1");
}

void Game::swipe(double x1, double x2, double y) {
  if (window().empty()) return;
  std::string actions = at(window_, x1, y) + " mousedown 1";
  // Six equal steps, the last one exactly on x2: from 500 to 200 the pointer stops at 450, 400,
  // 350, 300, 250 and 200.
  for (int i = 1; i <= 6; ++i) actions += " sleep 0.05 " + at(window_, x1 + (x2 - x1) * i / 6, y);
  send(actions + " sleep 0.05 mouseup 1");
}

void Game::key(const std::string& keys) {
  if (window().empty()) return;
  send("key --window " + window_ + " " + keys);
}

bool Game::exited() {
  if (pid_ <= 0) return true;
  int status = 0;
  // With WNOHANG, waitpid returns 0 while the child still runs. Once it returns the pid the child
  // is reaped and its number may be reused, so pid_ is cleared at once and no later signal can
  // reach another process.
  if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
  pid_ = -1;
  // An ordinary exit gives its own code; an end by SIGTERM, signal 15, gives 143.
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return true;
}

int Game::waitExit(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (exited()) return status_;
    std::this_thread::sleep_for(10ms);
  }
  return -1;
}

int Game::terminate() {
  if (pid_ > 0) kill(pid_, SIGTERM);
  // If the game has already ended, this returns the stored status at once. If it outlasts the 20
  // seconds the result is -1 and it keeps running until killNow or the destructor.
  return waitExit(20s);
}

void Game::killNow() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  int status = 0;
  // Blocks until the process is really gone, so a caller can read the files it left behind without
  // the game still writing to them.
  waitpid(pid_, &status, 0);
  pid_ = -1;
  status_ = 128 + SIGKILL;
}

std::int64_t Game::residentKiB() const {
  if (pid_ <= 0) return 0;
  std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6));
  return 0;
}

}  // namespace game_driver
