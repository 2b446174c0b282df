// The browser's persistent files: the folder kept in IndexedDB (Emscripten's IDBFS), mounted and
// loaded before main() by persistent_storage_load.js, written back after each commit.
#include <emscripten.h>

#include "engine/store/persistent_storage.h"

namespace {

// One write-back at a time: IDBFS copies every file changed since the last one, so a commit made
// while one runs is covered by a single further run after it.
EM_JS(void, pushers_write_back_persistent_files, (), {
  var state = Module.pushersPersistentFiles || (Module.pushersPersistentFiles = {running: false, again: false});
  if (state.running) {
    state.again = true;
    return;
  }
  var run = function() {
    state.running = true;
    state.again = false;
    FS.syncfs(false, function(error) {
      state.running = false;
      state.failed = !!error;
      if (error) console.warn("pushers: progress could not be written to the browser storage: " + error);
      if (state.again) run();
    });
  };
  run();
});

EM_JS(int, pushers_persistent_files_failing, (), {
  var state = Module.pushersPersistentFiles;
  return state && state.failed ? 1 : 0;
});

EM_JS(int, pushers_persistent_files_loaded, (), { return Module["pushersPersistentFilesLoaded"] ? 1 : 0; });
EM_JS(int, pushers_other_tab, (), { return Module["pushersOtherTab"] ? 1 : 0; });

std::uint64_t flushes = 0;

}  // namespace

namespace engine {

std::filesystem::path persistentFolder(const std::filesystem::path&) { return "/persistent"; }

bool persistentFolderUsable() { return pushers_persistent_files_loaded() != 0; }

bool persistentFolderTakenElsewhere() { return pushers_other_tab() != 0; }

void flushPersistentFiles() {
  ++flushes;
  pushers_write_back_persistent_files();
}

std::string persistentFilesProblem() {
  if (pushers_persistent_files_failing() == 0) return {};
  return "Progress cannot be saved in this browser right now; it is kept until the page closes";
}

std::uint64_t persistentFlushes() { return flushes; }

}  // namespace engine
