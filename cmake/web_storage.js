// The player's data folder in the browser: the game keeps it under HOME (emscripten's
// /home/web_user) as on a desktop, and this keeps that folder in the browser's IndexedDB, read back
// before the game starts and written out every two seconds, when the page is hidden and when the
// game ends; Module.roadRotWriteOut() writes it out at once (after a purchase, say). Where the
// browser keeps nothing (a private window that refuses it), the game plays on with what it has in
// memory.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var home = '/home/web_user';
  FS.mkdirTree(home);
  FS.mount(IDBFS, {}, home);
  addRunDependency('road-rot-saved-data');
  var writing = true; // until it has been read
  var again = false;
  FS.syncfs(true, function (problem) {
    if (problem) err('road-rot: the saved data could not be read (' + problem + '); this visit starts afresh');
    writing = false;
    if (again) {
      again = false;
      writeOut();
    }
    setInterval(writeOut, 2000);
    removeRunDependency('road-rot-saved-data');
  });
  function writeOut() {
    if (writing) {
      again = true;
      return;
    }
    writing = true;
    FS.syncfs(false, function (problem) {
      writing = false;
      if (problem) err('road-rot: the saved data could not be kept (' + problem + ')');
      if (again) {
        again = false;
        writeOut();
      }
    });
  }
  addEventListener('pagehide', writeOut);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') writeOut();
  });
  Module['roadRotWriteOut'] = writeOut;
  addOnExit(writeOut);
});
