// Where the game keeps its lasting data (the progress file and its lock).
#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// The data folder, first match wins: `option` (the --data-dir value) when not empty; the
// PUSHERS_DATA_DIR environment variable when set and not empty; $XDG_DATA_HOME/pushers when
// XDG_DATA_HOME is an absolute path; ~/.local/share/pushers. Only resolves the name: the folder is
// created by openPersistentStore. Throws std::runtime_error when no home folder can be found.
std::filesystem::path resolveDataDir(std::string_view option = {});

}  // namespace engine
