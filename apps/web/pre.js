// The game's save folder lives in the page's IndexedDB: read from it before the game
// starts, written back after every save (one copy at a time; a save during a copy
// queues one more).
// More options for the game come as ?arg=--renderer&arg=software.
Module['arguments'] = ['--data-dir', '/save'].concat(
    new URLSearchParams(location.search).getAll('arg'));
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('match3-save');
  FS.syncfs(true, function (err) {
    if (err) console.error('match3: the save could not be read: ' + err);
    removeRunDependency('match3-save');
  });
});
var match3Copy = { running: false, again: false, done: 0 };
Module['match3SyncSave'] = function () {
  if (match3Copy.running) {
    match3Copy.again = true;
    return;
  }
  match3Copy.running = true;
  FS.syncfs(false, function (err) {
    match3Copy.running = false;
    if (err) console.error('match3: the save could not be written: ' + err);
    match3Copy.done++;
    if (match3Copy.again) {
      match3Copy.again = false;
      Module['match3SyncSave']();
    }
  });
};
// Copies of the save finished so far, and whether one is still to come.
Module['match3SaveCopies'] = function () {
  return { done: match3Copy.done, pending: match3Copy.running || match3Copy.again };
};

// Where WebGL is drawn by the processor (SwiftShader, llvmpipe: no GPU), SDL's software
// renderer, which redraws only what changed, is the faster one, as on the desktop.
(function () {
  if (Module['arguments'].indexOf('--renderer') >= 0) return;
  try {
    var gl = document.createElement('canvas').getContext('webgl');
    var info = gl && gl.getExtension('WEBGL_debug_renderer_info');
    var name = !gl ? '' : info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL)
                               : gl.getParameter(gl.RENDERER);
    if (!gl || /SwiftShader|llvmpipe|softpipe|Software/i.test(name))
      Module['arguments'].push('--renderer', 'software');
    var lose = gl && gl.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
  } catch (e) {
  }
})();
// What the game was started with, for the browser test's report.
Module['match3Arguments'] = Module['arguments'].slice();
