// Where the data folder is, from the option and the environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/store/data_folder.h"

namespace {

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // The old value is copied before the change, since setenv may invalidate the pointer from
    // getenv; a variable that was unset leaves old_ empty, so the destructor removes it again.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  // Only the pointer is kept, so the name must outlive the guard; the string literals used here
  // do.
  const char* name_;
  std::optional<std::string> old_;
};

struct Case {
  const char* name;
  std::string option;
  // nullopt leaves the variable unset, while "" sets it to an empty text; the two are separate
  // cases.
  std::optional<std::string> pushersDataDir, xdgDataHome, home;
  std::string expected;
};

TEST(DataFolder, FirstGivenSourceWins) {
  const std::optional<std::string> unset;
  // The option and PUSHERS_DATA_DIR are expected back unchanged, but XDG_DATA_HOME gains
  // "/pushers"; "rel/xdg" is skipped, giving "/home/u" plus "/.local/share/pushers".
  const Case cases[] = {
      {"option first", "/opt/d", "/env/d", "/xdg", "/home/u", "/opt/d"},
      {"environment next", "", "/env/d", "/xdg", "/home/u", "/env/d"},
      {"empty environment ignored", "", "", "/xdg", "/home/u", "/xdg/pushers"},
      {"xdg data home", "", unset, "/xdg", "/home/u", "/xdg/pushers"},
      {"relative xdg ignored", "", unset, "rel/xdg", "/home/u", "/home/u/.local/share/pushers"},
      {"empty xdg ignored", "", unset, "", "/home/u", "/home/u/.local/share/pushers"},
      {"home last", "", unset, unset, "/home/u", "/home/u/.local/share/pushers"},
      {"relative option kept as given", "saves", unset, unset, "/home/u", "saves"},
  };
  for (const Case& c : cases) {
    // The guards end with each pass, so no row sees the environment of the one before.
    ScopedEnv a("PUSHERS_DATA_DIR", c.pushersDataDir), b("XDG_DATA_HOME", c.xdgDataHome), d("HOME", c.home);
    EXPECT_EQ(engine::resolveDataDir(c.option).string(), c.expected) << c.name;
  }
}

TEST(DataFolder, WithoutHomeTheUsersHomeFolderIsUsed) {
  ScopedEnv a("PUSHERS_DATA_DIR", std::nullopt), b("XDG_DATA_HOME", std::nullopt), d("HOME", std::nullopt);
  const std::string path = engine::resolveDataDir().string();
  // The home folder differs by machine, so only the fixed ending and the leading slash are
  // checked.
  EXPECT_TRUE(path.ends_with("/.local/share/pushers")) << path;
  EXPECT_TRUE(path.starts_with("/")) << path;
}

}  // namespace
