// The common frame of the folder commands (verify, stats): find the level files of DIR, work on
// each on the command's threads, and show progress on a terminal.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "tools/levels/commands.h"
#include "tools/levels/level_set.h"
#include "tools/levels/parallel.h"
#include "tools/levels/progress.h"
#include "util/shipped_assets.h"

namespace levels {

template <class Result>
struct FolderRun {
  std::string dir;
  LevelSet set;
  std::vector<Result> results;  // one per file of set.files, in its order
};

// DIR defaults to the level set the game plays. `work(const LevelFile&)` gives a file's Result; it
// runs on several threads at once. Throws UsageError when more than one DIR is given,
// std::runtime_error when DIR holds no level file.
template <class Result, class Work>
FolderRun<Result> runOverFolder(const std::string& command, const Options& options, Work work) {
  if (options.positional.size() > 1) throw UsageError(command + " takes at most one DIR");
  FolderRun<Result> run;
  run.dir = options.positional.empty() ? (util::findAssetDir() / "levels").string() : options.positional[0];
  run.set = findLevels(run.dir);
  if (run.set.files.empty()) throw std::runtime_error("no level files under " + run.dir);
  run.results.resize(run.set.files.size());
  ProgressBar bar(command, run.set.files.size(), stderr, isTerminal(stderr));
  forEachParallel(
      run.set.files.size(), options.jobs > 0 ? options.jobs : defaultThreads(),
      [&](std::size_t i) { run.results[i] = work(run.set.files[i]); }, [&](std::size_t done) { bar.update(done); });
  bar.finish();
  return run;
}

}  // namespace levels
