// chromium.js - Debian's chromium for the browser tests, the benchmark and
// the README's picture: where it is, and the flags it starts with; and what
// the browser tests share around it: the site's server, and waiting.
'use strict';
const fs = require('fs');
const path = require('path');
const {spawn} = require('child_process');

// The executable file NAME in a folder of PATH; null when there is none.
function onPath(name) {
  for (const dir of (process.env.PATH || '').split(':')) {
    const file = path.join(dir || '.', name);
    try {
      fs.accessSync(file, fs.constants.X_OK);
      if (fs.statSync(file).isFile()) return file;
    } catch (e) { /* not here */ }
  }
  return null;
}

// The executable: CHROMIUM when set (users' browsers may be elsewhere),
// else chromium or chromium-browser on PATH; null when there is none.
function chromiumPath() {
  return process.env.CHROMIUM || onPath('chromium') || onPath('chromium-browser');
}

// Headless, without a GPU and without chromium's own network traffic (its
// updates, sync and background fetches, which a closed network refuses at
// every start). Its sandbox refuses to run as root, so only there it goes.
function chromiumFlags() {
  const flags = ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync',
                 '--no-first-run', '--mute-audio', '--hide-scrollbars'];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  return flags;
}

// What a browser test needs, or a line "SKIPPED: why" and exit code 77 (the
// tests' skip): emscripten (no site without it), the node modules, chromium.
// Gives {puppeteer, PNG, chromium}.
function browserTools() {
  const skip = (text) => {
    console.log(`SKIPPED: ${text}`);
    process.exit(77);
  };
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
  return {puppeteer, PNG, chromium};
}

// web/serve.js on the folder SITE at a free port: {server, address} once it
// printed its address.
function startServer(site) {
  return new Promise((resolve, reject) => {
    const server = spawn(process.execPath, [path.join(__dirname, '..', '..', 'web', 'serve.js'), site, '0'],
                         {stdio: ['ignore', 'pipe', 'inherit']});
    let text = '';
    server.stdout.on('data', (d) => {
      text += d;
      if (text.includes('\n')) resolve({server, address: text.split('\n')[0].trim()});
    });
    server.on('exit', (code) => reject(new Error(`web/serve.js ended with ${code} before it gave its address`)));
  });
}

// The canvas's pixels (RGBA), read together with the frames it has shown
// and the tick word its frame showed (the frontend's data-frames and
// data-tick): {frames, tick, width, height, data}.
async function readCanvas(page) {
  const got = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return {frames: Number(canvas.dataset.frames), tick: Number(canvas.dataset.tick), width: canvas.width,
            height: canvas.height, data: btoa(text)};
  });
  return Object.assign(got, {data: Buffer.from(got.data, 'base64')});
}

function sleep(ms) { return new Promise((resolve) => setTimeout(resolve, ms)); }

// A waitFor(check, pollMs) that calls check until it gives something other
// than a falsy value or {done: false}, at most PATIENCE seconds, and gives
// the last answer either way.
function waiter(patience) {
  return async function waitFor(check, pollMs = 40) {
    const until = Date.now() + patience * 1000;
    let last;
    for (;;) {
      last = await check();
      if (last && last.done !== false) return last;
      if (Date.now() > until) return last;
      await sleep(pollMs);
    }
  };
}

module.exports = {onPath, chromiumPath, chromiumFlags, browserTools, startServer, readCanvas, sleep, waiter};
