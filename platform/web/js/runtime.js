// The page side of the browser build, loaded ahead of the module: the frame
// loop, the canvas renderer of the packed draw list, pointer and key input,
// Web Audio, vibration, localStorage, and the window.cityBricks hook.
//
// Page parameters (for tests and debugging): ?seed=N fixes the game's random
// seed; ?fixed=1 advances exactly 1/60 s per displayed frame; ?hold=N stops
// the game after N frames (the picture keeps being drawn); ?nosw=1 keeps the
// offline cache worker away.
(function () {
  'use strict';
  var DESIGN_W = 1080, DESIGN_H = 1920;
  var FONT_STACK = '"Noto Sans CJK KR", "Noto Sans KR", "Apple SD Gothic Neo", "Hiragino Sans", sans-serif';
  var params = new URLSearchParams(window.location.search);
  var assets = window.CB_ASSETS || null;  // {sprites: [...], sounds: [...]}, written into the page by the build
  var spriteSet = assets ? new Set(assets.sprites) : null;
  var soundSet = assets ? new Set(assets.sounds) : null;
  var spriteExt = (assets && assets.spriteExt) || 'png';
  var gestured = false;  // the player has touched, clicked or typed

  var cb = {};
  Module['cbweb'] = cb;

  // ------------------------------------------------------------ text font
  // The page brings its own text font (Latin, Korean and Japanese, cut to
  // the game's texts) under the family names the game asks for, so what a
  // visitor has installed never changes the picture. Each file is fetched
  // once, while the module downloads; the first frame waits for it (up to a
  // few seconds: a page without it still plays, in the fallback fonts).
  var GAME_FAMILIES = ['Noto Sans CJK KR', 'Noto Sans CJK JP'];
  var fontState = { loaded: [], failed: [] };
  var fontsReady = (function () {
    // The cut of the page's language (every cut when the build has none for it).
    var lang = language();
    if (lang !== 'Korean' && lang !== 'Japanese') lang = 'English';  // as the game plays it
    var all = (assets && assets.fonts) || [], prefix = 'text-' + lang.toLowerCase() + '-';
    var names = all.filter(function (n) { return n.indexOf(prefix) === 0; });
    if (!names.length) names = all;
    if (!names.length || typeof FontFace === 'undefined' || !document.fonts || typeof fetch !== 'function') {
      return Promise.resolve(false);
    }
    var loads = names.map(function (name) {
      var weight = /bold/.test(name) ? '700' : '400';
      return fetch('assets/fonts/' + name + '.woff2').then(function (r) {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        return r.arrayBuffer();
      }).then(function (data) {
        return Promise.all(GAME_FAMILIES.map(function (family) {
          var face = new FontFace(family, data, { weight: weight, style: 'normal' });
          document.fonts.add(face);
          return face.load();
        }));
      }).then(function () { fontState.loaded.push(name); }, function (err) {
        fontState.failed.push(name);
        console.warn('City Bricks: text font ' + name + ' did not load (' + err + '); fallback fonts are used');
      });
    });
    var late = new Promise(function (ok) { setTimeout(ok, 6000); });
    return Promise.race([Promise.all(loads), late]).then(function () { return fontState.failed.length === 0; });
  })();

  // ------------------------------------------------------------ strings
  var strings = [];
  cb.defineString = function (id, s) { strings[id] = s; };
  cb.resetStrings = function () { strings = []; frameShown.stale = true; };

  // ------------------------------------------------------------ sprites
  var sprites = new Map();  // name -> {img, ready, failed}
  var warnedMissing = new Set();
  function sprite(name) {
    var s = sprites.get(name);
    if (s) return s.ready ? s : null;
    if (spriteSet && !spriteSet.has(name)) {
      if (!warnedMissing.has(name)) {
        warnedMissing.add(name);
        console.warn('City Bricks: no sprite "' + name + '" in this build');
      }
      sprites.set(name, s = { img: null, ready: false, failed: true });
      return null;
    }
    var img = new Image();
    s = { img: img, ready: false, failed: false };
    img.onload = function () {
      // Decoded now, not in the frame that first draws it.
      var shown = function () { s.ready = true; frameShown.stale = true; };
      if (img.decode) img.decode().then(shown, shown);
      else shown();
    };
    img.onerror = function () { s.failed = true; };
    img.src = 'assets/sprites/' + encodeURIComponent(name) + '.' + spriteExt;
    sprites.set(name, s);
    return null;
  }
  // The pictures the in-game scene opens with, asked for while the logos
  // run, so the board never shows without them.
  function preloadSprites() {
    if (!assets) return;
    assets.sprites.forEach(function (name) {
      var size = lengthBytesUTF8(name) + 1, ptr = _malloc(size);
      stringToUTF8(name, ptr, size);
      if (_cb_sprite_wanted(ptr)) sprite(name);
      _free(ptr);
    });
  }
  function spritesPending() {
    var n = 0;
    sprites.forEach(function (s) { if (!s.ready && !s.failed) n++; });
    return n;
  }

  // Tinted copies, one per sprite and colour: the picture multiplied by the
  // colour, its own alpha kept.
  var tints = new Map();
  var TINT_LIMIT = 400;
  function tinted(s, name, r, gr, b) {
    var R = Math.round(r * 255), G = Math.round(gr * 255), B = Math.round(b * 255);
    if (R >= 255 && G >= 255 && B >= 255) return s.img;
    var key = name + '|' + R + ',' + G + ',' + B;
    var c = tints.get(key);
    if (c) return c;
    if (tints.size >= TINT_LIMIT) tints.delete(tints.keys().next().value);
    c = document.createElement('canvas');
    c.width = s.img.naturalWidth || 1;
    c.height = s.img.naturalHeight || 1;
    var x = c.getContext('2d');
    x.drawImage(s.img, 0, 0);
    x.globalCompositeOperation = 'multiply';
    x.fillStyle = 'rgb(' + R + ',' + G + ',' + B + ')';
    x.fillRect(0, 0, c.width, c.height);
    x.globalCompositeOperation = 'destination-in';
    x.drawImage(s.img, 0, 0);
    tints.set(key, c);
    return c;
  }

  // ------------------------------------------------------------ renderer
  var canvas = null, g = null;
  var layout = { k: 1, ox: 0, oy: 0 };

  function css(r, g_, b, a) {
    return 'rgba(' + Math.round(r * 255) + ',' + Math.round(g_ * 255) + ',' + Math.round(b * 255) + ',' + (a < 0 ? 0 : a > 1 ? 1 : a) + ')';
  }
  function roundRectPath(x, y, w, h, r) {
    r = Math.max(0, Math.min(r, w / 2, h / 2));
    g.beginPath();
    g.moveTo(x + r, y);
    g.arcTo(x + w, y, x + w, y + h, r);
    g.arcTo(x + w, y + h, x, y + h, r);
    g.arcTo(x, y + h, x, y, r);
    g.arcTo(x, y, x + w, y, r);
    g.closePath();
  }
  // The same letterbox as the game's ScreenToDesign: the largest 9:16 box
  // centred in the canvas.
  function updateLayout() {
    var k = Math.min(canvas.width / DESIGN_W, canvas.height / DESIGN_H);
    layout.k = k;
    layout.ox = (canvas.width - DESIGN_W * k) / 2;
    layout.oy = (canvas.height - DESIGN_H * k) / 2;
  }

  // The frame on the canvas, to leave a still screen alone: a frame the same
  // as the one shown is not drawn again, unless something it shows changed
  // under it (a picture or font arrived, the canvas was resized).
  // For half a second after a touch or key every frame is drawn, still or
  // not: without frames Chromium was seen to drop the press that came right
  // after a tap.
  var frameShown = {
    data: null, stale: true, draws: 0, drawUntil: 0,
    touched: function () { this.drawUntil = performance.now() + 500; },
  };
  function drawIfChanged(ptr, len) {
    var f = HEAPF32.subarray(ptr >> 2, (ptr >> 2) + len), last = frameShown.data;
    var same = !frameShown.stale && last !== null && last.length === len && performance.now() > frameShown.drawUntil;
    for (var i = 0; same && i < len; i++) same = last[i] === f[i];
    if (same) return false;
    if (frameShown.stale) layer.drop();
    if (last === null || last.length !== len) frameShown.data = last = new Float32Array(len);
    last.set(f);
    frameShown.stale = false;
    frameShown.draws++;
    draw(ptr, len);
    return true;
  }
  if (document.fonts && document.fonts.addEventListener) {
    document.fonts.addEventListener('loadingdone', function () { frameShown.stale = true; });
  }

  var lastFont = '';
  // The frame: black, what the scene shows around the design screen
  // (unclipped), then the clear colour and the items inside it. The bottom
  // items that stay the same from frame to frame (the city, the board, the
  // bricks at rest) are kept drawn in a layer, an offscreen canvas copied in
  // one go, and only the items above them are drawn again.
  function draw(ptr, len) {
    var f = HEAPF32.subarray(ptr >> 2, (ptr >> 2) + len);
    var top = mainItems(f, len);
    if (top < 0) return;
    var from = layer.serve(f, top);
    g.setTransform(1, 0, 0, 1, 0, 0);
    g.globalAlpha = 1;
    lastFont = '';
    if (from > 0) {
      g.globalCompositeOperation = 'copy';
      g.drawImage(layer.canvas, 0, 0);
      g.globalCompositeOperation = 'source-over';
    } else {
      drawBottom(f, len, top);
    }
    drawDesignItems(f, from > 0 ? layer.ends[from - 1] : top + 1, len, f[top] - from);
  }
  // Design coordinates, clipped to the design screen, until g.restore().
  function clipToDesign() {
    g.setTransform(layout.k, 0, 0, layout.k, layout.ox, layout.oy);
    g.save();
    g.beginPath();
    g.rect(0, 0, DESIGN_W, DESIGN_H);
    g.clip();
  }
  // `count` of the design screen's items from float `start`, inside it.
  function drawDesignItems(f, start, len, count) {
    clipToDesign();
    drawItems(f, start, len, count);
    g.restore();
  }
  // Black, the surroundings and the clear colour inside the design screen
  // (no clip is left).
  function drawBottom(f, len, top) {
    g.setTransform(1, 0, 0, 1, 0, 0);
    g.globalAlpha = 1;
    g.fillStyle = '#000';
    g.fillRect(0, 0, canvas.width, canvas.height);
    drawItems(f, 5, len, f[4]);
    clipToDesign();
    g.globalAlpha = 1;
    g.fillStyle = css(f[0], f[1], f[2], f[3]);
    g.fillRect(0, 0, DESIGN_W, DESIGN_H);
    g.restore();
  }
  // Where the design screen's items start (their count), or -1 on a layout
  // this page does not know; the end of each item goes into itemEnds.
  var itemEnds = [];
  function mainItems(f, len) {
    var p = skipItems(f, 5, len, f[4]);
    if (p < 0 || p >= len) return -1;
    var count = f[p], q = p + 1;
    itemEnds.length = 0;
    for (var n = 0; n < count; n++) {
      q = skipItems(f, q, len, 1);
      if (q < 0) return -1;
      itemEnds.push(q);
    }
    return p;
  }
  function skipItems(f, p, len, count) {
    for (var n = 0; n < count; n++) {
      if (p >= len) return -1;
      var kind = f[p];
      if (kind === 0 || kind === 1) p += 12;
      else if (kind === 2) p += 18;
      else if (kind === 3) p += 7 + 3 * (f[p + 6] | 0);
      else return -1;
    }
    return p <= len ? p : -1;
  }
  // The layer: made when the bottom of the list has stayed the same for a
  // few frames (three when there is none that fits, half a second when more
  // items than it holds have stayed), and let go when something under it
  // changed (the frame differs there, a picture or font arrived, the canvas
  // was resized: see frameShown.stale).
  var layer = {
    canvas: null, ctx: null, floats: null, count: 0, ends: [], valid: false,
    prev: null, prevTop: 0, runMin: 0, runFrames: 0,
    drop: function () { this.valid = false; this.runFrames = 0; },
    // How many of this frame's items are above nothing but the layer, the
    // layer (re)made first where it is due; 0 to draw the frame whole.
    serve: function (f, top) {
      var count = f[top], common = this.common(f, top);
      var fits = this.valid && count >= this.count && this.same(f, top);
      if (!fits) this.valid = false;
      this.runMin = this.runFrames === 0 ? common : Math.min(this.runMin, common);
      this.runFrames++;
      if (!fits && this.runFrames >= 3) {
        if (this.runMin >= 2) this.make(f, top, this.runMin);
        this.runFrames = 0;
      } else if (fits && this.runFrames >= 30) {
        if (this.runMin > this.count) this.make(f, top, this.runMin);
        this.runFrames = 0;
      }
      this.keep(f, top);
      return this.valid ? this.count : 0;
    },
    // Items at the bottom the same as in the frame before, with the same
    // surroundings and clear colour.
    common: function (f, top) {
      var prev = this.prev;
      if (prev === null || this.prevTop !== top) return 0;
      for (var i = 0; i < top; i++) if (prev[i] !== f[i]) return 0;
      var n = 0, p = top + 1, count = Math.min(f[top], prev[top]);
      while (n < count) {
        var end = itemEnds[n];
        if (end > prev.length) break;
        var i2 = p;
        while (i2 < end && prev[i2] === f[i2]) i2++;
        if (i2 < end) break;
        p = end;
        n++;
      }
      return n;
    },
    keep: function (f, top) {
      if (this.prev === null || this.prev.length < f.length) this.prev = new Float32Array(Math.max(f.length, 1024));
      this.prev.set(f);
      this.prevTop = top;
    },
    same: function (f, top) {
      var a = this.floats, last = this.ends[this.count - 1];
      if (this.prevTopAtMake !== top || last > f.length) return false;
      for (var i = 0; i < top; i++) if (a[i] !== f[i]) return false;
      for (var j = top + 1; j < last; j++) if (a[j] !== f[j]) return false;
      return true;
    },
    make: function (f, top, count) {
      if (this.canvas === null) {
        this.canvas = document.createElement('canvas');
        this.ctx = this.canvas.getContext('2d', { alpha: false });
      }
      if (this.canvas.width !== canvas.width || this.canvas.height !== canvas.height) {
        this.canvas.width = canvas.width;
        this.canvas.height = canvas.height;
      }
      var main = g;
      g = this.ctx;  // the drawing functions draw on g
      lastFont = '';
      drawBottom(f, f.length, top);
      drawDesignItems(f, top + 1, f.length, count);
      g = main;
      lastFont = '';
      this.ends = itemEnds.slice(0, count);
      this.count = count;
      this.floats = new Float32Array(f.subarray(0, this.ends[count - 1]));
      this.prevTopAtMake = top;
      this.valid = true;
    },
  };
  // `count` items from f[p]; where the next part starts, or -1 on a layout
  // this page does not know (it stops rather than draw garbage).
  function drawItems(f, p, len, count) {
    for (var n = 0; n < count; n++) {
      if (p >= len) return -1;
      var kind = f[p];
      if (kind === 0) { drawSprite(f, p); p += 12; }
      else if (kind === 1) { drawRect(f, p); p += 12; }
      else if (kind === 2) { drawText(f, p); p += 18; }
      else if (kind === 3) { p = drawTrail(f, p); }
      else return -1;
    }
    return p;
  }
  // Puts the origin at design point (x, y), turned `rot` degrees clockwise.
  // Items set every state they use, so nothing leaks from one to the next.
  function place(x, y, rot) {
    var k = layout.k, X = layout.ox + k * x, Y = layout.oy + k * y;
    if (!rot) { g.setTransform(k, 0, 0, k, X, Y); return; }
    var r = rot * Math.PI / 180, c = Math.cos(r) * k, s = Math.sin(r) * k;
    g.setTransform(c, s, -s, c, X, Y);
  }
  // kind name r g b a x y w h rotation fill
  function drawSprite(f, p) {
    var name = strings[f[p + 1]];
    var a = f[p + 5], w = f[p + 8], h = f[p + 9], fill = f[p + 11];
    if (a <= 0 || w <= 0 || h <= 0 || fill <= 0 || name === undefined) return;
    var s = sprite(name);
    if (!s) return;
    var img = tinted(s, name, f[p + 2], f[p + 3], f[p + 4]);
    var iw = img.width || s.img.naturalWidth, ih = img.height || s.img.naturalHeight;
    if (fill > 1) fill = 1;
    g.globalAlpha = a > 1 ? 1 : a;
    place(f[p + 6], f[p + 7], f[p + 10]);
    if (fill >= 1) g.drawImage(img, -w / 2, -h / 2, w, h);
    else g.drawImage(img, 0, 0, Math.max(1, iw * fill), ih, -w / 2, -h / 2, w * fill, h);
  }
  // kind r g b a x y w h rotation fill radius
  function drawRect(f, p) {
    var a = f[p + 4], w = f[p + 7], h = f[p + 8], fill = f[p + 10], radius = f[p + 11];
    if (a <= 0 || w <= 0 || h <= 0 || fill <= 0) return;
    if (fill > 1) fill = 1;
    g.globalAlpha = 1;
    place(f[p + 5], f[p + 6], f[p + 9]);
    g.fillStyle = css(f[p + 1], f[p + 2], f[p + 3], a);
    if (radius > 0) {
      roundRectPath(-w / 2, -h / 2, w * fill, h, radius);
      g.fill();
    } else {
      g.fillRect(-w / 2, -h / 2, w * fill, h);
    }
  }
  // The lines of a text in a box `w` wide, broken at spaces (or between
  // characters, for words wider than the box and for scripts without
  // spaces), as the desktop's text layout breaks them. Kept per text, font
  // and width, so a still screen measures nothing.
  var wrapCache = new Map();
  function wrapped(text, font, w) {
    var key = font + '|' + w + '|' + text;
    var hit = wrapCache.get(key);
    if (hit) return hit;
    var out = [];
    text.split('\n').forEach(function (para) {
      if (!(w > 0) || g.measureText(para).width <= w) { out.push(para); return; }
      var line = '';
      var tokens = para.match(/\S+\s*|\s+/g) || [para];
      tokens.forEach(function (tok) {
        if (g.measureText(line + tok.trimEnd()).width <= w) { line += tok; return; }
        if (line) { out.push(line.trimEnd()); line = ''; }
        // A token wider than the box on its own: break between characters.
        Array.from(tok).forEach(function (ch) {
          if (line && g.measureText(line + ch).width > w) { out.push(line.trimEnd()); line = ''; }
          line += ch;
        });
      });
      if (line.trim()) out.push(line.trimEnd());
    });
    if (wrapCache.size > 2048) wrapCache.clear();
    wrapCache.set(key, out);
    return out;
  }
  // kind text font r g b a x y w h size flags or og ob oa rotation
  function drawText(f, p) {
    var text = strings[f[p + 1]];
    var fontId = f[p + 2];
    var a = f[p + 6], size = f[p + 11], flags = f[p + 12];
    if (!text || a <= 0 || size <= 0) return;
    var family = fontId >= 0 && strings[fontId] ? '"' + strings[fontId] + '", ' + FONT_STACK : FONT_STACK;
    var font = ((flags & 1) ? 'bold ' : '') + size.toFixed(1) + 'px ' + family;
    var align = (flags >> 1) & 3;
    var x = f[p + 7], y = f[p + 8], w = f[p + 9];
    g.globalAlpha = 1;
    place(x, y, f[p + 17]);
    if (font !== lastFont) { g.font = font; lastFont = font; }
    g.textAlign = align === 0 ? 'left' : align === 2 ? 'right' : 'center';
    g.textBaseline = 'middle';
    var tx = align === 0 ? -w / 2 : align === 2 ? w / 2 : 0;
    var lines = wrapped(text, font, w);
    var lineH = size * 1.2, ty = -lineH * (lines.length - 1) / 2;
    var oa = f[p + 16];
    if (oa > 0) {
      g.strokeStyle = css(f[p + 13], f[p + 14], f[p + 15], oa);
      g.lineWidth = Math.max(2, size * 0.16);
      g.lineJoin = 'round';
    }
    g.fillStyle = css(f[p + 3], f[p + 4], f[p + 5], a);
    for (var i = 0; i < lines.length; i++) {
      if (oa > 0) g.strokeText(lines[i], tx, ty + i * lineH);
      g.fillText(lines[i], tx, ty + i * lineH);
    }
  }
  // kind sprite r g b a n, then n times x y width; a ribbon through the
  // points, tail to head.
  function drawTrail(f, p) {
    var n = f[p + 6] | 0, a = f[p + 5];
    var q = p + 7, end = q + 3 * n;
    if (n < 2 || a <= 0) return end;
    var left = [], right = [];
    for (var i = 0; i < n; i++) {
      var j = q + 3 * i;
      var x = f[j], y = f[j + 1], hw = f[j + 2] / 2;
      var i0 = i > 0 ? j - 3 : j, i1 = i < n - 1 ? j + 3 : j;
      var dx = f[i1] - f[i0], dy = f[i1 + 1] - f[i0 + 1];
      var len = Math.sqrt(dx * dx + dy * dy) || 1;
      var nx = -dy / len * hw, ny = dx / len * hw;
      left.push(x + nx, y + ny);
      right.push(x - nx, y - ny);
    }
    g.globalAlpha = 1;
    g.setTransform(layout.k, 0, 0, layout.k, layout.ox, layout.oy);
    g.fillStyle = css(f[p + 2], f[p + 3], f[p + 4], a);
    g.beginPath();
    g.moveTo(left[0], left[1]);
    for (var k = 2; k < left.length; k += 2) g.lineTo(left[k], left[k + 1]);
    for (var m = right.length - 2; m >= 0; m -= 2) g.lineTo(right[m], right[m + 1]);
    g.closePath();
    g.fill();
    return end;
  }

  // ------------------------------------------------------------ input
  // The mouse or the first touch, and the keys: every event goes to the
  // game as it happens, in order (the game's input path gives each press,
  // move and release its frame).
  var input = { touchId: null, mouseDown: false };
  var KEYS = {
    ArrowLeft: 0, Left: 0, ArrowRight: 1, Right: 1, ' ': 2, Spacebar: 2, Enter: 2, ArrowDown: 2, Down: 2,
    Escape: 3, Esc: 3, '1': 4, '2': 5, '3': 6, '4': 7, r: 8, R: 8, s: 9, S: 9, F1: 9, m: 10, M: 10,
  };
  function toCanvas(clientX, clientY) {
    var r = canvas.getBoundingClientRect();
    return {
      x: (clientX - r.left) * (canvas.width / (r.width || 1)),
      y: (clientY - r.top) * (canvas.height / (r.height || 1)),
    };
  }
  function pointer(kind, clientX, clientY) {
    var c = toCanvas(clientX, clientY);
    _cb_pointer(kind, c.x, c.y);
    idle.wake();
    frameShown.touched();
  }
  function findTouch(list, id) {
    for (var i = 0; i < list.length; i++) if (list[i].identifier === id) return list[i];
    return null;
  }
  function onGesture() {
    gestured = true;
    audio.unlock();
  }
  function installInput() {
    canvas.addEventListener('mousedown', function (e) {
      if (e.button !== 0 || input.touchId !== null) return;
      onGesture();
      input.mouseDown = true;
      pointer(0, e.clientX, e.clientY);
      e.preventDefault();
    });
    window.addEventListener('mousemove', function (e) { if (input.touchId === null) pointer(1, e.clientX, e.clientY); });
    window.addEventListener('mouseup', function (e) {
      if (e.button !== 0 || input.touchId !== null || !input.mouseDown) return;
      input.mouseDown = false;
      pointer(2, e.clientX, e.clientY);
    });
    canvas.addEventListener('touchstart', function (e) {
      e.preventDefault();  // no emulated mouse events, no scrolling or zoom
      onGesture();
      if (input.touchId !== null) return;
      var t = e.changedTouches[0];
      input.touchId = t.identifier;
      pointer(0, t.clientX, t.clientY);
    }, { passive: false });
    canvas.addEventListener('touchmove', function (e) {
      e.preventDefault();
      var t = findTouch(e.changedTouches, input.touchId);
      if (t) pointer(1, t.clientX, t.clientY);
    }, { passive: false });
    function touchEnd(e) {
      e.preventDefault();
      var t = findTouch(e.changedTouches, input.touchId);
      if (!t) return;
      input.touchId = null;
      pointer(2, t.clientX, t.clientY);
    }
    canvas.addEventListener('touchend', touchEnd, { passive: false });
    canvas.addEventListener('touchcancel', touchEnd, { passive: false });
    canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    window.addEventListener('keydown', function (e) {
      onGesture();
      if (e.ctrlKey || e.metaKey || e.altKey) return;
      var k = KEYS[e.key];
      if (k === undefined) return;
      _cb_key(k, e.repeat ? 1 : 0);
      idle.wake();
      frameShown.touched();
      e.preventDefault();
    });
  }

  // ------------------------------------------------------------ sound
  // The clips are made in the page by the game's own synthesiser (a worker
  // running soundgen.wasm), all of them, one after the other, from the
  // moment the page opens; a clip the game asks for moves to the front.
  var synth = {
    worker: null, clips: new Map(), waiting: new Map(), startedAt: null,
    start: function () {
      if (this.worker || !soundSet || !soundSet.size || typeof Worker === 'undefined') return;
      var self = this;
      try { this.worker = new Worker('sound_worker.js'); } catch (err) { return; }
      this.startedAt = performance.now();
      this.worker.onmessage = function (e) {
        var m = e.data, clip = m.failed ? null : { rate: m.rate, samples: m.samples };
        self.settle(m.name, clip);
      };
      this.worker.onerror = function (e) {
        console.warn('City Bricks: no sound maker (' + (e.message || 'worker failed') + ')');
        self.worker = null;
        self.waiting.forEach(function (w, name) { self.settle(name, null); });
      };
      this.worker.postMessage({ rate: 22050, names: assets.sounds });
    },
    settle: function (name, clip) {
      this.clips.set(name, clip);
      var w = this.waiting.get(name);
      this.waiting.delete(name);
      if (w) w.forEach(function (done) { done(clip); });
    },
    // The clip's samples once made: {rate, samples}, or null.
    get: function (name) {
      var self = this;
      if (this.clips.has(name)) return Promise.resolve(this.clips.get(name));
      if (!this.worker) return Promise.resolve(null);
      return new Promise(function (done) {
        var w = self.waiting.get(name);
        if (!w) {
          self.waiting.set(name, w = []);
          self.worker.postMessage({ want: name });
        }
        w.push(done);
      });
    },
  };
  // The context starts on the first touch, click or key; before that, and
  // without Web Audio, everything is silent.
  var audio = cb.audio = {
    ctx: null, musicGain: null, buffers: new Map(), decoded: new Set(), music: null, musicSource: null, musicMuted: false,
    unlockedAt: null, musicStartedAt: null,
    unlock: function () {
      if (!this.ctx) {
        var AC = window.AudioContext || window.webkitAudioContext;
        if (!AC) return;
        try { this.ctx = new AC(); } catch (err) { return; }
        this.unlockedAt = performance.now();
        this.musicGain = this.ctx.createGain();
        this.musicGain.gain.value = this.musicMuted ? 0 : 1;
        this.musicGain.connect(this.ctx.destination);
        this.startMusic();
      }
      if (this.ctx.state === 'suspended') this.ctx.resume().catch(function () {});
    },
    load: function (name) {
      var self = this, b = this.buffers.get(name);
      if (b) return b;
      if (!this.ctx || (soundSet && !soundSet.has(name))) return Promise.resolve(null);
      b = synth.get(name).then(function (clip) {
        if (!clip) return null;
        try {
          var buf = self.ctx.createBuffer(1, clip.samples.length, clip.rate);
          buf.getChannelData(0).set(clip.samples);
          self.decoded.add(name);
          return buf;
        } catch (err) {
          return null;
        }
      });
      this.buffers.set(name, b);
      return b;
    },
    playOnce: function (name, volume) {
      if (!this.ctx || this.ctx.state !== 'running') return;
      var self = this, asked = performance.now();
      this.load(name).then(function (buf) {
        // A clip that took long to arrive belongs to a moment already gone.
        if (!buf || performance.now() - asked > 250) return;
        var src = self.ctx.createBufferSource();
        src.buffer = buf;
        var gain = self.ctx.createGain();
        gain.gain.value = Math.max(0, Math.min(1, volume));
        src.connect(gain);
        gain.connect(self.ctx.destination);
        src.start();
      });
    },
    playMusic: function (name, loop) {
      if (this.music && this.music.name === name && this.musicSource) return;
      this.stopMusic();
      this.music = { name: name, loop: loop };
      // Before the first touch there is no sound yet, but the city's track
      // is made next, so that it is ready when the touch comes.
      if (!this.ctx && (!soundSet || soundSet.has(name))) synth.get(name);
      this.startMusic();
    },
    startMusic: function () {
      var self = this, want = this.music;
      if (!this.ctx || !want || this.musicSource) return;
      this.load(want.name).then(function (buf) {
        if (!buf || self.music !== want || self.musicSource) return;
        var src = self.ctx.createBufferSource();
        src.buffer = buf;
        src.loop = want.loop;
        src.connect(self.musicGain);
        src.onended = function () { if (self.musicSource === src) self.musicSource = null; };
        src.start();
        self.musicSource = src;
        if (self.musicStartedAt === null) self.musicStartedAt = performance.now();
      });
    },
    stopMusic: function () {
      this.music = null;
      if (this.musicSource) {
        try { this.musicSource.stop(); } catch (err) { /* already ended */ }
        this.musicSource = null;
      }
    },
    setMusicMuted: function (muted) {
      this.musicMuted = muted;
      if (this.musicGain) this.musicGain.gain.value = muted ? 0 : 1;
    },
  };
  document.addEventListener('visibilitychange', function () {
    // The game holds while the page is in the background.
    if (typeof _cb_hidden === 'function' && state.booted) _cb_hidden(document.hidden ? 1 : 0);
    if (state.booted) idle.wake();
    if (document.hidden) logs.save();
    if (!audio.ctx) return;
    if (document.hidden) audio.ctx.suspend().catch(function () {});
    else if (gestured) audio.ctx.resume().catch(function () {});
  });

  // ------------------------------------------------------------ local logs
  // Nothing leaves the browser: the latest analytics events are kept in its
  // storage, and so is the last uncaught error, which the next start of the
  // game tells the player about (and keeps aside as the last report).
  var logs = cb.logs = {
    KEEP: 3000, EVENTS: 'citybricks-log.analytics', CRASH: 'citybricks-log.crash',
    events: null, timer: 0,
    keepEvent: function (line) {
      if (this.events === null) {
        try { this.events = JSON.parse(window.localStorage.getItem(this.EVENTS) || '[]'); } catch (err) { this.events = []; }
        if (!Array.isArray(this.events)) this.events = [];
      }
      this.events.push(line);
      if (this.events.length > this.KEEP) this.events.splice(0, this.events.length - this.KEEP);
      var self = this;
      if (!this.timer) this.timer = setTimeout(function () { self.save(); }, 2000);
    },
    save: function () {
      if (this.timer) clearTimeout(this.timer);
      this.timer = 0;
      if (this.events === null) return;
      try { window.localStorage.setItem(this.EVENTS, JSON.stringify(this.events)); } catch (err) { /* full or blocked */ }
    },
    keepError: function (what, stack) {
      var text = 'City Bricks error report\n' + new Date().toISOString() + '\n' + what + '\n' + (stack || '');
      try { window.localStorage.setItem(this.CRASH, text.substring(0, 8000)); } catch (err) { /* full or blocked */ }
    },
    takeCrash: function () {
      try {
        var ls = window.localStorage, text = ls.getItem(this.CRASH);
        if (!text) return '';
        ls.removeItem(this.CRASH);
        ls.setItem(this.CRASH + '.last', text);
        return text;
      } catch (err) {
        return '';
      }
    },
  };
  // The daily-bonus reminder: the game hands over the one it keeps; once the
  // player has allowed notifications, it shows if it comes due while the
  // page is in the background (in front, the game says so itself).
  var reminder = cb.reminder = {
    timer: 0, title: '', text: '', dueAt: null, shown: 0,
    supported: function () { return typeof Notification !== 'undefined'; },
    state: function () {
      if (!this.supported()) return -1;
      return Notification.permission === 'granted' ? 1 : Notification.permission === 'denied' ? -1 : 0;
    },
    ask: function () {
      if (!this.supported()) return;
      var answer = function (p) { _cb_notify_allowed(p === 'granted' ? 1 : 0); };
      try {
        var r = Notification.requestPermission(answer);
        if (r && typeof r.then === 'function') r.then(answer, function () { answer('denied'); });
      } catch (err) { answer('denied'); }
    },
    set: function (title, text, seconds) {
      if (this.timer) clearTimeout(this.timer);
      this.timer = 0;
      this.title = title;
      this.text = text;
      this.dueAt = seconds < 0 ? null : Date.now() + seconds * 1000;
      if (seconds < 0) return;
      var self = this;
      // Timers wait at most about 24 days; a reminder is a day away.
      this.timer = setTimeout(function () { self.fire(); }, Math.min(seconds * 1000, 2147483647));
    },
    fire: function () {
      this.timer = 0;
      if (this.state() !== 1 || !document.hidden) return;
      try {
        new Notification(this.title, { body: this.text, tag: 'Tovalin' });
        this.shown++;
      } catch (err) { /* not allowed here */ }
    },
  };

  window.addEventListener('error', function (e) {
    // A picture or script that did not load is no error of the game's.
    if (!e || !e.message) return;
    logs.keepError(e.message + ' at ' + (e.filename || '?') + ':' + (e.lineno || 0) + ':' + (e.colno || 0),
                   e.error && e.error.stack);
  });
  window.addEventListener('unhandledrejection', function (e) {
    var r = e && e.reason;
    // Only the game's own faults: a browser refusing something (autoplay,
    // storage, the offline cache) is not one.
    if (!(r instanceof Error) || (typeof DOMException !== 'undefined' && r instanceof DOMException)) return;
    logs.keepError('unhandled rejection: ' + (r && r.message ? r.message : String(r)), r && r.stack);
  });
  window.addEventListener('pagehide', function () { logs.save(); });

  // ------------------------------------------------------------ devices
  cb.vibrate = function (ms) {
    // Browsers refuse (and complain) before the player has touched the page.
    if (!gestured || typeof navigator.vibrate !== 'function') return;
    try { navigator.vibrate(ms); } catch (err) { /* not allowed here */ }
  };
  cb.openUrl = function (url) {
    if (!/^https:\/\//i.test(url)) return;
    window.open(url, '_blank', 'noopener');
  };

  // ------------------------------------------------------------ saves
  // localStorage under the game's prefix; one frame's writes land together
  // or are all put back.
  var store = cb.store = {
    entries: [], batch: null, buf: 0, bufSize: 0, prefix: 'citybricks.',
    open: function (prefix) {
      this.prefix = prefix;
      this.entries = [];
      try {
        var ls = window.localStorage;
        for (var i = 0; i < ls.length; i++) {
          var k = ls.key(i);
          if (k !== null && k.indexOf(prefix) === 0) this.entries.push([k.substring(prefix.length), ls.getItem(k)]);
        }
      } catch (err) {
        return -1;
      }
      return this.entries.length;
    },
    key: function (i) { return this.entries[i] ? this.entries[i][0] : ''; },
    value: function (i) { return this.entries[i] && this.entries[i][1] !== null ? this.entries[i][1] : ''; },
    // Copies a string into the module's memory; valid until the next copy.
    scratch: function (s) {
      var need = lengthBytesUTF8(s) + 1;
      if (need > this.bufSize) {
        if (this.buf) _free(this.buf);
        this.bufSize = Math.max(256, need * 2);
        this.buf = _malloc(this.bufSize);
      }
      stringToUTF8(s, this.buf, this.bufSize);
      return this.buf;
    },
    begin: function () { this.batch = []; },
    set: function (key, value) { this.batch.push([key, value]); },
    erase: function (key) { this.batch.push([key, null]); },
    end: function () {
      var batch = this.batch || [], done = [];
      this.batch = null;
      var ls;
      try {
        ls = window.localStorage;
        for (var i = 0; i < batch.length; i++) {
          var k = this.prefix + batch[i][0];
          done.push([k, ls.getItem(k)]);
          if (batch[i][1] === null) ls.removeItem(k);
          else ls.setItem(k, batch[i][1]);
        }
        return 1;
      } catch (err) {
        try {
          for (var j = done.length - 1; j >= 0; j--) {
            if (done[j][1] === null) ls.removeItem(done[j][0]);
            else ls.setItem(done[j][0], done[j][1]);
          }
        } catch (err2) { /* nothing more can be done */ }
        return 0;
      }
    },
  };

  // ------------------------------------------------------------ loop
  var seed = Number(params.get('seed'));
  if (!(seed > 0)) {
    var r = new Uint32Array(2);
    if (window.crypto && window.crypto.getRandomValues) window.crypto.getRandomValues(r);
    else { r[0] = Date.now() >>> 0; r[1] = (Math.random() * 4294967296) >>> 0; }
    seed = (r[0] & 0x1fffff) * 4294967296 + r[1] + 1;  // below 2^53, never 0
  }
  var fixedStep = params.get('fixed') === '1';
  var holdAt = params.has('hold') ? Number(params.get('hold')) : null;
  var state = {
    frames: 0, last: null, lastPtr: 0, lastLen: 0,
    firstFrameMs: null, firstInGameMs: null, firstInGameDrawnMs: null,
    times: [], recording: null,
  };

  function language() {
    var l = (navigator.language || 'en').toLowerCase();
    if (l.indexOf('ko') === 0) return 'Korean';
    if (l.indexOf('ja') === 0) return 'Japanese';
    if (l.indexOf('zh') === 0) return /tw|hk|hant/.test(l) ? 'ChineseTraditional' : 'ChineseSimplified';
    var names = { de: 'German', fr: 'French', es: 'Spanish', it: 'Italian', pt: 'Portuguese', ru: 'Russian' };
    return names[l.substring(0, 2)] || 'English';
  }
  function fitCanvas() {
    var dpr = Math.min(window.devicePixelRatio || 1, 3);
    var w = Math.max(1, Math.round(canvas.clientWidth * dpr));
    var h = Math.max(1, Math.round(canvas.clientHeight * dpr));
    if (w === canvas.width && h === canvas.height) return false;
    canvas.width = w;
    canvas.height = h;
    updateLayout();
    frameShown.stale = true;
    return true;
  }
  // A still screen leaves the display's frames alone: after half a second
  // without change the game is stepped by a timer, twenty times a second,
  // with the whole time that passed, and the page asks the browser for no
  // frame at all (a frame callback alone kept Chromium's drawing machinery
  // busy sixty times a second). A touch, a key, a new window size, anything
  // new on the screen or a hidden tab brings back the display's frames at once.
  var idle = {
    still: 0, timer: 0,
    wake: function () {
      this.still = 0;
      if (!this.timer) return;
      clearTimeout(this.timer);
      this.timer = 0;
      window.requestAnimationFrame(tick);
    },
  };
  function stepStill() {
    idle.timer = 0;
    tick(performance.now());
  }
  function tick(now) {
    if (!fixedStep && holdAt === null && idle.still >= 30 && !document.hidden) idle.timer = setTimeout(stepStill, 50);
    else window.requestAnimationFrame(tick);
    if (fitCanvas()) { _cb_resize(canvas.width, canvas.height); idle.wake(); }
    if (holdAt !== null && state.frames >= holdAt) {
      // Held: keep showing the last frame (pictures still arriving appear).
      if (state.lastPtr) drawIfChanged(state.lastPtr, state.lastLen);
      state.last = now;
      return;
    }
    var dt = state.last === null ? 0 : (now - state.last) / 1000;
    state.last = now;
    if (fixedStep) dt = 1 / 60;
    else if (dt > 0.1) dt = 0.1;  // back from a hidden tab: no leap
    var t0 = performance.now();
    var ptr = _cb_frame(dt);
    var len = _cb_frame_length();
    if (drawIfChanged(ptr, len)) idle.wake();
    else idle.still++;
    var t1 = performance.now();
    state.lastPtr = ptr;
    state.lastLen = len;
    state.frames++;
    var ms = t1 - t0;
    state.times.push(ms);
    if (state.times.length > 600) state.times.shift();
    if (state.recording) state.recording.push(ms);
    if (state.firstFrameMs === null) {
      state.firstFrameMs = t1;
      var status = document.getElementById('status');
      if (status) status.remove();
    }
    if (state.firstInGameMs === null && _cb_ingame_started()) {
      state.firstInGameMs = t1;
      setTimeout(registerWorker, 1500);
    }
    if (state.firstInGameMs !== null && state.firstInGameDrawnMs === null && spritesPending() === 0) {
      state.firstInGameDrawnMs = t1;
    }
  }
  // The offline cache: once the game is up, the worker keeps everything the
  // page has loaded so far (from the browser's cache, no new download), and
  // later pictures and sounds as they come.
  var offline = { resolve: null, promise: null };
  offline.promise = new Promise(function (ok) { offline.resolve = ok; });
  function registerWorker() {
    if (params.get('nosw') === '1' || !('serviceWorker' in navigator) || !window.isSecureContext) {
      offline.resolve(false);
      return;
    }
    navigator.serviceWorker.register('sw.js').then(function () {
      return navigator.serviceWorker.ready;
    }).then(function (reg) {
      var here = window.location.origin;
      var urls = performance.getEntriesByType('resource').map(function (e) { return e.name; })
        .filter(function (u) { return u.indexOf(here + '/') === 0 && !/\/sw\.js$/.test(u); });
      var channel = new MessageChannel();
      channel.port1.onmessage = function (e) { offline.resolve(!!e.data.ok); };
      reg.active.postMessage({ keep: urls }, [channel.port2]);
    }).catch(function (err) {
      console.warn('City Bricks: no offline cache (' + err + ')');
      offline.resolve(false);
    });
  }
  function start() {
    canvas = document.getElementById('game');
    g = canvas.getContext('2d', { alpha: false });
    fitCanvas();
    installInput();
    // The first frame is drawn once the text font is in; the sounds are
    // made meanwhile.
    synth.start();
    fontsReady.then(function () {
      var lang = language(), size = lengthBytesUTF8(lang) + 1, langPtr = _malloc(size);
      stringToUTF8(lang, langPtr, size);
      _cb_boot(canvas.width, canvas.height, seed, langPtr);
      _free(langPtr);
      state.booted = true;
      preloadSprites();
      window.requestAnimationFrame(tick);
    });
  }

  // The design screen's items of a frame (what lies around it is skipped).
  function unpack(ptr, len) {
    var f = HEAPF32.subarray(ptr >> 2, (ptr >> 2) + len);
    var rgba = function (i) { return [f[i], f[i + 1], f[i + 2], f[i + 3]]; };
    var section = function (p, out) {
      var count = f[p++];
      for (var n = 0; n < count && p < len; n++) {
        var k = f[p];
        if (k === 0) { out.push({ kind: 'sprite', sprite: strings[f[p + 1]], color: rgba(p + 2), x: f[p + 6], y: f[p + 7], w: f[p + 8], h: f[p + 9], rotation: f[p + 10], fill: f[p + 11] }); p += 12; }
        else if (k === 1) { out.push({ kind: 'rect', color: rgba(p + 1), x: f[p + 5], y: f[p + 6], w: f[p + 7], h: f[p + 8], rotation: f[p + 9], fill: f[p + 10], radius: f[p + 11] }); p += 12; }
        else if (k === 2) { out.push({ kind: 'text', text: strings[f[p + 1]], font: f[p + 2] >= 0 ? strings[f[p + 2]] : '', color: rgba(p + 3), x: f[p + 7], y: f[p + 8], w: f[p + 9], h: f[p + 10], size: f[p + 11], bold: !!(f[p + 12] & 1), align: (f[p + 12] >> 1) & 3, outline: rgba(p + 13), rotation: f[p + 17] }); p += 18; }
        else if (k === 3) { var m = f[p + 6] | 0; out.push({ kind: 'trail', sprite: strings[f[p + 1]], color: rgba(p + 2), points: m }); p += 7 + 3 * m; }
        else return len;
      }
      return p;
    };
    var out = [];
    section(section(4, []), out);
    return out;
  }

  // ------------------------------------------------------------ hook
  // The hook is there before the module has loaded: until then the readers
  // answer as for a game not yet shown, instead of calling into no module.
  function ready() { return g !== null; }
  function readString(fn) { return ready() ? UTF8ToString(fn()) : ''; }
  window.cityBricks = {
    scene: function () { return readString(_cb_scene); },
    // False until the module has started the game (the hook is there before it).
    started: function () { return g !== null && _cb_ingame_started() === 1; },
    board: function () {
      if (!ready()) return [];
      var out = _malloc(4 * 64);
      var n = _cb_board(out, 64);
      var cells = Array.from(HEAP32.subarray(out >> 2, (out >> 2) + n));
      _free(out);
      return cells;
    },
    hand: function () { return ready() ? _cb_hand() : 0; },
    handColumn: function () { return ready() ? _cb_hand_column() : -1; },
    queue: function () {
      var q = readString(_cb_queue);
      return q ? q.split(',').map(Number) : [];
    },
    settled: function () { return ready() && _cb_settled() === 1; },
    // The pads' centres in page (CSS) pixels, for clicking.
    pads: function () {
      if (!ready()) return [null, null, null, null, null];
      var out = _malloc(8), r = canvas.getBoundingClientRect(), list = [];
      for (var i = 0; i < 5; i++) {
        if (!_cb_pad(i, out)) { list.push(null); continue; }
        var x = HEAPF32[out >> 2], y = HEAPF32[(out >> 2) + 1];
        list.push({ x: r.left + x * r.width / canvas.width, y: r.top + y * r.height / canvas.height });
      }
      _free(out);
      return list;
    },
    // The open popups' names, in opening order.
    popups: function () {
      var p = readString(_cb_popups);
      return p ? p.split(',') : [];
    },
    // Where an active object ("NAME" or "NAME/NAME/...") stands, in page (CSS) pixels; null when none.
    object: function (path) {
      if (!ready()) return null;
      var out = _malloc(8), r = canvas.getBoundingClientRect(), at = null;
      var len = lengthBytesUTF8(path) + 1, str = _malloc(len);
      stringToUTF8(path, str, len);
      if (_cb_object(str, out)) {
        var x = HEAPF32[out >> 2], y = HEAPF32[(out >> 2) + 1];
        at = { x: r.left + x * r.width / canvas.width, y: r.top + y * r.height / canvas.height };
      }
      _free(str);
      _free(out);
      return at;
    },
    // The last frame's draw list, unpacked (for looking into a picture).
    drawList: function () { return state.lastPtr ? unpack(state.lastPtr, state.lastLen) : []; },
    frames: function () { return state.frames; },
    // Frames drawn on the canvas so far (a still screen draws none).
    draws: function () { return frameShown.draws; },
    // The reminder the page holds: its title, text and seconds until due.
    reminder: function () {
      return reminder.dueAt === null ? null
        : { title: reminder.title, text: reminder.text, seconds: (reminder.dueAt - Date.now()) / 1000 };
    },
    hold: function (n) { holdAt = n; },
    resume: function () { holdAt = null; },
    spritesPending: spritesPending,
    // The page's own text font: the files loaded and those that failed.
    fonts: function () { return { loaded: fontState.loaded.slice(), failed: fontState.failed.slice() }; },
    storeInMemory: function () { return _cb_store_in_memory() === 1; },
    // The sound side: context state, clips decoded so far, the music playing.
    audio: function () {
      return {
        state: audio.ctx ? audio.ctx.state : 'none', clips: Array.from(audio.decoded),
        music: audio.musicSource && audio.music ? audio.music.name : null,
        // performance.now() of the first touch and of the music's start; clips made so far.
        unlockedAt: audio.unlockedAt, musicStartedAt: audio.musicStartedAt, made: synth.clips.size,
      };
    },
    timing: function () {
      return {
        firstFrameMs: state.firstFrameMs, firstInGameMs: state.firstInGameMs,
        firstInGameDrawnMs: state.firstInGameDrawnMs, recentFrameMs: state.times.slice(),
      };
    },
    // Frame script times (game frame plus drawing) between begin and end.
    record: function () { state.recording = []; },
    recorded: function () { var r = state.recording || []; state.recording = null; return r; },
    // Resolves true once the offline cache holds what the page has loaded.
    offlineReady: function () { return offline.promise; },
  };

  Module['onRuntimeInitialized'] = start;
  Module['printErr'] = function (text) { console.warn(text); };
  // The module's own download failing before the first frame surfaces as a
  // stray rejected fetch: the page then says so and offers to try again.
  window.addEventListener('unhandledrejection', function () {
    if (state.firstFrameMs === null && window.cbLoadFailed) window.cbLoadFailed('citybricks.wasm');
  });
  Module['onAbort'] = function (what) {
    // Before the first frame, a stop means the module did not arrive whole.
    if (state.firstFrameMs === null && window.cbLoadFailed) {
      window.cbLoadFailed('citybricks.wasm');
      return;
    }
    var status = document.getElementById('status') || document.body.appendChild(document.createElement('div'));
    status.id = 'status';
    status.textContent = 'City Bricks stopped: ' + what;
  };
})();
