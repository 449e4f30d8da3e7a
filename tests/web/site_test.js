// site_test.js - the web build's site as a visitor finds it, in Debian's
// chromium (headless, driven by puppeteer-core):
//
//   node site_test.js SITE
//
// SITE is the web build's site folder (scripts/web-build). Every page of it
// (each .html file) must load without a script error, a console error or a
// failed request, and reach the front page's links; every href and src of
// every page that stays inside the site must be a file the server gives,
// and its #fragment an element of that page; links out of the site are
// listed, not fetched. The documents must be readable in a 640x480 window
// (nothing wider than it). The reference of mouse.h must hold every
// function of the header, and a few entries with their text. The front page
// must start each program in its frame, and not move before one is chosen.
//
// Exit codes: 0 all passed, 1 a case failed, 2 bad arguments, 77 skipped:
// emcmake, the node modules or chromium missing, or chromium cannot start.
'use strict';
const fs = require('fs');
const path = require('path');
const http = require('http');
const {readArguments, expectFiles, fail, runCases, runTest, sleep, waitFor, Patience} = require('./harness');
const {browserTools, browseSite} = require('./chromium');

// [SECTION] The cases

// Every function mouse.h declares: each must have its entry in the reference.
const MouseFunctions = [
  'MouseInit', 'ResetMouse', 'MouseDone',
  'ResetGeometry', 'SetHercules', 'ToScreenX', 'ToScreenY', 'ToMouseX', 'ToMouseY',
  'ShowMouse', 'HideMouse', 'ReadPosition', 'SetMousePos', 'SetMouseWindow', 'HideMouseIn',
  'PollMouse', 'TakeMouseEvent',
  'TakeButtonEvent', 'TakeWheelMotion', 'MouseButtonsDown',
  'TakeDriverEvent',
  'BuildSoftCursor', 'DrawSoftCursor', 'EraseSoftCursor', 'FreeCursorImages',
  'SetGraphicsCursor', 'SelectGraphicsCursor', 'SetTextCursor', 'SelectTextCursor', 'StepAnimation',
  'PushMouseState', 'PopMouseState', 'ClearMouseStack'
];

// Entries by their anchor, [page, id, the declaration's text, what it
// does (the header's own comment)]; null: the declaration has no comment.
const Entries = [
  ['mouse.h.html', 'MouseInit', 'void MouseInit()',
   'unit start-up: BIOS pointers, default shapes, INT 1Ch saved, exit chain, ResetMouse'],
  ['mouse.h.html', 'TakeMouseEvent', 'bool TakeMouseEvent()', 'the latched event, once: returns EventPending and clears it'],
  ['mouse.h.html', 'SetMouseWindow', 'void SetMouseWindow(int16_t Left, int16_t Top, int16_t Right, int16_t Bottom)',
   'confine the cursor'],
  ['mouse.h.html', 'PushMouseState', 'bool PushMouseState()',
   'save driver and cursor state; false without a mouse or when memory is short'],
  ['mouse.h.html', 'MouseState', 'MouseStateRecord MouseState', "the library's one state record"],
  ['mouse.h.html', 'MouseStateRecord.MouseX', 'int16_t MouseX, MouseY', 'current position'],
  ['mouse.h.html', 'CursorHandUp', 'CursorHandUp = 6', 'hand, index finger pointing'],
  ['mouse.h.html', 'MOUSELIB_VERSION_MAJOR', '#define MOUSELIB_VERSION_MAJOR 1', null],
  ['graph.h.html', 'InitGraph', 'void InitGraph(int16_t* driver, int16_t* mode, const char* path)',
   'driver/mode in and out; negative driver on failure'],
  ['graph.h.html', 'FloodFill', 'void FloodFill(int16_t x, int16_t y, uint16_t border)',
   'grNoFloodMem when the span buffer runs out'],
  ['graph.h.html', 'grNoFloodMem', 'grInvalidDriver = -4, grNoLoadMem = -5, grNoScanMem = -6, grNoFloodMem = -7', null]
];

// Headings of the reference's pages, [page, id, text]: sections and types.
const Headings = [
  ['mouse.h.html', 'using-the-library', 'Using the library'],
  ['mouse.h.html', 'the-driver-s-event-handler', "The driver's event handler"],
  ['mouse.h.html', 'CursorShape', 'struct CursorShape'],
  ['mouse.h.html', 'TextCursorNumber', 'enum TextCursorNumber'],
  ['graph.h.html', 'images', 'Images']
];

// What the headers hold that is no interface: the include guards, the
// static_asserts' messages, the header's own index (the page has one).
const NotInReference = [
  ['mouse.h.html', 'MOUSE_MOUSE_H'],
  ['mouse.h.html', 'CursorShape is 32 mask words and the hot spot'],
  ['mouse.h.html', 'Index of this header'],
  ['graph.h.html', 'GRAPH_GRAPH_H']
];

// The documents, readable from a 640x480 window: nothing wider than it.
const Documents = ['index.html', 'guide.html', 'scripts.html', 'mouse.h.html', 'graph.h.html'];
const Programs = ['gmouse', 'eyes', 'tmouse'];

// [SECTION] Arguments and what the test needs
const site = path.resolve(readArguments(['SITE'])[0]);
browserTools();
expectFiles([path.join(site, 'index.html')], 'the site from scripts/web-build');

// The status the server answers a GET of url with.
function statusOf(url) {
  return new Promise((resolve) => {
    http.get(url, (response) => { response.resume(); resolve(response.statusCode); })
      .on('error', (e) => resolve(e.message));
  });
}

// [SECTION] Loading the pages

// A page opened at `file` in a window of width x height: its errors (script
// errors, console errors, failed requests and answers of 400 and up) as
// they come, and, once it has loaded (a program's page: once its program
// runs), every href and src in it and every id.
async function visit(browser, address, file, width = 1024, height = 768) {
  const page = await browser.newPage();
  await page.setViewport({width, height});
  const errors = [];
  page.on('pageerror', (e) => errors.push(`script error: ${e.message}`));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(`console error: ${m.text()}`); });
  page.on('requestfailed', (r) => errors.push(`request failed: ${r.url()} (${r.failure() && r.failure().errorText})`));
  page.on('response', (r) => { if (r.status() >= 400) errors.push(`answered ${r.status()}: ${r.url()}`); });
  await page.goto(address + file, {waitUntil: 'load', timeout: Patience * 1000});
  const program = await page.evaluate(() => !!window.mouselibPage);
  if (program) {
    const state = await waitFor(() => page.evaluate(() => window.mouselibPage.state !== 'loading' && window.mouselibPage.state));
    if (state !== 'running') errors.push(`expected its program running, got ${state} (${await page.evaluate(() => window.mouselibPage.message)})`);
  }
  const found = await page.evaluate(() => ({
    links: Array.from(document.querySelectorAll('[href], [src]'), (e) => ({
      tag: e.tagName.toLowerCase(), url: new URL(e.getAttribute(e.hasAttribute('href') ? 'href' : 'src'), document.baseURI).href
    })),
    ids: Array.from(document.querySelectorAll('[id]'), (e) => e.id)
  }));
  return {page, errors, ...found};
}

// [SECTION] The checks

// Every page loads clean; every link inside the site resolves, to its
// element where it names one; every page is reached from the front page.
async function checkPages(browser, address) {
  const files = fs.readdirSync(site).filter((f) => f.endsWith('.html')).sort();
  const seen = new Map();   // file -> its ids and links
  for (const file of files) {
    const {page, errors, links, ids} = await visit(browser, address, file);
    await page.close();
    for (const e of errors) fail(`${file}: expected to load without an error, got ${e}`);
    seen.set(file, {links, ids: new Set(ids)});
  }
  const outside = new Set();
  const statuses = new Map();
  for (const [file, {links}] of seen) {
    for (const {tag, url} of links) {
      const target = new URL(url);
      if (target.protocol === 'data:') continue;
      if (target.origin !== new URL(address).origin) { outside.add(url); continue; }
      const name = decodeURIComponent(target.pathname.slice(1)) || 'index.html';
      if (!statuses.has(name)) statuses.set(name, await statusOf(address + name));
      if (statuses.get(name) !== 200) {
        fail(`${file}: expected its <${tag}> ${url} to be in the site, got ${statuses.get(name)}`);
      } else if (target.hash && !(seen.has(name) && seen.get(name).ids.has(decodeURIComponent(target.hash.slice(1))))) {
        fail(`${file}: expected ${name} to have the element ${target.hash} its <${tag}> names, got none`);
      }
    }
  }
  // What the front page reaches, link after link.
  const reached = new Set(['index.html']);
  for (const queue = ['index.html']; queue.length;) {
    for (const {url} of seen.get(queue.shift()).links) {
      const target = new URL(url);
      const name = target.pathname.slice(1);
      if (target.origin === new URL(address).origin && seen.has(name) && !reached.has(name)) {
        reached.add(name);
        queue.push(name);
      }
    }
  }
  for (const file of files) if (!reached.has(file)) fail(`expected ${file} reached from the front page, got no way there`);
  console.log(`links out of the site (not fetched): ${outside.size ? Array.from(outside).join(' ') : 'none'}`);
  return `${files.length} pages, ${statuses.size} files linked`;
}

// The reference: every function of mouse.h, the entries and headings as
// written, and nothing of what is no interface.
async function checkReference(browser, address) {
  const pages = new Map();
  const text = async (file) => {
    if (!pages.has(file)) {
      const {page} = await visit(browser, address, file);
      pages.set(file, page);
    }
    return pages.get(file);
  };
  const entry = (page, id) => page.evaluate((id) => {
    const e = document.getElementById(id);
    const dt = e && e.closest('dt');
    if (!dt) return null;
    const dd = dt.nextElementSibling && dt.nextElementSibling.tagName === 'DD' ? dt.nextElementSibling.textContent : null;
    return {declaration: dt.textContent.trim(), comment: dd};
  }, id);
  const mouse = await text('mouse.h.html');
  const missing = [];
  for (const name of MouseFunctions) {
    const got = await entry(mouse, name);
    if (!got || !got.declaration.includes(`${name}(`)) missing.push(`${name} (got ${got ? got.declaration : 'no entry'})`);
  }
  if (missing.length) fail(`mouse.h.html: expected an entry for each function of mouse.h, got none for ${missing.join(', ')}`);
  for (const [file, id, declaration, comment] of Entries) {
    const got = await entry(await text(file), id);
    if (!got || got.declaration !== declaration || got.comment !== comment) {
      fail(`${file}#${id}: expected "${declaration}" with ${comment === null ? 'no text' : `"${comment}"`}, ` +
           `got ${got ? `"${got.declaration}" with ${got.comment === null ? 'no text' : `"${got.comment}"`}` : 'no entry'}`);
    }
  }
  for (const [file, id, heading] of Headings) {
    const got = await (await text(file)).evaluate((id) => {
      const e = document.getElementById(id);
      return e ? `${e.tagName.toLowerCase()} ${e.textContent}` : 'no element';
    }, id);
    if (!/^h[1-6] /.test(got) || got.slice(3) !== heading) fail(`${file}#${id}: expected the heading "${heading}", got ${got}`);
  }
  for (const [file, words] of NotInReference) {
    const body = await (await text(file)).evaluate(() => document.body.textContent);
    if (body.includes(words)) fail(`${file}: expected no "${words}" (no interface), got it`);
  }
  for (const page of pages.values()) await page.close();
  return `${MouseFunctions.length} functions of mouse.h, ${Entries.length} entries, ${Headings.length} headings`;
}

// The documents at 640x480: nothing wider than the window (a wide table or
// code scrolls inside itself).
async function checkSmallWindow(browser, address) {
  for (const file of Documents) {
    const {page, errors} = await visit(browser, address, file, 640, 480);
    const wide = await page.evaluate(() => {
      const out = [];
      for (const e of document.querySelectorAll('body *')) {
        const r = e.getBoundingClientRect();
        if (r.right > window.innerWidth + 0.5 && !e.closest('pre, table')) out.push(`<${e.tagName.toLowerCase()}> to ${r.right}`);
      }
      return {scroll: document.documentElement.scrollWidth, width: window.innerWidth, out: out.slice(0, 3)};
    });
    await page.close();
    for (const e of errors) fail(`${file} at 640x480: expected no error, got ${e}`);
    if (wide.scroll > wide.width || wide.out.length) {
      fail(`${file} at 640x480: expected nothing wider than ${wide.width}, got ${wide.scroll} wide: ${wide.out.join(', ')}`);
    }
  }
}

// The front page: still at its top with nothing chosen; each program,
// chosen, runs in its frame.
async function checkFrontPage(browser, address) {
  const {page, errors} = await visit(browser, address, 'index.html', 800, 600);
  await sleep(1000);   // a program that took the keyboard would have scrolled the page to it by now
  const scrolled = await page.evaluate(() => window.scrollY);
  if (scrolled !== 0) fail(`index.html: expected the page at its top before a program is chosen, got it scrolled by ${scrolled}`);
  for (const program of Programs) {
    const link = await page.$(`a[target="program"][href="${program}.html"]`);
    if (!link) { fail(`index.html: expected a link that runs ${program} in the frame, got none`); continue; }
    await link.click();
    const got = await waitFor(async () => {
      const frame = page.frames().find((f) => f.name() === 'program');
      if (!frame || !frame.url().endsWith(`/${program}.html`)) return null;
      const state = await frame.evaluate(() => window.mouselibPage && window.mouselibPage.state).catch(() => null);
      return state === 'running' ? state : null;
    });
    if (got !== 'running') {
      const frame = page.frames().find((f) => f.name() === 'program');
      fail(`index.html: expected ${program} running in the frame, got ${frame ? frame.url() : 'no frame'} not running`);
    }
  }
  await page.close();
  for (const e of errors) fail(`index.html with the programs chosen: expected no error, got ${e}`);
}

runTest(() => browseSite(site, ({browser, address}) =>
  runCases([['the pages and their links', checkPages], ['the reference', checkReference],
            ['the documents at 640x480', checkSmallWindow], ['the front page', checkFrontPage]]
    .map(([name, check]) => ({name, run: () => check(browser, address)})))));
