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
// steps in a script (mouse X Y at the driver coordinates the frontend maps
// the page position to, down/up, wheel, key); then a quit key ends both with
// the same exit code and output. A settings case loads a page whose address
// carries a setting the page does not know, a value the machine does not
// take, or a heap too small for the program: the page must end with what the
// host program says and its exit code for the same environment.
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
// Steps: {move: [px, py]} the pointer to the centre of image pixel (px, py);
// {area: [ax, ay]} to that place of the page's area (outside the image: the
// letterbox); {click: 'left'|'right'}; {key: K} a key as puppeteer names it
// ('Control+KeyQ' with Ctrl held); {wheel: N} N notches towards the user;
// {by: [dx, dy]} the pointer moved by that much, the pointer locked.
// Every step is followed by a comparison with the host's snap; `same` marks
// a step that must leave the screen as it was. `end` is the key that ends
// the program; `viewport` the page's size in CSS pixels (and device pixels
// a CSS pixel); `query` what the page's address has beside the settings.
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
     end: 'Control+KeyQ'}
  ],
  eyes: [
    {name: 'eyes on vga', settings: {}, viewport: [800, 600],
     steps: [{move: [20, 20]}, {move: [620, 460]}, {move: [320, 320]}],
     end: 'x'},
    {name: 'eyes on cga', settings: {VPC_ADAPTER: 'cga'}, viewport: [1000, 800],
     steps: [{move: [600, 10]}, {move: [30, 190]}],
     end: 'Enter'}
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

// [SECTION] The frontend's geometry (platform/host/frontend_screen.cpp)
// Where the page's area shows an image imageWidth pixels across: 4:3, the
// largest whole multiple of its 4:3 size that fits, or the whole 4:3 area.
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

// The image pixel and driver coordinates the frontend makes of area place (x, y).
function pointerInArea(x, y, screen) {
  const {width, height, across, down, place: r} = screen;
  let px = x < r.X ? 0 : Math.trunc((x - r.X) * width / r.Width);
  let py = y < r.Y ? 0 : Math.trunc((y - r.Y) * height / r.Height);
  px = Math.min(px, width - 1);
  py = Math.min(py, height - 1);
  return {px, py, x: Math.trunc(px * across / width), y: Math.trunc(py * down / height)};
}

// The area's place that holds the centre of image pixel (px, py).
function areaOfPixel(px, py, screen) {
  const r = screen.place;
  return [r.X + Math.floor((px + 0.5) * r.Width / screen.width), r.Y + Math.floor((py + 0.5) * r.Height / screen.height)];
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

async function openPage(browser, viewport) {
  const page = await browser.newPage();
  const [width, height, scale = 1] = viewport;
  await page.setViewport({width, height, deviceScaleFactor: scale});
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  return {page, errors};
}

function pageState(page) { return page.evaluate(() => Object.assign({}, window.mouselibPage)); }

// The screen as the page has it: the mode's image size and the area.
function pageScreen(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen'), area = document.getElementById('area');
    const r = area.getBoundingClientRect();
    return {width: canvas.width, height: canvas.height, areaWidth: area.clientWidth, areaHeight: area.clientHeight,
            left: r.left, top: r.top, style: [canvas.style.left, canvas.style.top, canvas.style.width, canvas.style.height]};
  });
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
  const where = step.driver ? ` (driver ${step.driver.x}, ${step.driver.y})` : '';
  const what = got.differing < 0
    ? `a ${got.width}x${got.height} canvas, expected ${images[0].width}x${images[0].height}`
    : `${got.differing} pixels different, the first at (${got.first.x}, ${got.first.y}): ` +
      `page ${got.first.page.join(',')}, host ${got.first.host.join(',')}`;
  throw new CaseFailure(`after ${describeStep(step)}${where}: expected the canvas to equal the host's snap ` +
                        `${check.files[check.phases[(got.tick >> 2) & 3]]} (page tick ${got.tick}), got ${what}; ` +
                        `the canvas is in ${shown}`);
}

// The page first shows the program's start as the host does; then, its
// mode set, the pointer's places can be worked out from the page's area
// for the host's run of all steps; then the page takes the steps one by one.
async function screenCase(browser, address, program, c, index) {
  const tag = `${program}-${index}`;
  const graphics = program !== 'tmouse';
  // The start alone first: the page shows it once the program has set its mode.
  const start = hostScript(c, [{}], `${tag}-start`, graphics);
  runSteps(program, c, start, `${tag}-start`);
  const {page, errors} = await openPage(browser, c.viewport);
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

    // The canvas must be placed as the frontend maps the pointer (the area
    // may still change once, as the status line changes its text).
    const screen = await waitFor(async () => {
      const s = await pageScreen(page);
      s.place = placeScreen(s.areaWidth, s.areaHeight, s.width);
      s.want = [s.place.X, s.place.Y, s.place.Width, s.place.Height].map((v) => `${v}px`);
      s.done = s.style.join(' ') === s.want.join(' ');
      return s;
    });
    if (!screen.done) {
      throw new CaseFailure(`expected the canvas at left, top, width, height ${screen.want.join(' ')} in a ` +
                            `${screen.areaWidth}x${screen.areaHeight} area, got ${screen.style.join(' ')}`);
    }
    const herc = c.settings.VPC_ADAPTER === 'herc';
    screen.across = graphics && herc ? 720 : 640;
    screen.down = graphics ? screen.height : 8 * TextRows[c.settings.VPC_TEXT || (herc ? 'mono' : '80x25')];

    let at = null;
    const steps = c.steps.map((step) => {
      if (!step.move && !step.area && !step.by) return step;
      let ax, ay;
      if (step.by) {
        // Locked, the pointer is held inside the canvas.
        const r = screen.place;
        ax = Math.min(Math.max(at[0] + step.by[0], r.X), r.X + r.Width - 1);
        ay = Math.min(Math.max(at[1] + step.by[1], r.Y), r.Y + r.Height - 1);
      } else {
        [ax, ay] = step.move ? areaOfPixel(step.move[0], step.move[1], screen) : step.area;
        if (ax < 0) ax += screen.areaWidth;
        if (ay < 0) ay += screen.areaHeight;
      }
      // A move that stays makes no pointer event to wait for.
      if (at && at[0] === ax && at[1] === ay) throw new Error(`${c.name}: ${describeStep(step)} stays at area place (${ax}, ${ay})`);
      at = [ax, ay];
      return Object.assign({at, driver: pointerInArea(ax, ay, screen)}, step);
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
        const r = area.getBoundingClientRect();
        window.testPointer = document.pointerLockElement === area
          ? 'locked' : [Math.floor(e.clientX - r.left), Math.floor(e.clientY - r.top)];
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
        const r = await pageScreen(page);
        mouse = [Math.ceil(r.left + step.at[0]), Math.ceil(r.top + step.at[1])];
        await page.mouse.move(mouse[0], mouse[1]);
        const seen = await waitFor(() => page.evaluate(() => window.testPointer || null));
        if (!seen || seen[0] !== step.at[0] || seen[1] !== step.at[1]) {
          throw new CaseFailure(`${describeStep(step)}: expected the pointer at area place (${step.at.join(', ')}), ` +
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

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'mouselib-chromium-'));
  try {
    const browser = await puppeteer.launch({executablePath: chromium, headless: true, userDataDir: profile, args: chromiumFlags(),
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
      : Screens[group].map((c, i) => ({name: c.name, run: () => screenCase(browser, address, group, c, i)}));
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
