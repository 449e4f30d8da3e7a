// harness.js - what each web test shares, browser or not: its arguments,
// its skip, its failures and cases, waiting, web/serve.js as the site's
// server, and the host's programs run under scripts.
//
// Exit codes: 0 all passed, 1 a case failed, 2 bad arguments, 77 skipped.
'use strict';
const fs = require('fs');
const path = require('path');
const {spawn, spawnSync} = require('child_process');

const Skip = 77;
// Seconds any one wait may take: generous, since the suite runs tests side
// by side on a loaded machine. A wait ends as soon as its condition holds.
const Patience = 30;

const script = path.basename(require.main ? require.main.filename : process.argv[1] || 'test');
let usageLine = null;

// [SECTION] Arguments, skips and failures
// Bad arguments: what is wrong, the usage (once readArguments named it)
// and exit code 2.
function refuse(text) {
  console.error(`${script}: ${text}`);
  if (usageLine) console.error(usageLine);
  process.exit(2);
}

// The test's arguments, one for each of `names` (`note` says more about
// them on the usage line).
function readArguments(names, note = '') {
  usageLine = `usage: node ${script}${names.map((n) => ` ${n}`).join('')}${note ? `   (${note})` : ''}`;
  const args = process.argv.slice(2);
  if (args.length !== names.length) refuse(`expected ${names.length} argument${names.length === 1 ? '' : 's'}, got ${args.length}`);
  return args;
}

// Each file must be there (`what` says where it comes from).
function expectFiles(files, what) {
  for (const file of files) if (!fs.existsSync(file)) refuse(`expected ${file} (${what}), got no such file`);
}

// A line "SKIPPED: why" and the tests' skip.
function skip(text) {
  console.log(`SKIPPED: ${text}`);
  process.exit(Skip);
}

let failures = 0;
function fail(text) {
  failures++;
  console.log(`FAIL: ${text}`);
}
// Thrown to end a case that cannot go on; the message says what was wrong.
class CaseFailure extends Error {}

// Runs each case ({name, run}) in turn: "ok   NAME" with what run gave and
// its time, or a FAIL for each fail() it called and for the CaseFailure
// that ended it (anything else thrown ends the test).
async function runCases(cases) {
  for (const c of cases) {
    const started = Date.now(), before = failures;
    let seen;
    try {
      seen = await c.run();
    } catch (e) {
      if (!(e instanceof CaseFailure)) throw e;
      fail(`${c.name}: ${e.message}`);
    }
    if (failures === before) console.log(`ok   ${c.name}${seen ? `: ${seen}` : ''} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  }
}

// Runs the test's main and ends the process: exit code 1 with "N case(s)
// failed" (and `kept`, where the run's files are) after a failure or
// anything main threw, else 0 with the line main gave, if any.
function runTest(main, kept = '') {
  main().then((summary) => {
    if (failures) {
      console.log(`${failures} case(s) failed${kept ? `; ${kept}` : ''}`);
      process.exit(1);
    }
    if (summary) console.log(summary);
    process.exit(0);
  }, (e) => {
    console.log(`FAIL: ${e.stack || e}`);
    process.exit(1);
  });
}

// [SECTION] Waiting
function sleep(ms) { return new Promise((resolve) => setTimeout(resolve, ms)); }

// Calls check every pollMs until it gives something other than a falsy
// value or {done: false}, at most Patience seconds, and gives the last
// answer either way (the caller decides what a failure is).
async function waitFor(check, pollMs = 40) {
  const until = Date.now() + Patience * 1000;
  for (;;) {
    const last = await check();
    if ((last && last.done !== false) || Date.now() > until) return last;
    await sleep(pollMs);
  }
}

// [SECTION] The site's server and the host's programs
// web/serve.js on the folder SITE at a free port, started with spawn's
// `options` (its messages go to the test's standard error): {server,
// address} once it printed its address; an error if it ends or cannot
// start before that.
function startServer(site, options = {}) {
  return new Promise((resolve, reject) => {
    const server = spawn(process.execPath, [path.join(__dirname, '..', '..', 'web', 'serve.js'), site, '0'],
                         {stdio: ['ignore', 'pipe', 'inherit'], ...options});
    let text = '';
    server.stdout.on('data', (d) => {
      text += d;
      if (text.includes('\n')) resolve({server, address: text.split('\n')[0].trim()});
    });
    server.on('error', (e) => reject(new Error(`web/serve.js did not start: ${e.message}`)));
    server.on('exit', (code) => reject(new Error(`web/serve.js ended with ${code} before it gave its address`)));
  });
}

// The host program FILE headless under the script file, in folder cwd,
// with exactly these VPC_ settings (the caller's own VPC_ variables left
// out): its exit code and its output lines (stdout, then stderr).
function runHost(file, settings, scriptFile, cwd) {
  const env = {};
  for (const [key, value] of Object.entries(process.env)) if (!key.startsWith('VPC_')) env[key] = value;
  Object.assign(env, settings, {VPC_SCRIPT: scriptFile});
  const run = spawnSync(path.resolve(file), [], {cwd, env, encoding: 'utf8', timeout: Patience * 2000});
  if (run.error) throw new CaseFailure(`the host's ${path.basename(file)} under ${scriptFile}: ${run.error.message}`);
  const lines = (text) => text.split('\n').filter((line, i, all) => i < all.length - 1 || line !== '');
  return {code: run.status, output: lines(run.stdout).concat(lines(run.stderr))};
}

module.exports = {Patience, refuse, readArguments, expectFiles, skip, fail, CaseFailure, runCases, runTest,
                  sleep, waitFor, startServer, runHost};
