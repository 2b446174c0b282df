// The shipped resources' folder as an installed program, a build-tree program and an overridden
// one find it, on real folders laid out for each case; and the level-set check that stops the game.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

#include "util/shipped_assets.h"

namespace {

namespace fs = std::filesystem;
using util::AssetSearch;

// Every test works in its own folder under the system's temporary directory, and the random number
// in its name keeps runs at the same time apart.
class ShippedAssets : public testing::Test {
protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("pushers-assets-test-" + std::to_string(std::random_device{}()));
    fs::create_directories(root_);
  }
  void TearDown() override {
    std::error_code ec;
    // A folder without permissions cannot be listed by an ordinary user, and remove_all would
    // throw on it. Tests that never made this folder get an error in ec, which is ignored.
    fs::permissions(root_ / "locked/levels", fs::perms::owner_all, ec);
    fs::remove_all(root_);
  }

  // Missing parent folders are made on the way. The stream is a temporary, so the file is written
  // and closed before the path is returned.
  fs::path file(const std::string& relative, const std::string& text = "x\n") {
    const fs::path p = root_ / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
    return p;
  }

  // A program at root/<relative>, built in root/build from root/source.
  AssetSearch program(const std::string& relative) {
    // The installed path is taken from the program's own folder: usr/bin with ../share/pushers
    // gives usr/share/pushers. The source folder exists in every case, so its mere presence cannot
    // decide the choice.
    AssetSearch s;
    s.executable = file(relative);
    s.installedRelative = "../share/pushers";
    s.buildDir = root_ / "build";
    s.sourceAssets = root_ / "source";
    fs::create_directories(s.sourceAssets / "levels");
    return s;
  }

  fs::path root_;
};

TEST_F(ShippedAssets, EachKindOfProgramFindsItsOwnResources) {
  fs::create_directories(root_ / "usr/share/pushers");
  // Neither elsewhere/share/pushers nor /chosen/assets is created, so these rows also show that
  // the choice does not depend on the folder being there.
  struct Case {
    const char* what;
    const char* program;
    const char* overrideDir;
    fs::path expected;
  } cases[] = {
      {"installed", "usr/bin/pushers", "", root_ / "usr/share/pushers"},
      {"in the build tree", "build/app/pushers", "", root_ / "source"},
      {"copied out of its build tree, nothing installed beside it", "elsewhere/bin/pushers", "",
       root_ / "elsewhere/share/pushers"},
      {"installed, with PUSHERS_ASSET_DIR", "usr/bin/pushers", "/chosen/assets", "/chosen/assets"},
      {"in the build tree, with PUSHERS_ASSET_DIR", "build/app/pushers", "/chosen/assets", "/chosen/assets"},
  };
  for (const Case& c : cases) {
    AssetSearch s = program(c.program);
    s.overrideDir = c.overrideDir;
    EXPECT_EQ(util::chooseAssetDir(s), c.expected) << c.what;
  }
}

TEST_F(ShippedAssets, ABuildTreeReachedThroughALinkStillCounts) {
  AssetSearch s = program("build/app/pushers");
  // The path through the link is not textually inside root/build, so the link has to be resolved
  // before the two are compared.
  fs::create_directory_symlink(root_ / "build", root_ / "build-link");
  s.executable = root_ / "build-link/app/pushers";
  EXPECT_EQ(util::chooseAssetDir(s), root_ / "source");
  // A folder whose name only starts like the build tree's is not inside it.
  s.executable = file("build-other/app/pushers");
  // Comparing plain text would take build-other for build, since one string begins with the other;
  // whole folder names have to match.
  EXPECT_EQ(util::chooseAssetDir(s), root_ / "build-other/share/pushers");
}

TEST_F(ShippedAssets, TheRunningTestFindsTheSourceTreeOrTheOverride) {
  const char* old = std::getenv("PUSHERS_ASSET_DIR");
  // The value is copied before unsetenv, which may invalidate the pointer. From then on old only
  // tells whether the variable was set.
  const std::string kept = old ? old : "";
  ::unsetenv("PUSHERS_ASSET_DIR");
  EXPECT_TRUE(fs::exists(util::findAssetDir() / "levels")) << util::findAssetDir();
  ::setenv("PUSHERS_ASSET_DIR", root_.c_str(), 1);
  // The second call sees the new value, so the environment must be read at each call and not
  // remembered from the first.
  EXPECT_EQ(util::findAssetDir(), root_);
  if (old) ::setenv("PUSHERS_ASSET_DIR", kept.c_str(), 1);
  else ::unsetenv("PUSHERS_ASSET_DIR");
}

TEST_F(ShippedAssets, ALevelSetIsAReadableFolderWithALevelFile) {
  file("good/levels/Beginner/1.txt");
  // The file holds only "x", so this check looks at where level files are and not at what they
  // contain.
  EXPECT_EQ(util::requireLevelSet(root_ / "good"), root_ / "good/levels");

  file("empty/levels/Beginner/notes.md");
  file("flat/levels/1.txt");
  file("notafolder/levels");
  struct Case {
    const char* what;
    const char* assets;
  } cases[] = {{"no levels folder", "missing"},
               {"levels is a file", "notafolder"},
               {"no level file in a difficulty folder", "empty"},
               {"level files not in difficulty folders", "flat"}};
  for (const Case& c : cases) {
    // The message must name the exact folder that was tried and the variable that can change it,
    // so that a player can act on it.
    const fs::path levels = root_ / c.assets / "levels";
    try {
      util::requireLevelSet(root_ / c.assets);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(levels.string()), std::string::npos) << c.what << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find("PUSHERS_ASSET_DIR"), std::string::npos) << c.what;
    }
  }
}

// What requireLevelSet says of `assets`, asked as a user whom permissions stop: root's checks
// run in a child process that has become "nobody". "" when it accepts the folder.
std::string complaintOf(const fs::path& assets) {
  // Root passes ordinary permission checks, so an unreadable folder would look readable to it. Any
  // other user can run the check in this process.
  if (::geteuid() != 0) {
    try {
      util::requireLevelSet(assets);
      return "";
    } catch (const std::runtime_error& e) {
      return e.what();
    }
  }
  // The child shares no memory with the parent after fork, so its message comes back through this
  // pipe.
  int out[2];
  if (::pipe(out) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(out[0]);
    std::string said;
    // The group must be changed first: once the user is no longer root, the process has no right
    // to change its group.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
      said = "cannot become nobody";
    } else {
      try {
        util::requireLevelSet(assets);
      } catch (const std::runtime_error& e) {
        said = e.what();
      }
    }
    // The child leaves through _exit, so it neither goes on with the remaining tests nor runs the
    // fixture's clean-up on the folder the parent still uses.
    const ssize_t written = ::write(out[1], said.data(), said.size());
    ::_exit(written == static_cast<ssize_t>(said.size()) ? 0 : 1);
  }
  ::close(out[1]);
  std::string said;
  char buffer[512];
  // read returns 0 only when every write end is closed, which is why the parent closed its own
  // above. Reading before waitpid also keeps a long message from blocking the child on a full
  // pipe.
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return said;
}

TEST_F(ShippedAssets, AnUnreadableLevelSetIsNamed) {
  file("locked/levels/Beginner/1.txt");
  file("closed/levels/Beginner/1.txt");
  // Another user needs the execute right on the root folder to reach anything below it; without it
  // both cases would fail there and not at the intended place.
  fs::permissions(root_, fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
  // Here the folder itself cannot be listed; in the next case the folders can be listed but the
  // level file cannot be opened. Both must give the same complaint.
  fs::permissions(root_ / "locked/levels", fs::perms::none);
  fs::permissions(root_ / "closed/levels/Beginner/1.txt", fs::perms::none);
  for (const char* assets : {"locked", "closed"}) {
    const std::string said = complaintOf(root_ / assets);
    EXPECT_NE(said.find("cannot read the level set in " + (root_ / assets / "levels").string()), std::string::npos)
        << assets << ": " << said;
  }
  // Only the folder needs its rights back for the clean-up, since deleting a file depends on the
  // rights of the folder that holds it.
  fs::permissions(root_ / "locked/levels", fs::perms::owner_all);
}

}  // namespace
