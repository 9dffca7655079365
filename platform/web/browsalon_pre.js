// Runs before the game's module starts (linked with --pre-js).

// Copies the in-memory persistent folder to IndexedDB after each finished write. Writes that
// come while a copy runs are folded into one more copy after it, so none is lost.
Module.browsalonPersist = function () {
  if (!Module.browsalonPersistentFolder) return;
  if (Module.browsalonSyncing) {
    Module.browsalonSyncAgain = true;
    return;
  }
  Module.browsalonSyncing = true;
  FS.syncfs(false, function (error) {
    Module.browsalonSyncing = false;
    if (error) console.warn("browsalon: cannot save to IndexedDB: " + error);
    if (Module.browsalonSyncAgain) {
      Module.browsalonSyncAgain = false;
      Module.browsalonPersist();
    } else {
      document.body.setAttribute("data-saved", String(Date.now()));
    }
  });
};

// Browsers start audio suspended until the page is touched: resume SDL's audio context on the
// first touch, click or key.
(function () {
  const unlock = function () {
    const sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === "suspended") {
      sdl.audioContext.resume();
    }
  };
  for (const kind of ["touchstart", "touchend", "mousedown", "keydown"]) {
    window.addEventListener(kind, unlock, { capture: true, passive: true });
  }
})();
