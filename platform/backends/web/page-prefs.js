// The player's values in the browser's storage: mounts IndexedDB (IDBFS) at /prefs and reads
// it back before the game starts (a run dependency holds main until then); the game calls
// Module.sortpuzzlePrefs.save() after each write (BrowserPrefsStorage). Runs before the game
// (--pre-js).
(function () {
  var mount = '/prefs';
  var saving = false, again = false;
  Module['sortpuzzlePrefs'] = {
    /// True once the last save reached IndexedDB (for tests and the console).
    saved: true,
    save: function () {
      Module['sortpuzzlePrefs'].saved = false;
      if (saving) { again = true; return; }  // one copy at a time; the last write wins
      saving = true;
      FS.syncfs(false, function (err) {
        saving = false;
        if (err) console.warn('Sort Puzzle: saving to the browser storage failed: ' + err);
        if (again) { again = false; Module['sortpuzzlePrefs'].save(); return; }
        Module['sortpuzzlePrefs'].saved = !err;
      });
    },
  };
  Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    FS.mkdir(mount);
    try {
      FS.mount(IDBFS, {}, mount);
    } catch (e) {
      console.warn('Sort Puzzle: no browser storage (' + e + '); progress lasts until the page closes');
      return;
    }
    addRunDependency('sortpuzzle-prefs');
    FS.syncfs(true, function (err) {
      if (err) console.warn('Sort Puzzle: the browser storage could not be read (' + err + '); starting afresh');
      removeRunDependency('sortpuzzle-prefs');
    });
  });
})();
