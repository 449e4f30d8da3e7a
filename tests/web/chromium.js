// chromium.js - Debian's chromium for the browser tests, the benchmark and
// the README's picture: where it is, the flags it starts with, starting
// it, and reading a program's page (its canvas, its state).
'use strict';
const fs = require('fs');
const path = require('path');
const os = require('os');
const {Patience, skip, startServer} = require('./harness');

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

// Chromium headless with a profile of its own (close() removes it), at
// `scale` device pixels a CSS pixel (other than 1: chromium's
// --force-device-scale-factor, the scale a display or the browser's zoom
// gives), pages `viewport` large where it is given (puppeteer's own 800x600
// otherwise). For the benchmark and the picture: a chromium missing or not
// starting is an error. Gives {browser, close}.
async function startChromium({scale = 1, viewport = null} = {}) {
  const puppeteer = require('puppeteer-core');
  const executablePath = chromiumPath();
  if (!executablePath) throw new Error('no chromium on PATH (set CHROMIUM to its path)');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'mouselib-chromium-'));
  try {
    const args = chromiumFlags().concat(scale === 1 ? [] : [`--force-device-scale-factor=${scale}`]);
    const browser = await puppeteer.launch({executablePath, headless: true, userDataDir: profile, args,
                                            timeout: 2 * Patience * 1000, ...(viewport ? {defaultViewport: viewport} : {})});
    const close = async () => {
      await browser.close();
      fs.rmSync(profile, {recursive: true, force: true});
    };
    return {browser, close};
  } catch (e) {
    fs.rmSync(profile, {recursive: true, force: true});
    throw e;
  }
}

// startChromium for a browser test: what it needs missing (browserTools)
// or a chromium that cannot start is a skip; one that started but never
// answered is a fault to see.
async function launchBrowser(scale = 1) {
  const {chromium} = browserTools();
  try {
    return await startChromium({scale});
  } catch (e) {
    if (e.name === 'TimeoutError') throw e;
    skip(`chromium (${chromium}) cannot start: ${e.message.split('\n')[0]}`);
  }
}

// A browser test's session: web/serve.js on the folder SITE and chromium,
// for run({address, browser, browserAt}): `browser` at one device pixel a
// CSS pixel, browserAt(scale) one at that scale, started when first asked
// for; all stopped after run, whatever it did. Gives what run gave.
async function browseSite(site, run) {
  const started = new Map();
  const browserAt = async (scale) => {
    if (!started.has(scale)) started.set(scale, await launchBrowser(scale));
    return started.get(scale).browser;
  };
  let server;
  try {
    const browser = await browserAt(1);
    let address;
    ({server, address} = await startServer(site));
    return await run({address, browser, browserAt});
  } finally {
    for (const chromium of started.values()) await chromium.close();
    if (server) server.kill();
  }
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

// The page's own account of its program (page.js's window.mouselibPage):
// its state, exit code, message, output and recording.
function pageState(page) { return page.evaluate(() => Object.assign({}, window.mouselibPage)); }

module.exports = {browserTools, startChromium, browseSite, readCanvas, pageState};
