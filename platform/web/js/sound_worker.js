// The page's sound maker, in a worker so it never costs the page a frame.
// It renders every clip of the game once, one at a time: the page posts
// {rate, first: [names]} to start (those names go first) and {want: name}
// to move a clip to the front; each clip comes back as
// {name, rate, samples: Float32Array} (transferred, ready for an audio
// buffer), or {name, failed: true}.
'use strict';
var queue = [], rate = 22050, busy = false, ready = false, started = false;
var Module = {
  onRuntimeInitialized: function () { ready = true; next(); },
  printErr: function (text) { console.warn(text); },
};
importScripts('soundgen.js');

function next() {
  if (!ready || !started || busy || !queue.length) return;
  busy = true;
  // One clip per turn, so a message that reorders the queue is read between clips.
  setTimeout(function () {
    busy = false;
    var name = queue.shift();
    var size = lengthBytesUTF8(name) + 1, ptr = _malloc(size);
    stringToUTF8(name, ptr, size);
    var t0 = performance.now();
    var data = _cb_render(ptr, rate), n = _cb_rendered_length();
    _free(ptr);
    if (!data || !n) {
      postMessage({ name: name, failed: true });
    } else {
      var pcm = HEAP16.subarray(data >> 1, (data >> 1) + n), samples = new Float32Array(n);
      for (var i = 0; i < n; i++) samples[i] = pcm[i] / 32768;
      postMessage({ name: name, rate: rate, samples: samples, ms: performance.now() - t0 }, [samples.buffer]);
    }
    next();
  }, 0);
}

onmessage = function (e) {
  var m = e.data || {};
  if (m.rate) {
    rate = m.rate;
    var first = m.first || [], all = m.names || [];
    queue = first.concat(all.filter(function (n) { return first.indexOf(n) < 0; }));
    started = true;
  } else if (m.want) {
    var i = queue.indexOf(m.want);
    if (i > 0) { queue.splice(i, 1); queue.unshift(m.want); }
  }
  next();
};
