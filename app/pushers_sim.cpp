// pushers-sim: plays a level through the real puzzle scene (real physics, real store) and prints
// the outcome as one JSON object. See the README for the arguments and the output.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "board/puzzle_session.h"
#include "engine/log.h"
#include "engine/store/open_store.h"

namespace {

struct Options {
  bool challenge = true;
  float frameTime = 1.0f / 60.0f;
  std::string dataDir;
  std::string levelFile;
  std::vector<board::Cell> taps;
};

[[noreturn]] void usage(const std::string& problem) {
  if (!problem.empty()) std::cerr << "pushers-sim: " << problem << "\n";
  std::cerr << "usage: pushers-sim [--mode challenge|relaxed] [--frame-time SECONDS] [--data-dir DIR] LEVEL-FILE "
               "[X,Y ...]\n";
  std::exit(2);
}

board::Cell parseTap(const std::string& text) {
  const auto comma = text.find(',');
  if (comma == std::string::npos) usage("a tap is X,Y: '" + text + "'");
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

Options parse(int argc, char** argv) {
  Options o;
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
    } else if (a.rfind("--", 0) == 0) {
      usage("unknown option " + a);
    } else if (o.levelFile.empty()) {
      o.levelFile = a;
    } else {
      o.taps.push_back(parseTap(a));
    }
  }
  if (o.levelFile.empty()) usage("no level file");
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

}  // namespace

int main(int argc, char** argv) {
  const Options o = parse(argc, argv);
  engine::Log::setEchoToStderr(std::getenv("PUSHERS_SIM_VERBOSE") != nullptr);

  std::filesystem::path dataDir = o.dataDir;
  bool temporary = false;
  if (dataDir.empty()) {
    dataDir = std::filesystem::temp_directory_path() / ("pushers-sim-" + std::to_string(::getpid()));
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
      std::ostringstream json;
      std::vector<bool> accepted;
      for (const board::Cell& tap : o.taps) accepted.push_back(session->tap(tap));
      const board::BoardSnapshot snap = session->snapshot();
      json << "{\"budget\": " << session->budget() << ", \"moves\": " << session->moves()
           << ", \"win\": " << (session->won() ? "true" : "false") << ", \"stars\": " << session->stars()
           << ", \"gold\": " << session->gold() << ",\n \"taps\": [";
      for (std::size_t i = 0; i < o.taps.size(); ++i)
        json << (i ? ", " : "") << "{\"x\": " << o.taps[i].x << ", \"y\": " << o.taps[i].y
             << ", \"accepted\": " << (accepted[i] ? "true" : "false") << "}";
      json << "],\n \"board\": [";
      const auto lines = snap.lines();
      for (std::size_t i = 0; i < lines.size(); ++i) json << (i ? ", " : "") << jsonString(lines[i]);
      json << "],\n \"arms\": [";
      for (std::size_t i = 0; i < snap.arms.size(); ++i)
        json << (i ? ", " : "") << "{\"x\": " << snap.arms[i].pusher.x << ", \"y\": " << snap.arms[i].pusher.y
             << ", \"tip\": [" << snap.arms[i].tip.x << ", " << snap.arms[i].tip.y << "]}";
      json << "]}\n";
      std::cout << json.str();
    }
  } catch (const std::exception& e) {
    std::cerr << "pushers-sim: " << e.what() << "\n";
    status = 1;
  }
  if (temporary) {
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
  }
  return status;
}
