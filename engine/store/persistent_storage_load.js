// Loads the page's kept folder from the browser's IndexedDB before main() runs, so that the game
// opens its progress file as it was at the last commit. Linked with --pre-js (engine/CMakeLists).
// Without the browser's storage (refused, or a private window) the game still starts, and the
// store says that progress is not saved (persistentFolderUsable()).
Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function() {
  Module['pushersPersistentFilesLoaded'] = false;
  try {
    FS.mkdir('/persistent');
    FS.mount(IDBFS, {}, '/persistent');
  } catch (error) {
    console.warn('pushers: the browser storage cannot be used: ' + error);
    return;
  }
  addRunDependency('pushers-persistent-files');
  FS.syncfs(true, function(error) {
    if (error) console.warn('pushers: the browser storage could not be read: ' + error);
    Module['pushersPersistentFilesLoaded'] = !error;
    removeRunDependency('pushers-persistent-files');
  });
});
