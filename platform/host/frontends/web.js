// web.js - the page's half of the web frontend (web.cpp),
// an Emscripten JavaScript library: the page's events queued for the
// machine, the canvas, and the rests and turns of the program in the
// browser's event loop (ASYNCIFY: the program's stack is put away while
// the browser runs, and put back when the rest or turn ends).
//
// The page gives the elements: Module.vpcArea, the element the screen is
// shown in (it takes the keys: it is focusable), and Module.vpcCanvas, a
// canvas inside it that this file places; Module.vpcPointerLock asks for
// pointer lock on a click. Each frame sets the canvas's data-tick (the BIOS
// tick word the frame shows) and data-frames (frames so far), then calls
// Module.onFrame if the page set it. A recording (VPC_RECORD, the page's
// Record) ends with Module.vpcStopRecording() or the program's end, and
// goes to Module.onRecorded as the script's text.
//
// The page lays the canvas out itself, in device pixels (the machine does
// not know them): every pixel of the mode is the same whole block of device
// pixels, as many across as any other and as many down (640x200 at 1x2 or
// 2x5, 640x350 at 1x1 or 2x3), of the shapes the area holds the one nearest
// 4:3 (of two alike, the larger), centred and letterboxed. The area is kept
// at least the screen's size at one device pixel a pixel (the page scrolls
// instead), so the screen is shrunk only where nothing larger can show it
// (full screen on a display smaller than the mode). The browser draws each
// device pixel with the canvas pixel its centre lies in, and the pointer
// goes to the machine as the canvas pixel drawn under it.
var LibraryVpcWeb = {
  $VpcWeb: {
    // Event kinds and their words, as web.cpp numbers them.
    RecordEnd: 0, Move: 1, Button: 2, Wheel: 3, Extended: 4, Control: 5, Char: 6, Keypad: 7,
    queue: [],           // events waiting to be taken: five numbers each
    takeKeys: true,      // the machine takes keys now (its keyboard buffer is not full)
    wake: null,          // ends the rest or turn that lasts now; null when none
    timer: 0,            // the rest's timer
    channel: null,       // a message to oneself: a turn without setTimeout's 4 ms
    area: null,
    canvas: null,
    context: null,
    x: 0, y: 0,          // the pointer from the canvas's corner (CSS pixels; kept while the pointer is locked)
    pixel: [0, 0],       // the canvas pixel under the pointer
    wheel: 0,            // wheel movement not yet a whole step (pixels)

    push: function(kind, a, b, c, d) {
      VpcWeb.queue.push(kind, a | 0, b | 0, c | 0, d | 0);
      if (VpcWeb.takeKeys || kind < VpcWeb.Extended) VpcWeb.resumeSoon();
    },
    // An event the machine takes now waits in the queue.
    waiting: function() {
      var queue = VpcWeb.queue;
      if (VpcWeb.takeKeys) return queue.length > 0;
      for (var at = 0; at < queue.length; at += 5) if (queue[at] < VpcWeb.Extended) return true;
      return false;
    },
    // Ends a rest at once, but in a task of its own: the program does not
    // run inside the page's event handler.
    resumeSoon: function() {
      if (VpcWeb.wake && !document.hidden) VpcWeb.channel.port2.postMessage(0);
    },
    resume: function() {
      var wake = VpcWeb.wake;
      if (!wake) return;
      VpcWeb.wake = null;
      clearTimeout(VpcWeb.timer);
      wake(VpcWeb.waiting() ? 1 : 0);
    },
    modifiers: function(e) {
      var altGraph = e.getModifierState && e.getModifierState('AltGraph');
      return (e.shiftKey ? 1 : 0) | (e.ctrlKey && !altGraph ? 2 : 0) | (e.altKey && !altGraph ? 4 : 0);
    },
    // The size the canvas is drawn at in an area of width x height device
    // pixels: the whole scales across and down that fit, the pair whose shape
    // is nearest 4:3 (the larger of 3 x width and 4 x height over the
    // smaller, compared in whole numbers), of two alike the larger; where
    // not even one device pixel a pixel fits, shrunk to fit at the canvas's
    // own shape.
    drawnSize: function(width, height, pixelsAcross, pixelsDown) {
      var best = null;
      for (var across = pixelsAcross; across <= width; across += pixelsAcross) {
        for (var down = pixelsDown; down <= height; down += pixelsDown) {
          var far = Math.max(3 * across, 4 * down), near = Math.min(3 * across, 4 * down);
          var nearer = best && far * best.near - best.far * near;
          if (!best || nearer < 0 || (nearer === 0 && across > best.width)) best = {width: across, height: down, far: far, near: near};
        }
      }
      if (best) return [best.width, best.height];
      var shrink = Math.min(width / pixelsAcross, height / pixelsDown);
      return [Math.max(1, Math.floor(pixelsAcross * shrink)), Math.max(1, Math.floor(pixelsDown * shrink))];
    },
    // Lays the canvas out at whole device pixels wholly inside the area
    // (a device pixel the area's edge cuts is drawn, but a pointer over
    // part of it may be outside), where the browser draws it and pixelAt
    // maps the pointer from; and keeps the area at least the canvas's own
    // size in device pixels: across exactly (its left edge is the
    // window's), down one more, as its top edge may cut one (the bar above
    // it may be a fraction of a pixel high).
    fit: function() {
      var canvas = VpcWeb.canvas, area = VpcWeb.area, scale = window.devicePixelRatio || 1;
      area.style.minWidth = canvas.width / scale + 'px';
      area.style.minHeight = (canvas.height + 1) / scale + 'px';
      // Within 1/64 of a device pixel an edge is on it (floating point).
      var r = area.getBoundingClientRect(), hair = 1 / 64;
      var left = Math.ceil(r.left * scale - hair), top = Math.ceil(r.top * scale - hair);
      var width = Math.floor(r.right * scale + hair) - left, height = Math.floor(r.bottom * scale + hair) - top;
      var size = VpcWeb.drawnSize(width, height, canvas.width, canvas.height);
      left += Math.floor((width - size[0]) / 2);
      top += Math.floor((height - size[1]) / 2);
      // So many device pixels in CSS pixels, a hair further from 0: the
      // browser cuts lengths towards 0 to its unit of layout.
      var css = function(device) { return (device + (device < 0 ? -1 : 1) / 256) / scale + 'px'; };
      var style = canvas.style;
      style.left = css(left - r.left * scale);
      style.top = css(top - r.top * scale);
      style.width = css(size[0]);
      style.height = css(size[1]);
    },
    // Lays the canvas out again when the device pixels change size (the
    // browser's zoom, or the window on another display).
    watchScale: function() {
      if (!window.matchMedia) return;
      var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
      var changed = function() {
        query.removeEventListener('change', changed);
        VpcWeb.fit();
        VpcWeb.watchScale();
      };
      query.addEventListener('change', changed);
    },
    // Of `pixels` canvas pixels drawn from CSS pixel `from` to `to`, the one
    // the browser draws under point `at` (all from the viewport's corner):
    // the one the centre of the device pixel under the point lies in; on
    // the boundary of two, the first. Outside the canvas, the nearest edge.
    along: function(at, from, to, pixels, scale) {
      var start = Math.round(from * scale), size = Math.round(to * scale) - start;
      if (size <= 0) return 0;
      // The device pixel under the point, from the canvas's first; a point
      // on a device pixel's corner may come out a hair short of it.
      var device = Math.floor(at * scale + 1 / 64) - start;
      var pixel = Math.ceil((2 * device + 1) * pixels / (2 * size)) - 1;
      return Math.min(Math.max(pixel, 0), pixels - 1);
    },
    pixelAt: function(r, x, y) {
      var canvas = VpcWeb.canvas, scale = window.devicePixelRatio || 1;
      return [VpcWeb.along(x, r.left, r.right, canvas.width, scale), VpcWeb.along(y, r.top, r.bottom, canvas.height, scale)];
    },
    // The pointer of an event: locked, moved by the event and held inside
    // the canvas (to its last device pixel), else where the event is.
    pointerAt: function(e) {
      var r = VpcWeb.canvas.getBoundingClientRect(), x = e.clientX, y = e.clientY;
      if (document.pointerLockElement === VpcWeb.area) {
        var scale = window.devicePixelRatio || 1;
        var lastX = (Math.round(r.right * scale) - Math.round(r.left * scale) - 1) / scale;
        var lastY = (Math.round(r.bottom * scale) - Math.round(r.top * scale) - 1) / scale;
        VpcWeb.x = Math.min(Math.max(VpcWeb.x + e.movementX, 0), Math.max(lastX, 0));
        VpcWeb.y = Math.min(Math.max(VpcWeb.y + e.movementY, 0), Math.max(lastY, 0));
        x = r.left + VpcWeb.x;
        y = r.top + VpcWeb.y;
      } else {
        VpcWeb.x = x - r.left;
        VpcWeb.y = y - r.top;
      }
      VpcWeb.pixel = VpcWeb.pixelAt(r, x, y);
    },
    // The pointer to the machine: the canvas pixel under it.
    pushMove: function() {
      VpcWeb.push(VpcWeb.Move, VpcWeb.pixel[0], VpcWeb.pixel[1], VpcWeb.canvas.width, VpcWeb.canvas.height);
    },
    // VpcExtendedKey's order: the grey keys, then F1..F12.
    extended: {ArrowUp: 0, ArrowDown: 1, ArrowLeft: 2, ArrowRight: 3, Home: 4, End: 5,
               PageUp: 6, PageDown: 7, Insert: 8, Delete: 9},
    controls: {Escape: 27, Enter: 13, Tab: 9, Backspace: 8},
    // The key of a keydown as an event; false for keys that type nothing
    // here (a modifier alone, a dead key).
    key: function(e) {
      var key = e.key, mods = VpcWeb.modifiers(e);
      if (e.isComposing) return false;
      if (e.code.indexOf('Numpad') === 0 && key.length === 1 && '0123456789.+-*/'.indexOf(key) >= 0 && !(mods & 6)) {
        VpcWeb.push(VpcWeb.Keypad, key.charCodeAt(0), e.getModifierState('NumLock') ? 1 : 0, mods);
        return true;
      }
      if (key in VpcWeb.extended) { VpcWeb.push(VpcWeb.Extended, VpcWeb.extended[key], mods); return true; }
      var f = /^F([1-9]|1[0-2])$/.exec(key);
      if (f) { VpcWeb.push(VpcWeb.Extended, 9 + Number(f[1]), mods); return true; }
      if (key in VpcWeb.controls) { VpcWeb.push(VpcWeb.Control, VpcWeb.controls[key], mods); return true; }
      var chars = Array.from(key);
      if (chars.length !== 1) return false;
      if (mods & 6) {
        // With Ctrl or Alt: the key's own character, as it is unshifted.
        var own = /^Key([A-Z])$/.exec(e.code) || /^Digit([0-9])$/.exec(e.code);
        var base = own ? own[1].toLowerCase() : key.toLowerCase();
        VpcWeb.push(VpcWeb.Char, base.codePointAt(0), mods);
        return true;
      }
      VpcWeb.push(VpcWeb.Char, chars[0].codePointAt(0), 0);
      return true;
    },
    listen: function() {
      var area = VpcWeb.area;
      var lock = !!Module['vpcPointerLock'];
      // The area's size or corner may change (the window, full screen, the
      // bar's lines): the canvas is laid out again at once.
      new ResizeObserver(VpcWeb.fit).observe(area);
      VpcWeb.watchScale();
      area.addEventListener('pointermove', function(e) {
        VpcWeb.pointerAt(e);
        VpcWeb.pushMove();
      });
      // A button where it changed: a move there, then the button.
      var button = function(e, down) {
        var which = [0, 2, 1][e.button];   // the page's left, middle, right
        if (which === undefined) return;
        e.preventDefault();
        VpcWeb.pointerAt(e);
        VpcWeb.pushMove();
        VpcWeb.push(VpcWeb.Button, which, down ? 1 : 0);
      };
      area.addEventListener('pointerdown', function(e) {
        area.focus();
        if (lock && document.pointerLockElement !== area) area.requestPointerLock();
        if (!lock && e.pointerId !== undefined && area.setPointerCapture) area.setPointerCapture(e.pointerId);
        button(e, true);
      });
      area.addEventListener('pointerup', function(e) { button(e, false); });
      area.addEventListener('contextmenu', function(e) { e.preventDefault(); });
      area.addEventListener('wheel', function(e) {
        e.preventDefault();
        var perStep = 100;   // pixels a notch of a mouse wheel scrolls
        var scale = e.deltaMode === 1 ? perStep / 3 : e.deltaMode === 2 ? perStep * 3 : 1;
        VpcWeb.wheel += e.deltaY * scale;
        var steps = Math.trunc(VpcWeb.wheel / perStep);
        if (steps === 0) return;
        VpcWeb.wheel -= steps * perStep;
        VpcWeb.push(VpcWeb.Wheel, steps);   // down the page: towards the user
      }, {passive: false});
      area.addEventListener('keydown', function(e) {
        if (e.metaKey) return;   // the browser's and the system's own
        if (VpcWeb.key(e)) e.preventDefault();
      });
      document.addEventListener('visibilitychange', VpcWeb.resumeSoon);
    }
  },

  // A recording's end: the script to the page (Module.onRecorded), which
  // offers it as a download.
  vpc_web_recorded: function(text, length) {
    if (Module['onRecorded']) Module['onRecorded'](UTF8ToString(text, length));
  },

  vpc_web_start__deps: ['$VpcWeb'],
  vpc_web_start: function() {
    // The page's Stop of a recording: the machine ends it at its next round.
    Module['vpcStopRecording'] = function() { VpcWeb.push(VpcWeb.RecordEnd, 0, 0, 0, 0); };
    VpcWeb.area = Module['vpcArea'] || document.getElementById('area');
    VpcWeb.canvas = Module['vpcCanvas'] || document.getElementById('screen');
    // Desynchronized: the canvas's changes go to the screen without a
    // frame of the whole page (its style, layout and paint), which is most
    // of what a text screen's blinking cursor costs a page left alone.
    VpcWeb.context = VpcWeb.canvas.getContext('2d', {alpha: false, desynchronized: true});
    VpcWeb.channel = new MessageChannel();
    VpcWeb.channel.port1.onmessage = function() { VpcWeb.resume(); };
    VpcWeb.canvas.dataset.frames = '0';
    VpcWeb.fit();
    VpcWeb.listen();
  },

  vpc_web_take_events__deps: ['$VpcWeb'],
  vpc_web_take_events: function(events, most, takeKeys) {
    VpcWeb.takeKeys = !!takeKeys;
    var queue = VpcWeb.queue, count = 0, at = events >> 2, from = 0;
    while (count < most && from < queue.length) {
      var kind = queue[from];
      if (!takeKeys && kind >= VpcWeb.Extended) { from += 5; continue; }   // a key: it waits
      for (var i = 0; i < 5; i++) HEAP32[at + i] = queue[from + i];
      queue.splice(from, 5);
      at += 5;
      count++;
      if (kind === VpcWeb.Button) break;   // the rest wait for the next round
    }
    return count;
  },

  vpc_web_show__deps: ['$VpcWeb'],
  vpc_web_show: function(rgba, width, height, firstRow, rows, tick) {
    var canvas = VpcWeb.canvas;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      VpcWeb.fit();
    }
    var image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height);
    VpcWeb.context.putImageData(image, 0, 0, 0, firstRow, width, rows);
    canvas.dataset.tick = String(tick);
    canvas.dataset.frames = String(Number(canvas.dataset.frames) + 1);
    if (Module['onFrame']) Module['onFrame']();
  },

  // A rest: until the time has gone, the page's next event that the
  // machine takes (keys only when takeKeys), or (hidden) until the page
  // shows again.
  vpc_web_rest__deps: ['$VpcWeb'],
  vpc_web_rest: function(milliseconds, takeKeys) {
    VpcWeb.takeKeys = !!takeKeys;
    return Asyncify.handleSleep(function(wake) {
      if (VpcWeb.waiting()) { wake(1); return; }
      VpcWeb.wake = wake;
      // Timers take whole milliseconds, cut down: rounded up, the rest
      // ends at or just after its moment, never just before it (which
      // would cost a second, short rest).
      if (!document.hidden) VpcWeb.timer = setTimeout(VpcWeb.resume, Math.ceil(milliseconds));
    });
  },

  // The browser's turn: its events and frames, then on at once (hidden:
  // when the page shows again).
  vpc_web_yield__deps: ['$VpcWeb'],
  vpc_web_yield: function() {
    return Asyncify.handleSleep(function(wake) {
      VpcWeb.wake = wake;
      if (!document.hidden) VpcWeb.channel.port2.postMessage(0);
    });
  }
};

mergeInto(LibraryManager.library, LibraryVpcWeb);
