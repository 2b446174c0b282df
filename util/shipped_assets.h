// Where the game and its tools find the shipped resources (the level set, the services and
// products settings): beside an installed program, in the folder PUSHERS_ASSET_DIR names, or in the
// source tree of a program run from its build tree.
#pragma once

#include <filesystem>
#include <string>

namespace util {

// What the choice of the asset folder rests on; findAssetDir() gathers it for the running program.
struct AssetSearch {
  std::string overrideDir;                 // PUSHERS_ASSET_DIR; "" when unset
  std::filesystem::path executable;        // the running program
  std::filesystem::path installedRelative; // from the program's folder to the installed resources
  std::filesystem::path buildDir;          // the build tree the program was built in
  std::filesystem::path sourceAssets;      // the resources of that build's source tree
};

// `overrideDir` when set; else the installed resources beside the program when they exist; else,
// for a program inside its own build tree, the source tree's resources; else the installed place
// all the same, so that the error names the folder an installed game looks in. A program copied
// or installed out of its build tree never falls back to the source tree.
std::filesystem::path chooseAssetDir(const AssetSearch& search);

// chooseAssetDir() for the running program (read from /proc/self/exe).
std::filesystem::path findAssetDir();

// `assetDir`/levels once it is known to be a folder that can be listed and that holds a level file
// (<difficulty>/<n>.txt) that can be read; throws std::runtime_error naming the folder otherwise.
std::filesystem::path requireLevelSet(const std::filesystem::path& assetDir);

}  // namespace util
