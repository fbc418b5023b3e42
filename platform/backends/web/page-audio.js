// The page's sound (OpenAL over Web Audio): a browser starts it suspended until the player
// touches the page, and the game stops it while the tab is hidden. Runs before the game
// (--pre-js); the game calls Module.sortpuzzleAudio.setHidden from its visibility handler.
(function () {
  var hidden = false;
  function contexts() {
    var out = [];
    if (typeof AL !== 'undefined' && AL.contexts) {
      for (var id in AL.contexts) {
        var c = AL.contexts[id];
        if (c && c.audioCtx) out.push(c.audioCtx);
      }
    }
    return out;
  }
  function resumeAll() {
    if (hidden) return;
    contexts().forEach(function (ctx) {
      if (ctx.state === 'suspended') ctx.resume();
    });
  }
  // The first tap unlocks the sound. Browsers count the end of a touch, a click or a key as
  // the player's gesture, not the start of a touch (which the game takes, so no mouse
  // events follow it).
  ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resumeAll, true);
  });
  Module['sortpuzzleAudio'] = {
    setHidden: function (h) {
      hidden = h;
      contexts().forEach(function (ctx) {
        if (h && ctx.state === 'running') ctx.suspend();
      });
      resumeAll();
    },
    /// 'running', 'suspended' (not unlocked yet, or hidden), or 'none' (no sound device).
    state: function () {
      var all = contexts();
      return all.length ? all[0].state : 'none';
    },
  };
})();
