// The shipped resources' folder, and the check that a level set is there.
#include "util/shipped_assets.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace util {
namespace {

namespace fs = std::filesystem;

// True when `path` lies inside `folder` (both made absolute, links followed where they exist).
bool inside(const fs::path& path, const fs::path& folder) {
  std::error_code ec;
  const fs::path p = fs::weakly_canonical(path, ec);
  if (ec) return false;
  const fs::path f = fs::weakly_canonical(folder, ec);
  if (ec || f.empty()) return false;
  auto pi = p.begin();
  // Whole path components are compared, not characters, so /a/build2 is not inside /a/build. A
  // folder counts as inside itself.
  for (auto fi = f.begin(); fi != f.end(); ++fi, ++pi) {
    if (fi->empty()) continue;  // the trailing separator of a folder path
    if (pi == p.end() || *pi != *fi) return false;
  }
  return true;
}

// The first level file met under `levels` (<difficulty>/<n>.txt); "" when there is none.
fs::path firstLevelFile(const fs::path& levels) {
  std::error_code ec;
  // Directory order is unspecified, so "first" means whichever file the system lists first, not
  // the lowest number.
  for (fs::directory_iterator d(levels, ec), end; !ec && d != end; d.increment(ec)) {
    if (!d->is_directory(ec)) continue;
    for (fs::directory_iterator f(d->path(), ec), fend; !ec && f != fend; f.increment(ec))
      if (f->path().extension() == ".txt" && f->is_regular_file(ec)) return f->path();
    // An error within one difficulty folder is dropped, and the search goes on with the next.
    ec.clear();
  }
  return {};
}

}  // namespace

fs::path chooseAssetDir(const AssetSearch& search) {
  if (!search.overrideDir.empty()) return search.overrideDir;
  // The ".." parts are folded as text, whether or not the folder exists: /opt/x/bin/game with
  // ../share/assets gives /opt/x/share/assets, which also reads better in an error message.
  const fs::path installed = (search.executable.parent_path() / search.installedRelative).lexically_normal();
  std::error_code ec;
  if (fs::is_directory(installed, ec)) return installed;
  if (!search.buildDir.empty() && inside(search.executable, search.buildDir)) return search.sourceAssets;
  return installed;
}

fs::path findAssetDir() {
  AssetSearch search;
  // A variable that is set but empty leaves overrideDir empty, and chooseAssetDir() then treats it
  // as unset.
  if (const char* dir = std::getenv("PUSHERS_ASSET_DIR")) search.overrideDir = dir;
  std::error_code ec;
  search.executable = fs::read_symlink("/proc/self/exe", ec);
  search.installedRelative = PUSHERS_INSTALLED_ASSETS;
  search.buildDir = PUSHERS_BUILD_DIR;
  search.sourceAssets = PUSHERS_SOURCE_ASSETS;
  return chooseAssetDir(search);
}

fs::path requireLevelSet(const fs::path& assetDir) {
  const fs::path levels = assetDir / "levels";
  const std::string hint = " (PUSHERS_ASSET_DIR names the folder that holds levels/)";
  std::error_code ec;
  if (!fs::is_directory(levels, ec))
    throw std::runtime_error("no level set: " + levels.string() + " is not a folder" + hint);
  // Opened only to learn whether the folder can be listed. firstLevelFile() swallows such errors,
  // so without this probe an unreadable folder would be reported as one that holds no level file.
  fs::directory_iterator probe(levels, ec);
  if (ec) throw std::runtime_error("cannot read the level set in " + levels.string() + ": " + ec.message() + hint);
  const fs::path first = firstLevelFile(levels);
  if (first.empty())
    throw std::runtime_error("no level set: " + levels.string() + " holds no <difficulty>/<n>.txt level file" + hint);
  // Listing a file does not prove it can be read, so the one found is opened and closed at once.
  // It stands for the whole set: no other file is tried and no content is checked.
  if (!std::ifstream(first, std::ios::binary))
    throw std::runtime_error("cannot read the level set in " + levels.string() + ": " + first.string() +
                             " does not open" + hint);
  return levels;
}

}  // namespace util
