// Before the game's main: the player's data folder is IndexedDB's (IDBFS), read in whole before the
// game starts (the game's main waits for it); the backend kind "browser" keeps its data under it
// (web_store.h). A browser that keeps
// no IndexedDB (a private window of some browsers) plays from memory, and says so.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var folder = '/data';
  FS.mkdir(folder);
  try {
    FS.mount(IDBFS, {}, folder);
  } catch (e) {
    console.warn('road-rot: no IndexedDB, so nothing is saved: ' + e);
    return;
  }
  addRunDependency('roadrot-store');
  FS.syncfs(true, function (err) {
    if (err) console.warn('road-rot: the saved game could not be read from IndexedDB: ' + err);
    else Module['roadrotStoreMounted'] = true;
    removeRunDependency('roadrot-store');
  });
});

// The browser's back button is the game's back key: the page keeps one entry of its own in the
// history for the button to take (and puts it back each time), and the game counts the presses.
Module['roadrotBacks'] = 0;
if (typeof window != 'undefined' && window.history && history.pushState) {
  history.pushState({roadrot: 1}, '');
  window.addEventListener('popstate', function () {
    Module['roadrotBacks']++;
    history.pushState({roadrot: 1}, '');
  });
}

// A browser without the sensor still sends one reading, of nulls, which the game must not take for a
// phone lying flat: the game takes readings only once a real one has come.
Module['roadrotTiltReal'] = false;
if (typeof window != 'undefined') {
  window.addEventListener('deviceorientation', function (e) {
    if (e.beta !== null && e.gamma !== null) Module['roadrotTiltReal'] = true;
  }, true);
}

// A hidden tab gets no animation frames, and the game no steps: the first step back in view hears
// that the tab was hidden (web_backend.cpp), so the game's clock resumes where it was hidden rather
// than count the time away as a frame.
Module['roadrotWasHidden'] = false;
if (typeof document != 'undefined') {
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState == 'hidden') Module['roadrotWasHidden'] = true;
  });
}
