// The game run by node sees the machine's environment, as a native one would (its HOME and
// XDG_DATA_HOME choose the data folder, on the real file system), not emscripten's made-up one.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  Object.assign(ENV, process.env);
});
