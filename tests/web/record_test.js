// record_test.js - the page's Record in a browser (Debian's chromium,
// headless, driven by puppeteer-core): a session recorded in the page and
// replayed headless by the host's program must end on the screen the page
// last showed.
//
//   node record_test.js SITE HOST_BIN RESULTS
//
// SITE is the web build's site folder (scripts/web-build), HOST_BIN the host
// tree's bin folder (the programs and their driver files), RESULTS a folder
// for this run's files (RESULTS/record is emptied first; on a failure the
// recordings, the replays' snaps and the page's canvas stay there).
//
// Each case loads a program's page, presses Record (the page starts again,
// recording), drives it with real pointer moves, clicks, a quick click, a
// held drag, wheel turns and keys through the browser, presses Stop
// recording and takes the script the browser downloads. The script must
// hold nothing but its header of settings and commands of the script
// language; the host's program replays it (VPC_SCRIPT, in a folder with the
// driver files) to its end, exit code 3, and its last snap must equal the
// page's canvas pixel for pixel. The program runs on after Stop, without
// input: a frame the canvas shows at a later tick (a redraw kept for the
// next tick, a text mode's blinking) is held against the replay gone on by
// those ticks. A quit key in place of Stop ends the recording with the
// program: the replay must end there with the page's exit code and output.
//
// Exit codes: 0 all passed, 1 a case failed, 2 bad arguments, 77 skipped:
// emcmake, the node modules or chromium missing, or chromium cannot start.
'use strict';
const fs = require('fs');
const path = require('path');
const {readArguments, expectFiles, CaseFailure, runCases, runTest, sleep, waitFor, runHost} = require('./harness');
const {browserTools, browseSite, readCanvas, pageState} = require('./chromium');

// Milliseconds between two steps of a session: ticks and passes go by.
const Pause = 150;

// [SECTION] The cases
// Steps: {at: [fx, fy]} the pointer to the whole page point at that
// fraction of the canvas; {click: 'left'|'right'} pressed and held a
// moment; {quick: 'left'} pressed and released in one go; {down: B},
// {up: B}; {wheel: N} N notches towards the user; {key: K} as puppeteer
// names it. `texts`: the program shows a text mode (the recording ends
// with `text`); `hurried`: no pause between the steps, nor before Stop;
// `end`: the key that ends the program, in place of Stop.
const Cases = [
  {name: 'gmouse on vga', program: 'gmouse', settings: {}, texts: false, words: ['down left', 'up left', 'key Right'],
   steps: [{at: [0.15, 0.2]}, {at: [0.35, 0.3]}, {click: 'left'}, {quick: 'left'},
           {at: [0.47, 0.42]}, {down: 'left'}, {at: [0.53, 0.5]}, {at: [0.6, 0.55]}, {up: 'left'},
           {click: 'right'}, {wheel: 1}, {wheel: -1},
           {key: 'ArrowRight'}, {key: 'ArrowRight'}, {key: 'ArrowDown'}, {key: 'h'}, {key: 'g'}]},
  {name: 'gmouse on ega', program: 'gmouse', settings: {VPC_ADAPTER: 'ega'}, texts: false, words: ['down left'],
   steps: [{at: [0.5, 0.5]}, {quick: 'left'}, {at: [0.2, 0.8]}, {down: 'left'}, {at: [0.3, 0.7]}, {up: 'left'},
           {key: 'ArrowLeft'}]},
  {name: 'tmouse in 80x25', program: 'tmouse', settings: {}, texts: true, words: ['down left', 'key Left'],
   steps: [{at: [0.15, 0.25]}, {click: 'left'}, {at: [0.45, 0.4]}, {down: 'left'}, {at: [0.6, 0.55]}, {up: 'left'},
           {click: 'right'}, {quick: 'right'}, {wheel: 1}, {wheel: -1},
           {key: 'ArrowLeft'}, {key: 'ArrowLeft'}, {key: 'ArrowUp'}, {key: 'l'}]},
  {name: 'tmouse in 80x50', program: 'tmouse', settings: {VPC_TEXT: '80x50'}, texts: true, words: ['down left'],
   steps: [{at: [0.7, 0.9]}, {quick: 'left'}, {key: 'Home'}]},
  // The program's own end (its quit key) ends the recording too: the replay
  // ends there, with the page's exit code and output.
  {name: 'gmouse ended by its quit key', program: 'gmouse', settings: {}, texts: false, words: ['key Esc'],
   steps: [{at: [0.5, 0.5]}, {click: 'left'}], end: 'Escape'},
  {name: 'tmouse ended by its quit key', program: 'tmouse', settings: {}, texts: true, words: ['key Esc'],
   steps: [{at: [0.2, 0.2]}, {click: 'right'}], end: 'Escape'},
  // Each step on the heels of the one before, Stop on the last key's.
  {name: 'gmouse hurried', program: 'gmouse', settings: {}, texts: false, hurried: true, words: ['key g'],
   steps: [{at: [0.3, 0.3]}, {quick: 'left'}, {at: [0.4, 0.35]}, {click: 'right'}, {at: [0.5, 0.4]},
           {key: 'ArrowRight'}, {key: 'h'}, {key: 'g'}]},
  {name: 'tmouse hurried', program: 'tmouse', settings: {}, texts: true, hurried: true, words: ['key l'],
   steps: [{at: [0.3, 0.3]}, {quick: 'left'}, {at: [0.5, 0.6]}, {click: 'right'}, {key: 'ArrowDown'}, {key: 'l'}]},
  // Stop at once: a script of the header and the counts, and the first screen.
  {name: 'gmouse stopped with nothing done', program: 'gmouse', settings: {}, texts: false, words: [], steps: []},
  {name: 'tmouse stopped with nothing done', program: 'tmouse', settings: {}, texts: true, words: [], steps: []}
];

// Every line a recording may hold: its header, comments, and commands.
const RecordedLine = new RegExp('^(# .*|mouse -?[0-9]+ -?[0-9]+|(down|up) (left|right|middle)|wheel -?[0-9]+|' +
                                'key [^ ]+|(passes|ticks) [0-9]+|snap last-screen\\.png|text last-screen\\.txt)$');
const HeaderSettings = ['VPC_ADAPTER', 'VPC_TEXT', 'VPC_MOUSE', 'VPC_BUTTONS', 'VPC_WHEEL', 'VPC_HEAP'];

// [SECTION] Arguments and what the test needs
const [site, hostBin, results] = readArguments(['SITE', 'HOST_BIN', 'RESULTS']);
const {PNG} = browserTools();
expectFiles(['gmouse', 'tmouse'].map((program) => [path.join(site, `${program}.html`), path.join(hostBin, program)]).flat(),
            "the site from scripts/web-build, the host's programs");
const out = path.resolve(results, 'record');
fs.rmSync(out, {recursive: true, force: true});
fs.mkdirSync(out, {recursive: true});

// [SECTION] Waits
// Until the page runs its program (`what`: which page, for the failure).
async function waitRunning(page, what) {
  const s = await waitFor(async () => {
    const state = await pageState(page);
    return state.state === 'running' ? state : {done: false, state: state.state, message: state.message};
  });
  if (s.state !== 'running') throw new CaseFailure(`${what}: expected the program to run, got state '${s.state}': ${s.message}`);
}

// [SECTION] The recording
// The file the browser downloaded into folder: its text once it is whole.
async function takeDownload(folder, name) {
  const file = path.join(folder, name);
  const got = await waitFor(() => {
    const names = fs.readdirSync(folder);
    return names.includes(name) && !names.some((n) => n.endsWith('.crdownload')) ? {names} : {done: false, names};
  }, 100);
  if (!got.names.includes(name)) {
    throw new CaseFailure(`expected the page to offer ${name} as a download, got ${JSON.stringify(got.names)} in ${folder}`);
  }
  return fs.readFileSync(file, 'utf8');
}

// The recording's lines checked: only the header and commands; the header
// naming each setting once, the machine's own; the words the session must
// have given; the end's text (text modes) and snap. Gives the tick word the
// recording ends on (1 at the start, up one a tick).
function checkRecording(text, c) {
  if (!text.endsWith('\n')) throw new CaseFailure(`expected the recording to end with a whole line, got ${JSON.stringify(text.slice(-40))}`);
  const lines = text.slice(0, -1).split('\n');
  const stray = lines.filter((line) => !RecordedLine.test(line));
  if (stray.length) throw new CaseFailure(`expected only the header and input in the recording, got: ${JSON.stringify(stray)}`);
  for (const name of HeaderSettings) {
    const header = lines.filter((line) => line.startsWith(`# ${name}=`));
    const want = c.settings[name];
    if (header.length !== 1 || (want !== undefined && header[0] !== `# ${name}=${want}`)) {
      throw new CaseFailure(`expected the header to name ${name} once${want !== undefined ? ` as ${want}` : ''}, ` +
                            `got ${JSON.stringify(header)}`);
    }
  }
  for (const word of c.words) {
    if (!lines.includes(word)) throw new CaseFailure(`expected '${word}' in the recording, got: ${JSON.stringify(lines)}`);
  }
  const end = c.texts ? ['text last-screen.txt', 'snap last-screen.png'] : ['snap last-screen.png'];
  const last = lines.slice(-end.length);
  if (JSON.stringify(last) !== JSON.stringify(end)) {
    throw new CaseFailure(`expected the recording to end with ${JSON.stringify(end)}, got ${JSON.stringify(last)}`);
  }
  let tick = 1;
  for (const line of lines) if (line.startsWith('ticks ')) tick += Number(line.slice(6));
  return tick;
}

// The host's program with the case's settings replaying script in a
// folder of its own with the driver files; it must end with exit code
// `code` (3: it ran to the script's end). Gives its output lines (stdout,
// then stderr).
function replay(program, settings, script, folder, code = 3) {
  fs.mkdirSync(folder, {recursive: true});
  for (const name of fs.readdirSync(hostBin)) if (name.endsWith('.BGD')) fs.copyFileSync(path.join(hostBin, name), path.join(folder, name));
  const run = runHost(path.join(hostBin, program), settings, script, folder);
  if (run.code !== code) {
    throw new CaseFailure(`expected the replay of ${script} to end with exit code ${code}, got ${run.code}: ` +
                          `${run.output.join(' / ')}`);
  }
  return run.output;
}

// [SECTION] The canvas

// The canvas against a snap: the pixels that differ and the first of them
// (-1 when the sizes differ).
function compareImages(canvas, snap) {
  const got = {differing: -1};
  if (canvas.width !== snap.width || canvas.height !== snap.height) return got;
  got.differing = 0;
  for (let i = 0; i < canvas.data.length; i += 4) {
    if (canvas.data[i] !== snap.data[i] || canvas.data[i + 1] !== snap.data[i + 1] || canvas.data[i + 2] !== snap.data[i + 2]) {
      if (got.differing++ === 0) {
        const at = i / 4;
        got.first = {x: at % canvas.width, y: Math.floor(at / canvas.width),
                     page: Array.from(canvas.data.slice(i, i + 3)), replay: Array.from(snap.data.slice(i, i + 3))};
      }
    }
  }
  return got;
}

// [SECTION] A case
async function drive(page, steps, pause) {
  const box = await page.$eval('#screen', (e) => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; });
  for (const step of steps) {
    if (step.at) {
      await page.mouse.move(Math.round(box[0] + box[2] * step.at[0]), Math.round(box[1] + box[3] * step.at[1]));
    } else if (step.click) {
      await page.mouse.down({button: step.click});
      await sleep(Math.max(pause, 20));
      await page.mouse.up({button: step.click});
    } else if (step.quick) {
      await page.mouse.down({button: step.quick});
      await page.mouse.up({button: step.quick});
    } else if (step.down) {
      await page.mouse.down({button: step.down});
    } else if (step.up) {
      await page.mouse.up({button: step.up});
    } else if (step.wheel) {
      await page.mouse.wheel({deltaY: step.wheel * 100});
    } else if (step.key) {
      await page.keyboard.press(step.key);
    }
    await sleep(pause);
  }
}

async function recordCase(browser, address, c, index) {
  const tag = `${index}-${c.program}`;
  const downloads = path.join(out, `${tag}-downloads`);
  fs.mkdirSync(downloads);
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
  const page = await browser.newPage();
  await page.setViewport({width: 800, height: 600});
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  try {
    const query = new URLSearchParams(c.settings).toString();
    await page.goto(`${address}${c.program}.html${query ? '?' + query : ''}`);
    await waitRunning(page, 'the page before Record');
    await Promise.all([page.waitForNavigation(), page.click('#record')]);
    const recording = new URL(page.url()).searchParams;
    if (recording.get('record') !== '1') throw new CaseFailure(`expected Record to load the page with record=1, got ${page.url()}`);
    await waitRunning(page, 'the page recording');
    const label = await page.$eval('#record', (e) => e.textContent);
    if (label !== 'Stop recording') throw new CaseFailure(`expected the button to say 'Stop recording', got '${label}'`);
    await page.focus('#area');
    await drive(page, c.steps, c.hurried ? 0 : Pause);
    if (c.end) await page.keyboard.press(c.end);
    else await page.click('#record');
    const text = await takeDownload(downloads, `${c.program}.script`);
    const script = path.join(out, `${tag}.script`);
    fs.writeFileSync(script, text);
    const state = await pageState(page);
    if (state.recording !== text) throw new CaseFailure('expected the download to be the page\'s recording, got another text');
    const tick = checkRecording(text, c);
    const folder = path.join(out, `${tag}-replay`);
    if (c.end) {
      // The replay ends where the program ended itself, as the page did.
      const ended = await waitFor(async () => {
        const s = await pageState(page);
        return s.state === 'ended' ? s : {done: false, state: s.state};
      });
      if (ended.state !== 'ended') throw new CaseFailure(`expected key '${c.end}' to end the program, got state '${ended.state}'`);
      const output = replay(c.program, c.settings, script, folder, ended.exitCode);
      if (JSON.stringify(output) !== JSON.stringify(ended.output)) {
        throw new CaseFailure(`expected the replay's output to be the page's ${JSON.stringify(ended.output)}, got ${JSON.stringify(output)}`);
      }
      if (errors.length) throw new CaseFailure(`expected no page error, got: ${errors.join(' / ')}`);
      return;
    }
    if (state.state !== 'running') throw new CaseFailure(`expected the program to run on after Stop, got state '${state.state}'`);
    replay(c.program, c.settings, script, folder);
    if (c.texts && !fs.existsSync(path.join(folder, 'last-screen.txt'))) {
      throw new CaseFailure('expected the replay to write last-screen.txt, got none');
    }
    // The program runs on after Stop, in the recording's time and without
    // input: a frame the canvas shows at a later tick (a redraw the program
    // keeps for its next tick, a text mode's blinking) is the replay's
    // snap at that tick, the replay going on by that many ticks.
    const snaps = new Map();
    const snapAt = (t) => {
      if (t <= tick) t = tick;
      if (!snaps.has(t)) {
        let file = path.join(folder, 'last-screen.png');
        if (t > tick) {
          file = path.join(folder, `tick-${t}.png`);
          const longer = path.join(out, `${tag}-tick-${t}.script`);
          fs.writeFileSync(longer, `${text}ticks ${t - tick}\nsnap ${file}\n`);
          replay(c.program, c.settings, longer, folder);
        }
        snaps.set(t, {file, image: PNG.sync.read(fs.readFileSync(file))});
      }
      return snaps.get(t);
    };
    let canvas = null, snap = null;
    const got = await waitFor(async () => {
      canvas = await readCanvas(page);
      snap = snapAt(canvas.tick);
      const compared = compareImages(canvas, snap.image);
      compared.done = compared.differing === 0;
      return compared;
    }, 100);
    if (!got.done) {
      const shown = path.join(out, `${tag}-page.png`);
      fs.writeFileSync(shown, PNG.sync.write(Object.assign(new PNG({width: canvas.width, height: canvas.height}),
                                                            {data: canvas.data})));
      const what = got.differing < 0
        ? `a ${canvas.width}x${canvas.height} canvas, the snap ${snap.image.width}x${snap.image.height}`
        : `${got.differing} pixels different, the first at (${got.first.x}, ${got.first.y}): ` +
          `${got.first.page.join(',')} where the replay has ${got.first.replay.join(',')}`;
      throw new CaseFailure(`expected the canvas's last frame (tick ${canvas.tick}; the recording ends at tick ${tick}) ` +
                            `to equal the replay's snap ${snap.file}, got ${what}; the canvas is in ${shown}`);
    }
    if (errors.length) throw new CaseFailure(`expected no page error, got: ${errors.join(' / ')}`);
  } finally {
    await page.close();
    await session.detach();
  }
}

// [SECTION] The run
runTest(() => browseSite(site, ({browser, address}) =>
  runCases(Cases.map((c, i) => ({name: c.name, run: () => recordCase(browser, address, c, i)})))),
        `the recordings and replays are in ${out}`);
