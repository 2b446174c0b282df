// pushers-sim: plays a level through the real puzzle scene (real physics, real store) and prints
// the outcome as one JSON object; or replays the solutions stored in level files (one file, or a
// whole folder on all cores) and checks that each wins with its stored move count and three
// stars. See the README for the arguments and the output.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "board/hint_request.h"
#include "board/puzzle_session.h"
#include "engine/log.h"
#include "engine/store/memory_key_value_store.h"
#include "engine/store/open_store.h"
#include "mechanics/rules/level_text.h"
#include "mechanics/rules/tap.h"

namespace {

namespace fs = std::filesystem;

// --- options

struct Options {
  bool challenge = true;
  float frameTime = 1.0f / 60.0f;
  std::string dataDir;
  std::string levelFile;          // the level, or with --play-solution a level file or a folder
  std::vector<board::Cell> taps;  // kUndo for an "undo" argument
  std::vector<int> gaps;          // per tap: frames before the next tap is sent; -1: run to rest first
  bool hint = false;              // --hint: the next optimal tap and the dead end of the final board
  bool playSolution = false;      // --play-solution
  int jobs = 0;                   // --jobs N (folders); 0: one per core
  std::size_t sample = 0;         // --sample N (folders); 0: every file
  std::uint64_t seed = 1;         // --seed S: which files the sample takes
};

// The "undo" argument among the taps: takes back the last accepted tap.
constexpr board::Cell kUndo{-1, -1};

constexpr const char* kUsage =
    "usage: pushers-sim [--mode challenge|relaxed] [--frame-time SECONDS] [--data-dir DIR] [--hint] LEVEL-FILE\n"
    "                   [X,Y[+N] | undo ...]\n"
    "       pushers-sim --play-solution [--frame-time SECONDS] LEVEL-FILE\n"
    "       pushers-sim --play-solution [--frame-time SECONDS] [--jobs N] [--sample N [--seed S]] DIR\n";

[[noreturn]] void usage(const std::string& problem) {
  if (!problem.empty()) std::cerr << "pushers-sim: " << problem << "\n";
  std::cerr << kUsage;
  std::exit(2);
}

board::Cell parseTap(const std::string& text) {
  if (text == "undo") return kUndo;
  const auto comma = text.find(',');
  if (comma == std::string::npos) usage("a tap is X,Y or undo: '" + text + "'");
  try {
    std::size_t used = 0;
    const int x = std::stoi(text.substr(0, comma), &used);
    if (used != comma) throw std::invalid_argument(text);
    const std::string ys = text.substr(comma + 1);
    const int y = std::stoi(ys, &used);
    if (used != ys.size()) throw std::invalid_argument(text);
    if (x < 0 || x > 5 || y < 0 || y > 7) usage("a tap must lie on the board (x 0..5, y 0..7): '" + text + "'");
    return {x, y};
  } catch (const std::logic_error&) {
    usage("a tap is X,Y with whole numbers: '" + text + "'");
  }
}

std::uint64_t parseCount(const std::string& option, const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 18)
    usage(option + " takes a whole number: '" + text + "'");
  return std::stoull(text);
}

constexpr std::uint64_t kMaxGap = 100000;  // frames a timed tap may wait for the next

// "X,Y" (the next tap waits for rest: gap -1) or "X,Y+N" (the next tap comes N frames later).
std::pair<board::Cell, int> parseTimedTap(const std::string& text) {
  const auto plus = text.find('+');
  if (plus == std::string::npos) return {parseTap(text), -1};
  if (text.substr(0, plus) == "undo") usage("an undo waits for rest and takes no +N: '" + text + "'");
  const std::uint64_t gap = parseCount("a timed tap X,Y+N", text.substr(plus + 1));
  if (gap > kMaxGap) usage("a timed tap waits at most " + std::to_string(kMaxGap) + " frames: '" + text + "'");
  return {parseTap(text.substr(0, plus)), static_cast<int>(gap)};
}

Options parse(int argc, char** argv) {
  Options o;
  bool folderOptions = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) usage(a + " needs a value");
      return argv[++i];
    };
    if (a == "--help" || a == "-h") usage("");
    if (a == "--mode") {
      const std::string m = value();
      if (m != "challenge" && m != "relaxed") usage("--mode is challenge or relaxed");
      o.challenge = m == "challenge";
    } else if (a == "--frame-time") {
      try {
        o.frameTime = std::stof(value());
      } catch (const std::logic_error&) {
        usage("--frame-time takes seconds");
      }
      if (!(o.frameTime > 0.0f && o.frameTime <= 1.0f)) usage("--frame-time must lie in (0, 1]");
    } else if (a == "--data-dir") {
      o.dataDir = value();
    } else if (a == "--hint") {
      o.hint = true;
    } else if (a == "--play-solution") {
      o.playSolution = true;
    } else if (a == "--jobs") {
      o.jobs = static_cast<int>(std::clamp<std::uint64_t>(parseCount(a, value()), 1, 1024));
      folderOptions = true;
    } else if (a == "--sample") {
      o.sample = parseCount(a, value());
      if (o.sample == 0) usage("--sample takes a positive number");
      folderOptions = true;
    } else if (a == "--seed") {
      o.seed = parseCount(a, value());
      folderOptions = true;
    } else if (a.rfind("--", 0) == 0) {
      usage("unknown option " + a);
    } else if (o.levelFile.empty()) {
      o.levelFile = a;
    } else {
      const auto [cell, gap] = parseTimedTap(a);
      o.taps.push_back(cell);
      o.gaps.push_back(gap);
    }
  }
  if (o.levelFile.empty()) usage("no level file");
  if (o.playSolution) {
    if (!o.taps.empty()) usage("--play-solution takes its taps from the level file, not the command line");
    if (!o.challenge) usage("--play-solution plays in challenge mode, where stars are recorded");
    if (!o.dataDir.empty()) usage("--play-solution keeps progress in memory; --data-dir does not apply");
    if (o.hint) usage("--hint applies to a play of taps, not to --play-solution");
  }
  if (folderOptions && !(o.playSolution && fs::is_directory(o.levelFile)))
    usage("--jobs, --sample and --seed apply to --play-solution on a folder");
  return o;
}

std::string jsonString(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// --- one play, as JSON

std::string outcomeJson(board::PuzzleSession& session, const std::vector<board::Cell>& taps,
                        const std::vector<bool>& accepted, bool hint = false) {
  std::ostringstream json;
  const board::BoardSnapshot snap = session.snapshot();
  json << "{\"budget\": " << session.budget() << ", \"moves\": " << session.moves()
       << ", \"win\": " << (session.won() ? "true" : "false") << ", \"stars\": " << session.stars()
       << ", \"gold\": " << session.gold() << ",\n \"taps\": [";
  for (std::size_t i = 0; i < taps.size(); ++i) {
    json << (i ? ", " : "") << "{";
    if (taps[i] == kUndo)
      json << "\"undo\": true";
    else
      json << "\"x\": " << taps[i].x << ", \"y\": " << taps[i].y;
    json << ", \"accepted\": " << (i < accepted.size() && accepted[i] ? "true" : "false") << "}";
  }
  json << "],\n \"board\": [";
  const auto lines = snap.lines();
  for (std::size_t i = 0; i < lines.size(); ++i) json << (i ? ", " : "") << jsonString(lines[i]);
  json << "],\n \"arms\": [";
  for (std::size_t i = 0; i < snap.arms.size(); ++i)
    json << (i ? ", " : "") << "{\"x\": " << snap.arms[i].pusher.x << ", \"y\": " << snap.arms[i].pusher.y
         << ", \"tip\": [" << snap.arms[i].tip.x << ", " << snap.arms[i].tip.y << "]}";
  json << "]";
  if (hint) {
    // The scene's own search, on the final board at rest.
    std::optional<rules::Tap> next;
    bool deadEnd = false;
    if (const std::optional<rules::Board> board = session.rulesBoard()) {
      board::HintRequest request(*board);
      request.wait();
      next = request.nextTap();
      deadEnd = request.deadEnd();
    }
    json << ",\n \"hint\": ";
    if (next)
      json << "[" << next->cell.x << ", " << next->cell.y << "]";
    else
      json << "null";
    json << ", \"deadEnd\": " << (deadEnd ? "true" : "false");
  }
  json << "}\n";
  return json.str();
}

int playTaps(const Options& o) {
  fs::path dataDir = o.dataDir;
  bool temporary = false;
  if (dataDir.empty()) {
    dataDir = fs::temp_directory_path() / ("pushers-sim-" + std::to_string(::getpid()));
    temporary = true;
  }
  int status = 0;
  try {
    // Errors of the level load are logged by the engine; keep them for stderr.
    engine::LogCapture log;
    board::SessionOptions options;
    options.challenge = o.challenge;
    options.frameTime = o.frameTime;
    std::unique_ptr<board::PuzzleSession> session;
    try {
      session = std::make_unique<board::PuzzleSession>(o.levelFile, engine::openPersistentStore(dataDir), options);
    } catch (const std::exception& e) {
      for (const auto& line : log.lines())
        if (line.level == engine::LogLevel::Error) std::cerr << line.text << "\n";
      std::cerr << "pushers-sim: " << e.what() << "\n";
      status = 1;
    }
    if (session) {
      std::vector<bool> accepted;
      for (std::size_t i = 0; i < o.taps.size(); ++i) {
        const board::Cell tap = o.taps[i];
        if (tap == kUndo) {
          accepted.push_back(session->undo());  // waits for rest, and leaves the board at rest
          continue;
        }
        accepted.push_back(session->press(tap));
        const std::string what = "the tap on " + std::to_string(tap.x) + "," + std::to_string(tap.y);
        if (o.gaps[i] < 0) {
          session->runToRest(what);
          continue;
        }
        // A timed tap: the next one comes N frames later whatever moves; after the last, rest.
        session->runFrames(o.gaps[i]);
        if (i + 1 == o.taps.size()) session->runToRest(what);
      }
      std::cout << outcomeJson(*session, o.taps, accepted, o.hint);
    }
  } catch (const std::exception& e) {
    std::cerr << "pushers-sim: " << e.what() << "\n";
    status = 1;
  }
  if (temporary) {
    std::error_code ignored;
    fs::remove_all(dataDir, ignored);
  }
  return status;
}

// --- stored solutions

struct Replay {
  std::string problem;  // "" when the stored solution won with its move count and three stars
  std::size_t taps = 0;
  std::string json;     // the outcome, when the level loaded
};

// Plays the taps of line 19 through the scene, with progress in memory, and checks the win.
Replay replayStoredSolution(const std::string& file, float frameTime) {
  Replay r;
  try {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the file");
    std::ostringstream text;
    text << in.rdbuf();
    const rules::Level level = rules::readLevel(text.str());
    const std::vector<rules::Tap> solution = rules::parseTaps(level.solutionText);
    if (solution.empty()) throw std::runtime_error("no stored solution on line 19");
    r.taps = solution.size();

    board::SessionOptions options;
    options.frameTime = frameTime;
    options.deadEndNotice = false;  // its searches would only compete with the replays for the cores
    board::PuzzleSession session(file, std::make_unique<engine::MemoryKeyValueStore>(), options);
    std::vector<board::Cell> taps;
    std::vector<bool> accepted;
    std::ostringstream why;
    for (std::size_t i = 0; i < solution.size(); ++i) {
      const board::Cell cell{solution[i].cell.x, solution[i].cell.y};
      if (session.won()) {
        why << "won after " << i << " of its " << solution.size() << " taps";
        break;
      }
      taps.push_back(cell);
      accepted.push_back(session.tap(cell));
      if (!accepted.back() && why.str().empty()) why << "tap " << i + 1 << " (" << rules::tapText(solution[i]) << ") counted no move";
    }
    r.json = outcomeJson(session, taps, accepted);
    if (why.str().empty() && !session.won()) why << "not won after its " << solution.size() << " taps";
    if (why.str().empty() && session.moves() != static_cast<int>(solution.size()))
      why << session.moves() << " moves counted for " << solution.size() << " taps";
    if (why.str().empty() && session.stars() != 3)
      why << "rated " << session.stars() << (session.stars() == 1 ? " star (" : " stars (") << session.moves()
          << " moves, budget " << session.budget() << ")";
    r.problem = why.str();
  } catch (const std::exception& e) {
    r.problem = e.what();
  }
  return r;
}

int playSolution(const Options& o) {
  const Replay r = replayStoredSolution(o.levelFile, o.frameTime);
  std::cout << r.json;
  if (r.problem.empty()) return 0;
  std::cerr << "pushers-sim: " << o.levelFile << ": " << r.problem << "\n";
  return 1;
}

// Every .txt file under the folder, sorted by path; the seeded sample of them when asked.
std::vector<std::string> levelFilesUnder(const Options& o) {
  std::vector<std::string> files;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(o.levelFile))
    if (e.is_regular_file() && e.path().extension() == ".txt") files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  if (o.sample > 0 && o.sample < files.size()) {
    // A partial Fisher-Yates shuffle on a generator whose sequence the standard fixes, with plain
    // modulo draws (the standard distributions may differ between libraries).
    std::mt19937_64 rng(o.seed);
    for (std::size_t i = 0; i < o.sample; ++i) std::swap(files[i], files[i + rng() % (files.size() - i)]);
    files.resize(o.sample);
    std::sort(files.begin(), files.end());
  }
  return files;
}

// Replays every file of the folder, each worker thread playing one file at a time on an engine
// of its own.
int playSolutionsInFolder(const Options& o) {
  const std::vector<std::string> files = levelFilesUnder(o);
  if (files.empty()) {
    std::cerr << "pushers-sim: no level files under " << o.levelFile << "\n";
    return 1;
  }
  const int threads = std::min<int>(o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency())),
                                    static_cast<int>(files.size()));
  const auto start = std::chrono::steady_clock::now();
  std::vector<Replay> results(files.size());
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t)
    workers.emplace_back([&] {
      for (std::size_t i = next++; i < files.size(); i = next++) {
        results[i] = replayStoredSolution(files[i], o.frameTime);
        results[i].json.clear();
        ++done;
      }
    });
  const bool terminal = ::isatty(STDERR_FILENO) == 1;
  while (terminal && done < files.size()) {
    std::fprintf(stderr, "\rreplay %zu/%zu", done.load(), files.size());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  for (std::thread& w : workers) w.join();
  if (terminal) std::fprintf(stderr, "\r%40s\r", "");
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::size_t taps = 0;
  std::vector<std::size_t> failed;
  for (std::size_t i = 0; i < files.size(); ++i) {
    taps += results[i].taps;
    if (!results[i].problem.empty()) failed.push_back(i);
  }
  std::cout << "replayed " << files.size() << " stored solutions (" << taps << " taps) through the puzzle scene in "
            << std::fixed << std::setprecision(2) << seconds << " s on " << threads << " threads\n";
  if (failed.empty()) {
    std::cout << "all " << files.size() << " win with their stored move counts and three stars\n";
    return 0;
  }
  std::cout << "FAIL: " << failed.size() << " of " << files.size() << " do not win with their stored move count and three stars\n";
  for (const std::size_t i : failed) std::cout << "  " << files[i] << ": " << results[i].problem << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = parse(argc, argv);
  engine::Log::setEchoToStderr(std::getenv("PUSHERS_SIM_VERBOSE") != nullptr);
  if (!o.playSolution) return playTaps(o);
  return fs::is_directory(o.levelFile) ? playSolutionsInFolder(o) : playSolution(o);
}
