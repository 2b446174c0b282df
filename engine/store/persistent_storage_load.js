// Loads the page's kept folder from the browser's IndexedDB before main() runs, so that the game
// opens its progress file as it was at the last commit. Linked with --pre-js (engine/CMakeLists).
Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function() {
  FS.mkdir('/persistent');
  FS.mount(IDBFS, {}, '/persistent');
  addRunDependency('pushers-persistent-files');
  FS.syncfs(true, function(error) {
    // Without the browser's storage (refused, or a private window) the game still starts; its
    // progress then lasts only as long as the page.
    if (error) console.warn('pushers: the browser storage could not be read: ' + error);
    Module['pushersPersistentFilesLoaded'] = !error;
    removeRunDependency('pushers-persistent-files');
  });
});
