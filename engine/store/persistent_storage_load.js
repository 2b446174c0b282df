// Loads the page's kept folder from the browser's IndexedDB before main() runs, so that the game
// opens its progress file as it was at the last commit. Linked with --pre-js (engine/CMakeLists).
// Without the browser's storage (refused, or a private window) the game still starts, and the
// store says that progress is not saved (persistentFolderUsable()).
Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function() {
  // One tab at a time keeps the folder: another tab of the game, open already, holds this lock (the
  // browser's counterpart of the data folder's lock file), and this one then saves nothing.
  Module['pushersOtherTab'] = false;
  if (typeof navigator != 'undefined' && navigator.locks && navigator.locks.request) {
    addRunDependency('pushers-tab-lock');
    navigator.locks.request('pushers-progress', {ifAvailable: true}, function(lock) {
      Module['pushersOtherTab'] = !lock;
      removeRunDependency('pushers-tab-lock');
      if (lock) return new Promise(function() {});  // held while the page lives
    }).catch(function(error) {
      console.warn('pushers: the tab lock cannot be taken: ' + error);
      removeRunDependency('pushers-tab-lock');
    });
  }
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
