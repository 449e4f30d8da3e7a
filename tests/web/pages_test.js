// pages_test.js - the programs' pages in a browser (Debian's chromium,
// headless, driven by puppeteer-core), against the host's headless runs.
//
//   node pages_test.js SITE HOST_BIN RESULTS GROUP
//
// SITE is the web build's site folder (scripts/web-build), HOST_BIN the host
// tree's bin folder (the programs and their driver files), RESULTS a folder
// for this run's files (RESULTS/GROUP is emptied first; the host's scripts
// and snaps and, on a failure, the page's canvas stay there). GROUP is one
// of the groups of cases below: gmouse, eyes, tmouse (screens) or settings
// (refused addresses, bad values, a stray error, a hidden page);
// or paint, the guide's program (mouse/README.md), when SITE and HOST_BIN
// are the guide project's web and host builds (tests/package).
//
// A screen case loads a program's page, gives it real pointer moves, clicks,
// wheel turns and keys through the browser, and after each step waits until
// the canvas equals, pixel for pixel, the host program's snap after the same
// steps in a script (mouse X Y at the driver coordinates of the canvas pixel
// that chromium draws under the whole page point the mouse went to, down/up,
// wheel, key); then a quit key ends both with the same exit code and output.
// Where chromium draws the canvas, and which of its pixels each device pixel
// shows, a screenshot of the page confirms first. A settings case loads a
// page whose address carries a setting the page does not know, a value the
// machine does not take, or a heap too small for the program: the page must
// end with what the host program says and its exit code for the same
// environment.
//
// Exit codes: 0 all passed, 1 a case failed, 2 bad arguments, 77 skipped:
// emcmake, the node modules or chromium missing, or chromium cannot start.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {spawn, spawnSync} = require('child_process');
const {onPath, chromiumPath, chromiumFlags} = require('./chromium');

const Skip = 77;
// Seconds any one wait may take: generous, since the suite runs tests side
// by side on a loaded machine. A wait ends as soon as its condition holds.
const Patience = 30;

// [SECTION] The cases
//
// The mouse goes to whole page points only (as a mouse on a display of
// whole pixels does), and the program must get the canvas pixel chromium
// draws under it, wherever the layout puts the canvas (the bar above the
// area is a fraction of a pixel high) and at any device scale.
// Steps: {move: [px, py]} the pointer to the first whole page point over
// image pixel (px, py), nearest its top left corner (where a pointer off by
// a fraction of a pixel shows); {point: [x, y]} to page point (x, y);
// {area: [ax, ay]} to the whole page point at that place of the page's
// area (negative: from its far edge; outside the image: the letterbox);
// {click: 'left'|'right'}; {key: K} a key as puppeteer names it
// ('Control+KeyQ' with Ctrl held); {wheel: N} N notches towards the user;
// {by: [dx, dy]} the pointer moved by that much, the pointer locked.
// Every step is followed by a comparison with the host's snap; `same` marks
// a step that must leave the screen as it was. `end` is the key that ends
// the program; `viewport` the page's size in CSS pixels and the device
// pixels a CSS pixel (a display's scale or the browser's zoom: chromium
// runs with --force-device-scale-factor); `fullscreen` presses the page's
// Full screen first; `query` what the page's address has beside the settings.
const Screens = {
  gmouse: [
    {name: 'gmouse on vga', settings: {}, viewport: [800, 600],
     steps: [{move: [100, 80]}, {click: 'left'}, {key: 'ArrowRight'}, {key: 'ArrowDown'},
             {click: 'right'}, {move: [639, 479]}, {key: 'h'}, {key: 'g'}, {move: [0, 0]}],
     end: 'Escape'},
    // Scaled up twice, on a screen of two device pixels a CSS pixel; the
    // exclusion area hides the cursor inside it; three buttons in the status.
    {name: 'gmouse on ega, scaled up, three buttons', settings: {VPC_ADAPTER: 'ega', VPC_BUTTONS: '3'},
     viewport: [1400, 1100, 2],
     steps: [{move: [500, 300]}, {key: 'a'}, {move: [200, 120]}, {click: 'left'}, {key: 'End'},
             {key: 'PageUp'}],
     end: ' '},
    // 200 rows in a 4:3 area smaller than 640x480: the whole area, stretched
    // and shrunk (some columns cannot be hit); the right button. The wheel
    // changes nothing: no program asks the driver for it (function 11h).
    {name: 'gmouse on cga, shrunk', settings: {VPC_ADAPTER: 'cga'}, viewport: [700, 500],
     steps: [{move: [320, 100]}, {click: 'right'}, {click: 'left'}, {wheel: 3, same: true}, {click: 'right'},
             {move: [5, 190]}],
     end: 'Tab'},
    // 720 driver units across; the letterbox holds the pointer at the edge.
    {name: 'gmouse on herc, letterboxed', settings: {VPC_ADAPTER: 'herc'}, viewport: [1000, 720],
     steps: [{move: [700, 300]}, {click: 'left'}, {area: [2, 2]}, {area: [-3, -3]}, {key: 'ArrowLeft'}],
     end: 'Backspace'},
    // Pointer lock (the page's pointerlock=1): the first click locks; then
    // the moves count, held inside the canvas.
    {name: 'gmouse with pointer lock', settings: {}, query: {pointerlock: '1'}, viewport: [800, 600],
     steps: [{move: [100, 100]}, {click: 'left'}, {by: [50, 20]}, {by: [2000, 2000]}, {by: [-3000, -100]},
             {click: 'right'}],
     end: 'Escape'},
    // No mouse: the pointer and the buttons move nothing.
    {name: 'gmouse without a mouse', settings: {VPC_MOUSE: 'none'}, viewport: [800, 600],
     steps: [{move: [100, 100], same: true}, {click: 'left', same: true}],
     end: 'Control+KeyQ'},
    // A 1280x800 window: the area's corner at page row 32.1875, the canvas
    // drawn from row 148; page point (500, 300) is over canvas pixel
    // (180, 152).
    {name: 'gmouse at 1280x800', settings: {}, viewport: [1280, 800],
     steps: [{point: [500, 300]}, {click: 'left'}, {move: [639, 479]}, {move: [0, 0]}],
     end: 'Escape'},
    // 1.25 and 1.5 device pixels a CSS pixel (a display's scale, or the
    // browser's zoom at 125 %): a pixel of the mode is 1.25 or 1.5 device
    // pixels, and the canvas's place in CSS pixels is not a device pixel's.
    {name: 'gmouse on ega at 800x600, 1.25 device pixels a CSS pixel', settings: {VPC_ADAPTER: 'ega'},
     viewport: [800, 600, 1.25],
     steps: [{move: [101, 80]}, {click: 'left'}, {move: [639, 349]}, {move: [3, 2]}, {point: [400, 300]}],
     end: 'Escape'},
    {name: 'gmouse at 1280x800, 1.5 device pixels a CSS pixel', settings: {}, viewport: [1280, 800, 1.5],
     steps: [{point: [500, 300]}, {move: [321, 241]}, {click: 'right'}, {move: [638, 477]}],
     end: 'Escape'},
    // The browser zoomed to 110 % in a 1280x800 window.
    {name: 'gmouse on cga zoomed to 110 %', settings: {VPC_ADAPTER: 'cga'}, viewport: [1164, 727, 1.1],
     steps: [{move: [320, 100]}, {click: 'left'}, {move: [7, 193]}, {point: [700, 500]}],
     end: 'Escape'},
    // Full screen: the area is the whole display, the canvas centred in it
    // at a place that is not a device pixel's (111 CSS pixels down: 138.75
    // device pixels).
    {name: 'gmouse full screen, 1.25 device pixels a CSS pixel', settings: {}, viewport: [1001, 701, 1.25],
     fullscreen: true,
     steps: [{move: [200, 150]}, {click: 'left'}, {point: [500, 300]}, {move: [639, 0]}],
     end: 'Escape'}
  ],
  eyes: [
    {name: 'eyes on vga', settings: {}, viewport: [800, 600],
     steps: [{move: [20, 20]}, {move: [620, 460]}, {move: [320, 320]}],
     end: 'x'},
    {name: 'eyes on cga', settings: {VPC_ADAPTER: 'cga'}, viewport: [1000, 800],
     steps: [{move: [600, 10]}, {move: [30, 190]}],
     end: 'Enter'},
    {name: 'eyes at 1280x800, 1.25 device pixels a CSS pixel', settings: {}, viewport: [1280, 800, 1.25],
     steps: [{point: [500, 300]}, {move: [600, 400]}],
     end: 'x'}
  ],
  tmouse: [
    {name: 'tmouse in 80x25 on vga', settings: {}, viewport: [800, 600],
     steps: [{move: [100, 100]}, {click: 'right'}, {click: 'left'}, {key: 'ArrowDown'}, {key: 'ArrowRight'},
             {key: 'r'}, {key: 'l'}, {move: [639, 399]}, {click: 'left'}],
     end: 'Escape'},
    {name: 'tmouse in 40x25', settings: {VPC_TEXT: '40x25'}, viewport: [800, 600],
     steps: [{move: [40, 200]}, {click: 'left'}, {key: 'End'}, {click: 'right'}],
     end: ' '},
    {name: 'tmouse in 80x50, shrunk', settings: {VPC_TEXT: '80x50'}, viewport: [600, 460],
     steps: [{move: [600, 390]}, {click: 'left'}, {key: 'Home'}, {key: 'PageDown'}],
     end: 'Control+KeyC'},
    {name: 'tmouse in 80x43 on ega', settings: {VPC_ADAPTER: 'ega', VPC_TEXT: '80x43'}, viewport: [900, 700],
     steps: [{move: [300, 340]}, {click: 'right'}, {click: 'left'}],
     end: 'Tab'},
    {name: 'tmouse on herc (mono)', settings: {VPC_ADAPTER: 'herc'}, viewport: [1400, 1100],
     steps: [{move: [8, 8]}, {click: 'left'}, {click: 'right'}, {click: 'right'}, {key: 'ArrowDown'}],
     end: 'Escape'},
    // Pixels on the first row of a text row: one pixel off is a row off.
    {name: 'tmouse in 80x25 at 1280x800, 1.5 device pixels a CSS pixel', settings: {}, viewport: [1280, 800, 1.5],
     steps: [{point: [500, 300]}, {click: 'left'}, {move: [320, 160]}, {click: 'right'}, {move: [639, 384]}],
     end: 'Escape'}
  ],
  // The guide's paint: the wheel and the right button step the colour (the
  // square in the corner), a click paints a dot; Esc ends it with its line.
  paint: [
    {name: "the guide's paint on vga", settings: {}, viewport: [800, 600],
     steps: [{move: [300, 200]}, {wheel: 1}, {wheel: -2}, {click: 'right'}, {click: 'left'}, {move: [100, 100]}],
     end: 'Escape'}
  ]
};

// Addresses the page itself refuses: it names the parameter and starts no program.
const Refused = [
  {name: 'an unknown parameter', program: 'gmouse', query: 'colour=red', parameter: 'colour'},
  {name: 'a setting in lower case', program: 'tmouse', query: 'vpc_adapter=ega', parameter: 'vpc_adapter'},
  {name: "the desktop's script", program: 'eyes', query: 'VPC_SCRIPT=input.script', parameter: 'VPC_SCRIPT'},
  {name: "the desktop's display", program: 'tmouse', query: 'VPC_ADAPTER=ega&VPC_DISPLAY=term', parameter: 'VPC_DISPLAY'}
];

// Settings the program ends on, as the host program does with the same environment.
const Ends = [
  {name: 'an adapter that does not exist', program: 'gmouse', settings: {VPC_ADAPTER: 'xyz'}, code: 2},
  {name: 'a text mode that does not exist', program: 'gmouse', settings: {VPC_TEXT: '132x25'}, code: 2},
  {name: 'a text mode cga cannot show', program: 'tmouse', settings: {VPC_ADAPTER: 'cga', VPC_TEXT: '80x50'}, code: 2},
  {name: 'a colour text mode on herc', program: 'tmouse', settings: {VPC_ADAPTER: 'herc', VPC_TEXT: '80x25'}, code: 2},
  {name: 'a heap size that is no number', program: 'eyes', settings: {VPC_HEAP: 'abc'}, code: 2},
  {name: 'a mouse that does not exist', program: 'gmouse', settings: {VPC_MOUSE: 'bogus'}, code: 2},
  {name: 'four buttons', program: 'tmouse', settings: {VPC_BUTTONS: '4'}, code: 2},
  {name: 'a wheel neither present nor none', program: 'eyes', settings: {VPC_WHEEL: 'maybe'}, code: 2},
  // The software cursor's images do not fit: heap overflow at start-up.
  {name: 'a heap too small for the software cursor', program: 'gmouse', settings: {VPC_HEAP: '256'}, code: 203}
];

// [SECTION] Arguments and what the tests need
function usage(text) {
  console.error(`pages_test.js: ${text}`);
  console.error('usage: node pages_test.js SITE HOST_BIN RESULTS GROUP   (GROUP: gmouse, eyes, tmouse, settings or paint)');
  process.exit(2);
}
const args = process.argv.slice(2);
if (args.length !== 4) usage(`expected 4 arguments, got ${args.length}`);
const [site, hostBin, results, group] = args;
if (!(group in Screens) && group !== 'settings') usage(`unknown group '${group}'`);
function bad(text) {
  console.error(`pages_test.js: ${text}`);
  process.exit(2);
}
function skip(text) {
  console.log(`SKIPPED: ${text}`);
  process.exit(Skip);
}

if (!onPath('emcmake')) skip("emcmake not found: the web build needs Debian's emscripten (scripts/setup installs it)");
let puppeteer, PNG;
try {
  puppeteer = require('puppeteer-core');
  PNG = require('pngjs').PNG;
} catch (e) {
  skip(`the node modules are missing (${e.message.split('\n')[0]}): scripts/setup installs them into tests/web/node_modules (npm ci)`);
}
const chromium = chromiumPath();
if (!chromium) skip('chromium not found on PATH (Debian: chromium; CHROMIUM=FILE names another)');
if (process.env.CHROMIUM && !fs.existsSync(chromium)) skip(`CHROMIUM=${chromium}: no such file`);
for (const program of group in Screens ? [group] : Object.keys(Screens).filter((p) => p !== 'paint')) {
  for (const file of [path.join(site, `${program}.html`), path.join(hostBin, program)]) {
    if (!fs.existsSync(file)) bad(`expected ${file} (the site from scripts/web-build, the host's programs), got no such file`);
  }
}
const out = path.resolve(results, group);
fs.rmSync(out, {recursive: true, force: true});
fs.mkdirSync(out, {recursive: true});

// [SECTION] Failures
let failures = 0;
function fail(text) {
  failures++;
  console.log(`FAIL: ${text}`);
}
// Thrown to end a case that cannot go on; the message says what was wrong.
class CaseFailure extends Error {}

function sleep(ms) { return new Promise((resolve) => setTimeout(resolve, ms)); }

// Polls check() until it gives a truthy value, at most Patience seconds; the
// last value otherwise (check decides what a failure is).
async function waitFor(check, pollMs = 40) {
  const until = Date.now() + Patience * 1000;
  let last;
  for (;;) {
    last = await check();
    if (last && last.done !== false) return last;
    if (Date.now() > until) return last;
    await sleep(pollMs);
  }
}

// [SECTION] The host's runs
// The host program with exactly these VPC_ settings and the script's lines;
// its exit code and its output lines (stdout, then stderr).
function runHost(program, settings, lines, name) {
  const script = path.join(out, `${name}.script`);
  fs.writeFileSync(script, lines.join('\n') + '\n');
  const env = {};
  for (const [key, value] of Object.entries(process.env)) if (!key.startsWith('VPC_')) env[key] = value;
  Object.assign(env, settings, {VPC_SCRIPT: script});
  const run = spawnSync(path.resolve(hostBin, program), [], {cwd: hostBin, env, encoding: 'utf8', timeout: Patience * 2000});
  if (run.error) throw new CaseFailure(`the host's ${program} for ${name}: ${run.error.message}`);
  const split = (text) => text.split('\n').filter((line, i, all) => i < all.length - 1 || line !== '');
  return {code: run.status, output: split(run.stdout).concat(split(run.stderr))};
}

// [SECTION] The screen as chromium draws it
// Where the frontend places an image imageWidth pixels across in the page's
// area (CSS pixels; platform/host/frontend_screen.cpp): 4:3, the largest
// whole multiple of its 4:3 size that fits, or the whole 4:3 area.
function placeScreen(areaWidth, areaHeight, imageWidth) {
  let fitWidth = areaWidth, fitHeight = Math.trunc(areaWidth * 3 / 4);
  if (fitHeight > areaHeight) { fitHeight = areaHeight; fitWidth = Math.trunc(areaHeight * 4 / 3); }
  const baseWidth = imageWidth > 0 ? imageWidth : 1, baseHeight = Math.trunc(baseWidth * 3 / 4);
  const scale = Math.min(Math.trunc(fitWidth / baseWidth), Math.trunc(fitHeight / baseHeight));
  const r = scale >= 1 ? {Width: baseWidth * scale, Height: baseHeight * scale} : {Width: fitWidth, Height: fitHeight};
  r.Width = Math.max(r.Width, 1);
  r.Height = Math.max(r.Height, 1);
  r.X = Math.trunc((areaWidth - r.Width) / 2);
  r.Y = Math.trunc((areaHeight - r.Height) / 2);
  return r;
}

// Chromium draws an element's edges at whole device pixels: the nearest to
// where they are laid out (page CSS pixels times the scale).
function drawnEdge(at, scale) { return Math.round(at * scale); }

// The device pixel a page point lies in. A point on a device pixel's corner
// may come out a hair short of it in floating point (1.1 device pixels a
// CSS pixel): within 1/64 of a device pixel it is the corner.
function devicePixel(at, scale) { return Math.floor(at * scale + 1 / 64); }

// Of `count` canvas pixels drawn over `size` device pixels from `start`,
// the one device pixel j shows: the one its centre lies in (chromium scales
// the pixelated canvas by its nearest pixel); before the canvas the first,
// after it the last (the letterbox holds the pointer at the edge). `tie`:
// the centre lies on the boundary of two, and chromium draws either, as its
// floating point falls; the cases' points keep off such device pixels.
function canvasPixel(j, start, size, count) {
  const twice = (2 * (j - start) + 1) * count;   // the centre, in canvas pixels times 2 * size
  const p = Math.ceil(twice / (2 * size)) - 1;
  return {p: Math.min(Math.max(p, 0), count - 1), tie: j >= start && j < start + size && twice % (2 * size) === 0};
}

// The canvas pixel chromium draws under page point (x, y), and its driver
// coordinates (640 across, 720 in Hercules graphics; a pixel row or 8 a
// text row down).
function pixelUnder(x, y, screen) {
  const d = screen.drawn;
  const across = canvasPixel(devicePixel(x, screen.scale), d.left, d.width, screen.width);
  const down = canvasPixel(devicePixel(y, screen.scale), d.top, d.height, screen.height);
  return {px: across.p, py: down.p, tie: across.tie || down.tie,
          x: Math.trunc(across.p * screen.across / screen.width), y: Math.trunc(down.p * screen.down / screen.height)};
}

// The first whole page point (one axis) whose device pixel shows canvas
// pixel p and is no tie: the nearest to p's first edge, where a mapping off
// by a fraction of a pixel shows. Where none shows p (a shrunk screen skips
// some), the one nearest p's middle that is no tie.
function pointOver(p, start, size, count, scale) {
  const from = start + p * size / count, to = start + (p + 1) * size / count;   // device pixels
  const near = [];
  for (let q = Math.floor(from / scale) - 2; q <= Math.ceil(to / scale) + 2; q++) {
    const pixel = canvasPixel(devicePixel(q, scale), start, size, count);
    if (!pixel.tie) near.push({q, p: pixel.p, off: Math.abs(devicePixel(q, scale) + 0.5 - (from + to) / 2)});
  }
  const first = near.find((n) => n.p === p);
  return first ? first.q : near.sort((a, b) => a.off - b.off)[0].q;
}

function pointOfPixel(px, py, screen) {
  const d = screen.drawn;
  return [pointOver(px, d.left, d.width, screen.width, screen.scale), pointOver(py, d.top, d.height, screen.height, screen.scale)];
}

// Text rows of each VPC_TEXT (the driver counts 8 a row down).
const TextRows = {'80x25': 25, '40x25': 25, '80x43': 43, '80x50': 50, mono: 25};

// [SECTION] Keys: puppeteer's names and the script's
const ScriptKeys = {
  Escape: 'Esc', Enter: 'Enter', Tab: 'Tab', Backspace: 'Backspace', ' ': 'Space',
  ArrowUp: 'Up', ArrowDown: 'Down', ArrowLeft: 'Left', ArrowRight: 'Right',
  Home: 'Home', End: 'End', PageUp: 'PgUp', PageDown: 'PgDn'
};
function scriptKey(key) {
  const ctrl = /^Control\+Key([A-Z])$/.exec(key);
  if (ctrl) return `Ctrl+${ctrl[1]}`;
  if (key in ScriptKeys) return ScriptKeys[key];
  if (/^[!-~]$/.test(key)) return key;
  throw new Error(`a key the cases cannot name to the script: '${key}'`);
}
async function pressKey(page, key) {
  const ctrl = /^Control\+(Key[A-Z])$/.exec(key);
  if (!ctrl) return page.keyboard.press(key);
  await page.keyboard.down('Control');
  await page.keyboard.press(ctrl[1]);
  await page.keyboard.up('Control');
}

function describeStep(step) {
  if (step.move) return `the pointer moved to pixel (${step.move.join(', ')})`;
  if (step.point) return `the pointer moved to page point (${step.point.join(', ')})`;
  if (step.area) return `the pointer moved to area place (${step.area.join(', ')})`;
  if (step.by) return `the locked pointer moved by (${step.by.join(', ')})`;
  if (step.click) return `a ${step.click} click`;
  if (step.key) return `key '${step.key}'`;
  if (step.wheel) return `the wheel turned ${step.wheel}`;
  return 'the start';
}

// [SECTION] The page
function pageAddress(address, program, settings, more = {}) {
  const query = new URLSearchParams(Object.assign({}, settings, more)).toString();
  return `${address}${program}.html${query ? '?' + query : ''}`;
}

// A page of the browser of the viewport's scale (browserFor). At a scale
// other than 1 the browser's own scale stays (deviceScaleFactor 0): the
// page is laid out in device pixels, as on such a display or zoomed; the
// scale puppeteer emulates lays it out in CSS pixels and draws it otherwise.
async function openPage(browser, viewport) {
  const page = await browser.newPage();
  const [width, height, scale = 1] = viewport;
  await page.setViewport({width, height, deviceScaleFactor: scale === 1 ? 1 : 0});
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  return {page, errors};
}

function pageState(page) { return page.evaluate(() => Object.assign({}, window.mouselibPage)); }

// The screen as the page has it: the mode's image size, the area (its
// size in whole CSS pixels, as the frontend has it, and its place), where
// the canvas is laid out and the device pixels a CSS pixel.
function pageScreen(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen'), area = document.getElementById('area');
    const a = area.getBoundingClientRect(), c = canvas.getBoundingClientRect();
    return {width: canvas.width, height: canvas.height, areaWidth: area.clientWidth, areaHeight: area.clientHeight,
            area: {left: a.left, top: a.top, right: a.right, bottom: a.bottom},
            laid: [c.left, c.top, c.right, c.bottom], scale: window.devicePixelRatio,
            fullscreen: document.fullscreenElement === area};
  });
}

// The canvas's pixels (RGBA) and the frames it has shown.
async function readCanvas(page) {
  const got = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return {frames: Number(canvas.dataset.frames), width: canvas.width, height: canvas.height, data: btoa(text)};
  });
  return Object.assign(got, {data: Buffer.from(got.data, 'base64')});
}

// A screenshot (device pixels) against the canvas's pixels drawn over
// screen.drawn as canvasPixel says (at a tie either of the two), with the
// area's black on each side, where that is wholly the area's. Gives the
// device pixels that differ and the first of them.
function compareDrawn(shot, canvas, screen) {
  const d = screen.drawn, s = screen.scale;
  const inArea = (j, from, to) => j >= Math.ceil(from * s) && j + 1 <= Math.floor(to * s);
  const cols = [], rows = [];
  for (let j = 0; j < d.width; j++) cols.push(canvasPixel(d.left + j, d.left, d.width, canvas.width));
  for (let j = 0; j < d.height; j++) rows.push(canvasPixel(d.top + j, d.top, d.height, canvas.height));
  const got = {differing: 0, first: null};
  const shotAt = (x, y) => Array.from(shot.data.slice((y * shot.width + x) * 4, (y * shot.width + x) * 4 + 3));
  const same = (x, y, px, py) => {
    const i = (y * shot.width + x) * 4, k = (py * canvas.width + px) * 4;
    return shot.data[i] === canvas.data[k] && shot.data[i + 1] === canvas.data[k + 1] && shot.data[i + 2] === canvas.data[k + 2];
  };
  const differ = (x, y, what) => {
    if (got.differing++ === 0) got.first = {x, y, shot: shotAt(x, y), what};
  };
  for (let y = d.top - 1; y <= d.top + d.height; y++) {
    if (y < 0 || y >= shot.height) continue;
    for (let x = d.left - 1; x <= d.left + d.width; x++) {
      if (x < 0 || x >= shot.width) continue;
      const inside = x >= d.left && x < d.left + d.width && y >= d.top && y < d.top + d.height;
      if (!inside) {
        if (!inArea(x, screen.area.left, screen.area.right) || !inArea(y, screen.area.top, screen.area.bottom)) continue;
        const i = (y * shot.width + x) * 4;
        if (shot.data[i] || shot.data[i + 1] || shot.data[i + 2]) differ(x, y, 'the letterbox (0,0,0)');
        continue;
      }
      const col = cols[x - d.left], row = rows[y - d.top];
      const xs = col.tie ? [col.p, col.p + 1] : [col.p], ys = row.tie ? [row.p, row.p + 1] : [row.p];
      if (!xs.some((px) => ys.some((py) => same(x, y, px, py)))) {
        const k = (row.p * canvas.width + col.p) * 4;
        differ(x, y, `canvas pixel (${col.p}, ${row.p}) ${Array.from(canvas.data.slice(k, k + 3)).join(',')}`);
      }
    }
  }
  return got;
}

// Waits until a screenshot of the page shows the canvas drawn as `screen`
// says: its pixels as they were read just before, no frame coming between.
async function expectDrawn(page, screen, tag) {
  let last = null, shot = null;
  const got = await waitFor(async () => {
    const canvas = await readCanvas(page);
    shot = PNG.sync.read(await page.screenshot({type: 'png'}));
    const frames = await page.$eval('#screen', (c) => Number(c.dataset.frames));
    if (frames !== canvas.frames) return last ? Object.assign({}, last, {done: false}) : {done: false, differing: -1};
    last = compareDrawn(shot, canvas, screen);
    last.done = last.differing === 0;
    return last;
  }, 100);
  if (got.done) return;
  const file = path.join(out, `${tag}-drawn.png`);
  if (shot) fs.writeFileSync(file, PNG.sync.write(shot));
  const d = screen.drawn;
  throw new CaseFailure(`expected chromium to draw the ${screen.width}x${screen.height} canvas over device pixels ` +
                        `(${d.left}, ${d.top}) to (${d.left + d.width}, ${d.top + d.height}), each showing the canvas ` +
                        `pixel its centre lies in, got ` +
                        (got.differing < 0 ? 'a new frame at every look'
                          : `${got.differing} device pixels different, the first at (${got.first.x}, ${got.first.y}): ` +
                            `${got.first.shot.join(',')} where ${got.first.what} belongs`) +
                        `; the screenshot is in ${file}`);
}

// The host's snaps (RGBA) into the page, where the canvas is compared with
// them: sent once, not read back at every look.
async function loadReferences(page, images) {
  await page.evaluate((list) => {
    window.testReferences = list.map((item) => {
      const bytes = atob(item.data), data = new Uint8Array(bytes.length);
      for (let i = 0; i < bytes.length; i++) data[i] = bytes.charCodeAt(i);
      return {width: item.width, height: item.height, data};
    });
  }, images.map((image) => ({width: image.width, height: image.height, data: image.data.toString('base64')})));
}

// The canvas against the snap phases[P] loaded, P the blink phase (tick
// word bits 2 and 3) of the frame it shows: the tick and the pixels are read
// together. Gives the pixels that differ and the first of them.
function compareCanvas(page, phases) {
  return page.evaluate((phases) => {
    const canvas = document.getElementById('screen');
    const tick = Number(canvas.dataset.tick);
    const ref = window.testReferences[phases[(tick >> 2) & 3]];
    const got = {tick, width: canvas.width, height: canvas.height, differing: -1};
    if (canvas.width !== ref.width || canvas.height !== ref.height) return got;
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    got.differing = 0;
    for (let i = 0; i < pixels.length; i += 4) {
      if (pixels[i] !== ref.data[i] || pixels[i + 1] !== ref.data[i + 1] || pixels[i + 2] !== ref.data[i + 2]) {
        if (got.differing++ === 0) {
          const at = i / 4;
          got.first = {x: at % canvas.width, y: Math.floor(at / canvas.width),
                       page: Array.from(pixels.slice(i, i + 3)), host: Array.from(ref.data.slice(i, i + 3))};
        }
      }
    }
    got.done = got.differing === 0;
    return got;
  }, phases);
}

async function saveCanvas(page, file) {
  const url = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
  fs.writeFileSync(file, Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
}

// [SECTION] A screen case
// Ticks after each step before the snaps: the programs redraw at most once a
// tick, and eyes one pair a tick.
const Settle = 16;

// The host script's lines for the steps, each followed by its snaps: one, or
// in text modes one for each blink phase. Gives the lines and the checks:
// each step with its snap files and, for each phase (tick bits 2 and 3),
// the index of its file.
function hostScript(c, steps, tag, graphics) {
  const lines = [], checks = [];
  let tick = 1;           // the host's tick word: 1 at the start, up one a tick
  let pointer = null;     // the page pointer's driver coordinates
  const snap = (step, number) => {
    lines.push(`ticks ${Settle}`);
    tick += Settle;
    const phases = [0, 0, 0, 0], files = [];
    for (let k = 0; k < (graphics ? 1 : 4); k++) {
      if (k > 0) { lines.push('ticks 4'); tick += 4; }
      const file = path.join(out, `${tag}-${number}-${k}.png`);
      lines.push(`snap ${file}`);
      files.push(file);
      phases[(tick >> 2) & 3] = k;
    }
    checks.push({step, files, phases: graphics ? [0, 0, 0, 0] : phases});
  };
  steps.forEach((step, i) => {
    if (step.driver) {
      pointer = step.driver;
      lines.push(`mouse ${pointer.x} ${pointer.y}`);
    } else if (step.click) {
      // A click is where the page's pointer is, as in the window: after a
      // key moved the driver's pointer, the click puts it back there.
      if (!pointer) throw new Error(`${c.name}: a click before the pointer was moved onto the screen`);
      lines.push(`mouse ${pointer.x} ${pointer.y}`, `down ${step.click}`, 'ticks 1', `up ${step.click}`);
      tick += 1;
    } else if (step.key) {
      lines.push(`key ${scriptKey(step.key)}`);
    } else if (step.wheel) {
      lines.push(`wheel ${step.wheel}`);
    }
    snap(step, i);
  });
  lines.push(`key ${scriptKey(c.end)}`);
  return {lines, checks};
}

// The host's run of a script of hostScript's, with its snaps read.
function runSteps(program, c, script, tag) {
  const host = runHost(program, c.settings, script.lines, tag);
  if (host.code !== 0) {
    throw new CaseFailure(`expected the host's ${program} to run the steps and end with 0, got ${host.code}: ` +
                          `${host.output.join(' / ')} (${path.join(out, tag + '.script')})`);
  }
  for (const check of script.checks) check.images = check.files.map((file) => PNG.sync.read(fs.readFileSync(file)));
  return host;
}

// Waits until the canvas equals the check's snap for the blink phase of the
// tick its frame shows.
async function expectScreen(page, check, tag) {
  // The phases' snaps that are alike go to the page once.
  const images = [], phases = check.phases.map((k) => {
    const found = images.findIndex((image) => image.data.equals(check.images[k].data));
    return found >= 0 ? found : images.push(check.images[k]) - 1;
  });
  await loadReferences(page, images);
  const got = await waitFor(() => compareCanvas(page, phases));
  if (got.done) return;
  const shown = path.join(out, `${tag}-page.png`);
  await saveCanvas(page, shown);
  const step = check.step;
  const where = step.driver ? ` (page point ${step.at.join(', ')}, over canvas pixel ${step.driver.px}, ${step.driver.py}: ` +
                              `driver ${step.driver.x}, ${step.driver.y})` : '';
  const what = got.differing < 0
    ? `a ${got.width}x${got.height} canvas, expected ${images[0].width}x${images[0].height}`
    : `${got.differing} pixels different, the first at (${got.first.x}, ${got.first.y}): ` +
      `page ${got.first.page.join(',')}, host ${got.first.host.join(',')}`;
  throw new CaseFailure(`after ${describeStep(step)}${where}: expected the canvas to equal the host's snap ` +
                        `${check.files[check.phases[(got.tick >> 2) & 3]]} (page tick ${got.tick}), got ${what}; ` +
                        `the canvas is in ${shown}`);
}

// The page first shows the program's start as the host does; then, its
// mode set (and full screen, where the case asks), the canvas pixels under
// the pointer's places can be worked out from where chromium draws it, for
// the host's run of all steps; then the page takes the steps one by one.
async function screenCase(browserFor, address, program, c, index) {
  const tag = `${program}-${index}`;
  const graphics = program !== 'tmouse';
  // The start alone first: the page shows it once the program has set its mode.
  const start = hostScript(c, [{}], `${tag}-start`, graphics);
  runSteps(program, c, start, `${tag}-start`);
  const {page, errors} = await openPage(await browserFor(c.viewport[2] || 1), c.viewport);
  try {
    await page.goto(pageAddress(address, program, c.settings, c.query));
    const started = await waitFor(async () => {
      const s = await pageState(page);
      return s.state !== 'loading' ? s : null;
    });
    if (!started || started.state !== 'running') {
      throw new CaseFailure(`expected the page to run ${program} within ${Patience} s, got state ` +
                            `${started ? `'${started.state}': ${started.message}` : "'loading'"}`);
    }
    await expectScreen(page, start.checks[0], `${tag}-start`);

    if (c.fullscreen) {
      // A real click on the page's button: full screen wants a user's gesture.
      await page.click('#fullscreen');
      const full = await waitFor(async () => (await pageScreen(page)).fullscreen || {done: false});
      if (full !== true) throw new CaseFailure("expected the page's Full screen to give the area the whole display, got no full screen");
    }

    // The canvas must be where the frontend places it, drawn at the device
    // pixels nearest its place (the area may still change once, as the
    // status line changes its text).
    const scale = c.viewport[2] || 1;
    const screen = await waitFor(async () => {
      const s = await pageScreen(page);
      s.place = placeScreen(s.areaWidth, s.areaHeight, s.width);
      const left = drawnEdge(s.area.left + s.place.X, s.scale), top = drawnEdge(s.area.top + s.place.Y, s.scale);
      s.drawn = {left, top, width: drawnEdge(s.area.left + s.place.X + s.place.Width, s.scale) - left,
                 height: drawnEdge(s.area.top + s.place.Y + s.place.Height, s.scale) - top};
      s.want = [left, top, left + s.drawn.width, top + s.drawn.height];
      s.got = s.laid.map((v) => drawnEdge(v, s.scale));
      s.done = s.got.join(' ') === s.want.join(' ');
      return s;
    });
    if (Math.abs(screen.scale - scale) > 1e-6) {
      throw new CaseFailure(`expected ${scale} device pixels a CSS pixel, got devicePixelRatio ${screen.scale}`);
    }
    if (!screen.done) {
      const p = screen.place;
      throw new CaseFailure(`expected the canvas drawn over device pixels (${screen.want.slice(0, 2).join(', ')}) to ` +
                            `(${screen.want.slice(2).join(', ')}), the frontend's ${p.Width}x${p.Height} at (${p.X}, ${p.Y}) ` +
                            `of the ${screen.areaWidth}x${screen.areaHeight} area, got (${screen.got.slice(0, 2).join(', ')}) to ` +
                            `(${screen.got.slice(2).join(', ')}) (laid out at ${screen.laid.join(', ')} CSS pixels)`);
    }
    // That is where the screenshot shows it, each device pixel the canvas
    // pixel its centre lies in.
    await expectDrawn(page, screen, `${tag}-start`);
    const herc = c.settings.VPC_ADAPTER === 'herc';
    screen.across = graphics && herc ? 720 : 640;
    screen.down = graphics ? screen.height : 8 * TextRows[c.settings.VPC_TEXT || (herc ? 'mono' : '80x25')];

    // Each move's whole page point, and the canvas pixel under it: the
    // driver coordinates of the host's script.
    let at = null;        // the page point of the mouse
    let locked = null;    // the locked pointer, from the canvas's corner (CSS pixels)
    const d = screen.drawn, corner = [d.left / screen.scale, d.top / screen.scale];
    const steps = c.steps.map((step) => {
      if (!step.move && !step.point && !step.area && !step.by) return step;
      let point;
      if (step.by) {
        // Locked, the pointer moves from where the lock began, held inside
        // the canvas (to its last device pixel).
        if (!locked) locked = [at[0] - corner[0], at[1] - corner[1]];
        locked = [Math.min(Math.max(locked[0] + step.by[0], 0), (d.width - 1) / screen.scale),
                  Math.min(Math.max(locked[1] + step.by[1], 0), (d.height - 1) / screen.scale)];
        point = [corner[0] + locked[0], corner[1] + locked[1]];
      } else {
        if (step.move) point = pointOfPixel(step.move[0], step.move[1], screen);
        else if (step.point) point = step.point;
        else {
          const a = screen.area;
          point = [Math.floor((step.area[0] < 0 ? a.right : a.left) + step.area[0]),
                   Math.floor((step.area[1] < 0 ? a.bottom : a.top) + step.area[1])];
        }
        // A move that stays makes no pointer event to wait for.
        if (at && at[0] === point[0] && at[1] === point[1]) {
          throw new Error(`${c.name}: ${describeStep(step)} stays at page point (${point.join(', ')})`);
        }
        at = point;
      }
      const driver = pixelUnder(point[0], point[1], screen);
      if (driver.tie) {
        throw new Error(`${c.name}: ${describeStep(step)}: page point (${point.join(', ')}) is on a device pixel ` +
                        'that chromium may draw with either of two canvas pixels');
      }
      return Object.assign({at: point, driver}, step);
    });
    // From the start again: what the program showed before the steps stays
    // (gmouse's status box only grows).
    const script = hostScript(c, [{}].concat(steps), tag, graphics);
    const host = runSteps(program, c, script, tag);
    // Each step shows on the host's screen (but those marked the same), so
    // that the page showing it means something.
    script.checks.forEach((check, n) => {
      if (n === 0) return;
      const before = script.checks[n - 1];
      const changed = !check.images[check.phases[0]].data.equals(before.images[before.phases[0]].data);
      if (changed === Boolean(check.step.same)) {
        throw new CaseFailure(`${describeStep(check.step)}: expected the host's snap ${changed ? 'to stay as' : 'to differ from'} ` +
                              `the one before (${before.files[before.phases[0]]}), got ${changed ? 'another' : 'the same'}`);
      }
    });

    // The page listens as the frontend does, to tell a wrong place of the
    // test's pointer from a wrong mapping of the frontend's (locked, the
    // event's place stays where the lock began: only the event counts).
    await page.evaluate(() => {
      const area = document.getElementById('area');
      area.addEventListener('pointermove', (e) => {
        window.testPointer = document.pointerLockElement === area ? 'locked' : [e.clientX, e.clientY];
      });
    });
    let mouse = null;   // where puppeteer's mouse is in the page
    for (const [n, check] of script.checks.entries()) {
      if (n === 0) continue;   // the start, shown already
      const step = check.step;
      if (step.by) {
        mouse = [mouse[0] + step.by[0], mouse[1] + step.by[1]];
        await page.mouse.move(mouse[0], mouse[1]);
        const seen = await waitFor(() => page.evaluate(() => window.testPointer || null));
        if (seen !== 'locked') {
          throw new CaseFailure(`${describeStep(step)}: expected a pointer event with the pointer locked, got ` +
                                `${seen ? `one at (${seen.join(', ')}), not locked` : 'none'}`);
        }
        await page.evaluate(() => { window.testPointer = null; });
      } else if (step.at) {
        mouse = step.at;
        await page.mouse.move(mouse[0], mouse[1]);
        const seen = await waitFor(() => page.evaluate(() => window.testPointer || null));
        // Chromium's float may put the point a hair off (1.1 device pixels a CSS pixel).
        const off = (a, b) => Math.abs(a - b) > 1e-3;
        if (!Array.isArray(seen) || off(seen[0], mouse[0]) || off(seen[1], mouse[1])) {
          throw new CaseFailure(`${describeStep(step)}: expected the pointer at page point (${mouse.join(', ')}), ` +
                                `got ${seen ? `(${seen.join(', ')})` : 'no pointer event'}`);
        }
        await page.evaluate(() => { window.testPointer = null; });
      } else if (step.click) {
        await page.mouse.down({button: step.click});
        await page.mouse.up({button: step.click});
      } else if (step.key) {
        await pressKey(page, step.key);
      } else if (step.wheel) {
        await page.mouse.wheel({deltaY: step.wheel * 100});
      }
      await expectScreen(page, check, `${tag}-${n}`);
    }

    await pressKey(page, c.end);
    const ended = await waitFor(async () => {
      const s = await pageState(page);
      return s.state === 'ended' ? s : {done: false, state: s.state};
    });
    if (ended.state !== 'ended') {
      throw new CaseFailure(`key '${c.end}': expected ${program} to end within ${Patience} s, got state '${ended.state}'`);
    }
    if (ended.exitCode !== host.code || JSON.stringify(ended.output) !== JSON.stringify(host.output)) {
      throw new CaseFailure(`key '${c.end}': expected exit code ${host.code} and output ${JSON.stringify(host.output)} ` +
                            `(the host's), got ${ended.exitCode} and ${JSON.stringify(ended.output)}`);
    }
    if (errors.length) throw new CaseFailure(`expected no page error, got: ${errors.join(' / ')}`);
  } finally {
    await page.close();
  }
}

// [SECTION] The settings cases
// The page's status line, as the user sees it.
function statusLine(page) { return page.$eval('#status', (e) => e.textContent); }

async function refusedCase(browser, address, c) {
  const {page, errors} = await openPage(browser, [800, 600]);
  const requested = [];
  page.on('request', (r) => requested.push(new URL(r.url()).pathname));
  try {
    await page.goto(`${address}${c.program}.html?${c.query}`);
    const s = await waitFor(async () => {
      const state = await pageState(page);
      return state.state === 'ended' ? state : {done: false, state: state.state};
    });
    if (s.state !== 'ended') throw new CaseFailure(`expected the page to stop, got state '${s.state}'`);
    const prefix = `${c.parameter}: not a setting of this page`;
    if (s.exitCode !== null || !s.message.startsWith(prefix)) {
      throw new CaseFailure(`expected no exit code and a message starting '${prefix}', got ${s.exitCode} and '${s.message}'`);
    }
    const status = await statusLine(page);
    if (!status.includes(prefix)) throw new CaseFailure(`expected the status line to say '${prefix}', got '${status}'`);
    // The program never started: its code was not even asked for.
    const program = requested.filter((p) => p === `/${c.program}.js` || p === `/${c.program}.wasm`);
    if (program.length) throw new CaseFailure(`expected no request of the program, got ${program.join(', ')}`);
    if (errors.length) throw new CaseFailure(`expected no page error, got: ${errors.join(' / ')}`);
  } finally {
    await page.close();
  }
}

async function endCase(browser, address, c, index) {
  const host = runHost(c.program, c.settings, ['passes 100', 'key Esc'], `settings-${index}`);
  if (host.code !== c.code || host.output.length === 0) {
    throw new CaseFailure(`expected the host's ${c.program} to end with ${c.code} and a message, got ${host.code}: ` +
                          `${JSON.stringify(host.output)}`);
  }
  const {page, errors} = await openPage(browser, [800, 600]);
  try {
    await page.goto(pageAddress(address, c.program, c.settings));
    const s = await waitFor(async () => {
      const state = await pageState(page);
      return state.state === 'ended' ? state : {done: false, state: state.state};
    });
    if (s.state !== 'ended') throw new CaseFailure(`expected ${c.program} to end, got state '${s.state}'`);
    const message = host.output[host.output.length - 1];
    if (s.exitCode !== host.code || s.message !== message || JSON.stringify(s.output) !== JSON.stringify(host.output)) {
      throw new CaseFailure(`expected exit code ${host.code} and output ${JSON.stringify(host.output)} (the host's), ` +
                            `got ${s.exitCode} and ${JSON.stringify(s.output)}`);
    }
    const status = await statusLine(page);
    if (!status.includes(`exit code ${host.code}`)) {
      throw new CaseFailure(`expected the status line to name exit code ${host.code}, got '${status}'`);
    }
    if (errors.length) throw new CaseFailure(`expected no page error, got: ${errors.join(' / ')}`);
  } finally {
    await page.close();
  }
}

// An error thrown by another script of the page is no fault of the
// program: it goes on running and drawing.
async function strayErrorCase(browser, address) {
  const {page, errors} = await openPage(browser, [800, 600]);
  try {
    await page.goto(pageAddress(address, 'eyes', {}));
    const s = await waitFor(async () => {
      const state = await pageState(page);
      return state.state === 'running' ? state : {done: false, state: state.state};
    });
    if (s.state !== 'running') throw new CaseFailure(`expected eyes to run, got state '${s.state}'`);
    await page.addScriptTag({content: "setTimeout(function() { throw new Error('a stray error'); }, 0);"});
    await waitFor(() => errors.length > 0 || {done: false});
    if (!errors.some((e) => e.includes('a stray error'))) {
      throw new CaseFailure(`expected the stray error to reach the page, got: ${errors.join(' / ') || 'none'}`);
    }
    const frames = await page.$eval('#screen', (c) => Number(c.dataset.frames));
    const box = await page.$eval('#screen', (c) => { const r = c.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; });
    await page.mouse.move(box[0] + box[2] * 0.1, box[1] + box[3] * 0.1);
    const after = await waitFor(async () => {
      const now = await page.evaluate(() => ({state: window.mouselibPage.state, frames: Number(document.getElementById('screen').dataset.frames)}));
      return now.frames > frames ? now : {done: false, state: now.state, frames: now.frames};
    });
    if (after.state !== 'running' || !(after.frames > frames)) {
      throw new CaseFailure(`expected eyes still running and drawing after the stray error, got state '${after.state}' ` +
                            `and ${after.frames - frames} frames after a pointer move`);
    }
  } finally {
    await page.close();
  }
}

// A hidden page runs nothing: no timer and no message of the program's
// while it is hidden, so no CPU; shown again, it goes on where it was. The
// page's visibility is the test's own (headless chromium shows every page),
// through document.hidden and the visibilitychange event the page listens to.
async function hiddenCase(browser, address) {
  const {page, errors} = await openPage(browser, [800, 600]);
  try {
    await page.evaluateOnNewDocument(() => {
      window.testHidden = false;
      Object.defineProperty(document, 'hidden', {get: () => window.testHidden});
      window.testWakes = 0;
      const later = window.setTimeout;
      window.setTimeout = function() { window.testWakes++; return later.apply(this, arguments); };
      const post = MessagePort.prototype.postMessage;
      MessagePort.prototype.postMessage = function() { window.testWakes++; return post.apply(this, arguments); };
    });
    await page.goto(pageAddress(address, 'eyes', {}));
    const s = await waitFor(async () => {
      const state = await pageState(page);
      return state.state === 'running' ? state : {done: false, state: state.state};
    });
    if (s.state !== 'running') throw new CaseFailure(`expected eyes to run, got state '${s.state}'`);
    await sleep(300);
    const shown = await page.evaluate(() => window.testWakes);
    if (shown === 0) throw new CaseFailure('expected a shown page to wake for the ticks, got no timer at all in 0.3 s');
    await page.evaluate(() => { window.testHidden = true; document.dispatchEvent(new Event('visibilitychange')); });
    await sleep(300);   // a rest or turn that began while shown ends in this time
    const before = await page.evaluate(() => window.testWakes);
    await sleep(1000);
    const hidden = (await page.evaluate(() => window.testWakes)) - before;
    if (hidden !== 0) throw new CaseFailure(`expected no timer or message while the page is hidden, got ${hidden} in 1 s`);
    const frames = await page.$eval('#screen', (c) => Number(c.dataset.frames));
    await page.evaluate(() => { window.testHidden = false; document.dispatchEvent(new Event('visibilitychange')); });
    const box = await page.$eval('#screen', (c) => { const r = c.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; });
    await page.mouse.move(box[0] + box[2] * 0.9, box[1] + box[3] * 0.9);
    const after = await waitFor(async () => {
      const now = await page.$eval('#screen', (c) => Number(c.dataset.frames));
      return now > frames ? {now} : {done: false, now};
    });
    if (!(after.now > frames)) throw new CaseFailure('expected eyes to draw again once the page shows, got no frame');
    if (errors.length) throw new CaseFailure(`expected no page error, got: ${errors.join(' / ')}`);
  } finally {
    await page.close();
  }
}

// [SECTION] The run
function startServer() {
  return new Promise((resolve, reject) => {
    const server = spawn(process.execPath, [path.join(__dirname, '..', '..', 'web', 'serve.js'), site, '0'],
                         {stdio: ['ignore', 'pipe', 'inherit']});
    let text = '';
    server.stdout.on('data', (d) => {
      text += d;
      const line = text.split('\n')[0];
      if (text.includes('\n')) resolve({server, address: line.trim()});
    });
    server.on('exit', (code) => reject(new Error(`web/serve.js ended with ${code} before it gave its address`)));
  });
}

// A browser at `scale` device pixels a CSS pixel (other than 1: chromium's
// --force-device-scale-factor, the scale a display or the browser's zoom
// gives).
async function launch(scale = 1) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'mouselib-chromium-'));
  try {
    const args = chromiumFlags().concat(scale === 1 ? [] : [`--force-device-scale-factor=${scale}`]);
    const browser = await puppeteer.launch({executablePath: chromium, headless: true, userDataDir: profile, args,
                                            timeout: 2 * Patience * 1000});
    return {browser, profile};
  } catch (e) {
    fs.rmSync(profile, {recursive: true, force: true});
    // One that started but never answered is a fault to see, not a skip.
    if (e.name === 'TimeoutError') throw e;
    skip(`chromium (${chromium}) cannot start: ${e.message.split('\n')[0]}`);
  }
}

async function main() {
  const {browser, profile} = await launch();
  // The browsers of other scales, started as the cases ask for them.
  const others = new Map();
  const browserFor = async (scale) => {
    if (scale === 1) return browser;
    if (!others.has(scale)) others.set(scale, await launch(scale));
    return others.get(scale).browser;
  };
  let server;
  try {
    let address;
    ({server, address} = await startServer());
    const cases = group === 'settings'
      ? Refused.map((c) => ({name: `${c.program}.html?${c.query}: ${c.name}`, run: () => refusedCase(browser, address, c)}))
          .concat(Ends.map((c, i) => ({name: `${c.program} with ${new URLSearchParams(c.settings)}: ${c.name}`,
                                       run: () => endCase(browser, address, c, i)})))
          .concat([{name: 'eyes after an error of another script of the page', run: () => strayErrorCase(browser, address)},
                   {name: 'eyes in a hidden page', run: () => hiddenCase(browser, address)}])
      : Screens[group].map((c, i) => ({name: c.name, run: () => screenCase(browserFor, address, group, c, i)}));
    for (const c of cases) {
      const started = Date.now();
      try {
        await c.run();
        console.log(`ok   ${c.name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
      } catch (e) {
        if (!(e instanceof CaseFailure)) throw e;
        fail(`${c.name}: ${e.message}`);
      }
    }
  } finally {
    for (const other of others.values()) {
      await other.browser.close();
      fs.rmSync(other.profile, {recursive: true, force: true});
    }
    await browser.close();
    if (server) server.kill();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  if (failures) {
    console.log(`${failures} case(s) failed; the host's scripts and snaps are in ${out}`);
    process.exit(1);
  }
}

main().catch((e) => {
  console.log(`FAIL: ${e.stack || e}`);
  process.exit(1);
});
