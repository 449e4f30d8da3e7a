// bench.js - the web benchmark: node bench.js SITE_ADDRESS SITE_FOLDER [SECONDS]
// (scripts/web-bench builds and serves the site, then runs this).
//
// For each program's page, in Debian's chromium (headless, driven by
// puppeteer-core), it prints one row of a Markdown table:
//   - first frame: from navigation to the first frame on the canvas
//     (window.mouselibPage.firstFrameMs), the median of several loads;
//   - size: NAME.js and NAME.wasm compressed with gzip -9, as a server
//     would send them;
//   - idle: the CPU time of all of chromium's processes while the page is
//     left alone for SECONDS (default 20), as a percentage of one core, and
//     its ratio to a bare page whose only script wakes at the tick rate (a
//     55 ms interval), measured the same way in the same run, in its own
//     row, as are about:blank and the floors of a blinking text cursor
//     (bare pages blinking an 8x2 region the cheapest ways: BlinkFloors);
//   - pointer move to pixels: from a mouse move's event (its timeStamp, set
//     when the input reached the page) to the frame that put the changed
//     pixels on the canvas, the pointer left still 300 ms before each move;
//     median and 90th percentile of 40 moves.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {startChromium} = require('./chromium');
const {sleep} = require('./harness');

const [address, folder, secondsArg = '20'] = process.argv.slice(2);
if (!address || !folder || !/^[0-9]+$/.test(secondsArg) || Number(secondsArg) < 1) {
  console.error('usage: node bench.js SITE_ADDRESS SITE_FOLDER [SECONDS]   (SECONDS a whole number, 1 or more)');
  process.exit(2);
}
const seconds = Number(secondsArg);
const Programs = ['gmouse', 'eyes', 'tmouse'];
const Loads = 7;
const Moves = 40;

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const percentile = (xs, p) => { const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.ceil(p * s.length) - 1)]; };

// CPU seconds used so far by a process and all its descendants.
function treeCpuSeconds(rootPid) {
  const children = new Map();
  const cpu = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^[0-9]+$/.test(name)) continue;
    let stat;
    try { stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8'); } catch (e) { continue; }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    const parent = Number(fields[1]);
    cpu.set(Number(name), Number(fields[11]) + Number(fields[12]));
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(Number(name));
  }
  let ticks = 0;
  const todo = [rootPid];
  while (todo.length) {
    const pid = todo.pop();
    ticks += cpu.get(pid) || 0;
    todo.push(...(children.get(pid) || []));
  }
  return ticks / 100;   // USER_HZ
}

async function running(page) {
  await page.waitForFunction(() => window.mouselibPage && window.mouselibPage.state !== 'loading', {timeout: 30000});
  const state = await page.evaluate(() => window.mouselibPage.state);
  if (state !== 'running') throw new Error(`the page ended: ${await page.evaluate(() => window.mouselibPage.message)}`);
}

async function firstFrame(browser, url) {
  const times = [];
  for (let i = 0; i < Loads; i++) {
    const page = await browser.newPage();
    await page.goto(url);
    await running(page);
    times.push(await page.evaluate(() => window.mouselibPage.firstFrameMs));
    await page.close();
  }
  return median(times);
}

async function idleCpu(browser, page) {
  await sleep(2000);   // settled
  const pid = browser.process().pid;
  const before = treeCpuSeconds(pid);
  await sleep(seconds * 1000);
  return (treeCpuSeconds(pid) - before) / seconds * 100;
}

// Each move goes to the other side of the screen's middle, so the cursor
// really moves; the frame that follows it is the one that shows it.
async function pointerLatency(page) {
  await page.evaluate(() => {
    const area = document.getElementById('area');
    window.benchMoves = [];
    area.addEventListener('pointermove', (e) => { window.benchMoves.push({at: e.timeStamp, shown: null}); }, true);
    const frame = window.Module.onFrame;
    window.Module.onFrame = function() {
      const now = performance.now();
      for (const move of window.benchMoves) if (move.shown === null) move.shown = now;
      if (frame) frame();
    };
  });
  const box = await page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return {x: r.left, y: r.top, w: r.width, h: r.height};
  });
  const latencies = [];
  for (let i = 0; i < Moves; i++) {
    await sleep(300);
    const x = box.x + box.w * (i % 2 ? 0.35 : 0.65), y = box.y + box.h * (0.4 + 0.01 * (i % 10));
    const count = await page.evaluate(() => window.benchMoves.length);
    await page.mouse.move(x, y);
    await page.waitForFunction((n) => window.benchMoves.length > n && window.benchMoves[n].shown !== null,
                               {timeout: 5000}, count);
    const move = await page.evaluate((n) => window.benchMoves[n], count);
    latencies.push(move.shown - move.at);
  }
  return latencies;
}

// The bare page: its only script a 55 ms interval, as a program left alone
// wakes at the tick rate.
function bareTick() { setInterval(function() {}, 55); }

// The floors of a blinking text cursor: the bare page with a 640x400 canvas
// laid out as the page lays out 80x25 here (one device pixel a pixel), and
// one blink 4.6 times a second (every fourth wake, as the cursor's 4 ticks on
// and 4 off) drawn in the cheapest ways there are: an 8x2 region of the
// canvas put, a small element over the canvas shown and hidden, or that
// element blinking by a CSS animation alone.
function blinkPage(overlay, desynchronized) {
  document.body.style.cssText = 'margin: 0; background: #000';
  const canvas = document.createElement('canvas');
  canvas.width = 640;
  canvas.height = 400;
  canvas.style.cssText = 'position: absolute; left: 80px; top: 100px; width: 640px; height: 400px; image-rendering: pixelated';
  document.body.appendChild(canvas);
  const context = canvas.getContext('2d', {alpha: false, desynchronized: !!desynchronized});
  context.fillStyle = '#000';
  context.fillRect(0, 0, 640, 400);
  if (!overlay) return {context};
  const cursor = document.createElement('div');
  cursor.style.cssText = 'position: absolute; left: 392px; top: 290px; width: 8px; height: 2px; background: #aaa';
  document.body.appendChild(cursor);
  return {cursor};
}
function blinkCanvas(desynchronized) {
  const {context} = blinkPage(false, desynchronized);
  const on = new ImageData(8, 2), off = new ImageData(8, 2);
  for (let i = 0; i < on.data.length; i += 4) { on.data.fill(0xAA, i, i + 3); on.data[i + 3] = 0xFF; off.data[i + 3] = 0xFF; }
  let wakes = 0;
  setInterval(function() { if (++wakes % 4 === 0) context.putImageData(wakes % 8 ? off : on, 312, 190); }, 55);
}
const BlinkFloors = [
  {name: 'bare page, an 8x2 region of its canvas put 4.6 times a second', setup: function() { blinkCanvas(false); }},
  {name: 'bare page, the same with the canvas desynchronized, as the program\'s page has it',
   setup: function() { blinkCanvas(true); }},
  {name: 'bare page, an 8x2 element over its canvas shown and hidden 4.6 times a second', setup: function() {
    const {cursor} = blinkPage(true);
    let wakes = 0;
    setInterval(function() { if (++wakes % 4 === 0) cursor.style.visibility = wakes % 8 ? 'hidden' : 'visible'; }, 55);
  }},
  {name: 'bare page, that element\'s opacity 0 and 1 4.6 times a second', setup: function() {
    const {cursor} = blinkPage(true);
    let wakes = 0;
    setInterval(function() { if (++wakes % 4 === 0) cursor.style.opacity = wakes % 8 ? '0' : '1'; }, 55);
  }},
  {name: 'bare page, that element blinking by a CSS animation (steps)', setup: function() {
    const {cursor} = blinkPage(true);
    const style = document.createElement('style');
    style.textContent = '@keyframes blink { 50% { visibility: hidden } } ' +
                        '.blink { animation: blink 440ms steps(1) infinite }';
    document.head.appendChild(style);
    cursor.className = 'blink';
    setInterval(function() {}, 55);
  }}
];

// A bare page's idle CPU: about:blank with the given script run in it
// (blinkPage and blinkCanvas beside it).
async function barePageCpu(browser, setup) {
  const page = await browser.newPage();
  await page.goto('about:blank');
  await page.evaluate(`${blinkPage}\n${blinkCanvas}\n(${setup})();`);
  const cpu = await idleCpu(browser, page);
  await page.close();
  return cpu;
}

function gzipSize(file) { return zlib.gzipSync(fs.readFileSync(file), {level: 9}).length; }

(async () => {
  const {browser, close} = await startChromium({viewport: {width: 800, height: 700}});
  try {
    console.log('| page | first frame | .js + .wasm gzipped | idle CPU (one core) | idle against the bare page | ' +
                'pointer move to pixels, median / 90th |');
    console.log('|---|---|---|---|---|---|');
    const blank = await browser.newPage();
    await blank.goto('about:blank');
    const blankCpu = await idleCpu(browser, blank);
    await blank.close();
    console.log(`| about:blank | | | ${blankCpu.toFixed(2)}% | | |`);
    const bareCpu = await barePageCpu(browser, bareTick);
    console.log(`| bare page (a 55 ms interval) | | | ${bareCpu.toFixed(2)}% | 1 | |`);
    for (const blink of BlinkFloors) {
      const cpu = await barePageCpu(browser, blink.setup);
      console.log(`| ${blink.name} | | | ${cpu.toFixed(2)}% | ${bareCpu > 0 ? (cpu / bareCpu).toFixed(2) : '-'} | |`);
    }
    for (const program of Programs) {
      const url = `${address}${program}.html`;
      const frame = await firstFrame(browser, url);
      const bytes = gzipSize(path.join(folder, `${program}.js`)) + gzipSize(path.join(folder, `${program}.wasm`));
      const page = await browser.newPage();
      await page.goto(url);
      await running(page);
      const cpu = await idleCpu(browser, page);
      const moves = await pointerLatency(page);
      await page.close();
      console.log(`| ${program} | ${frame.toFixed(0)} ms | ${(bytes / 1024).toFixed(1)} KB | ${cpu.toFixed(2)}% | ` +
                  `${bareCpu > 0 ? (cpu / bareCpu).toFixed(2) : '-'} | ` +
                  `${median(moves).toFixed(1)} / ${percentile(moves, 0.9).toFixed(1)} ms |`);
    }
  } finally {
    await close();
  }
})().catch((e) => { console.error(`bench.js: ${e.message}`); process.exit(1); });
