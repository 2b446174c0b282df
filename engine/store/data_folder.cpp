// Where the game keeps its lasting data.
#include "engine/store/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

// Takes the data folder's path from the first source that yields one, without checking that the
// folder exists; unset and empty variables count alike, since both arrive as an empty view.
std::string_view environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string_view(value) : std::string_view();
}

std::filesystem::path homeFolder() {
  if (const std::string_view home = environment("HOME"); !home.empty()) return std::filesystem::path(home);
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry still gives 0 here, with found left null. pw_dir points into buffer,
  // so the path must copy it before buffer goes.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] != '\0')
    return std::filesystem::path(found->pw_dir);
  throw std::runtime_error("cannot find a data folder: HOME is not set and the user has no home folder; "
                           "give one with --data-dir or PUSHERS_DATA_DIR");
}

}  // namespace

std::filesystem::path resolveDataDir(std::string_view option) {
  if (!option.empty()) return std::filesystem::path(option);
  if (const std::string_view given = environment("PUSHERS_DATA_DIR"); !given.empty())
    return std::filesystem::path(given);
  // The XDG rules ask to ignore a relative XDG_DATA_HOME.
  if (const std::filesystem::path xdg(environment("XDG_DATA_HOME")); xdg.is_absolute()) return xdg / "pushers";
  // Reached also with XDG_DATA_HOME unset, as an empty path is not absolute; HOME=/home/me gives
  // /home/me/.local/share/pushers.
  return homeFolder() / ".local" / "share" / "pushers";
}

}  // namespace engine
