// Runs before the game's main(): the packed data's folder is the game's asset folder.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  ENV['PUSHERS_ASSET_DIR'] = '/pushers';
});
