// serve_test.js - web/serve.js, the static server of the site: it serves
// the files of its folder and nothing else. node serve_test.js
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const http = require('http');
const {spawnSync} = require('child_process');
const {readArguments, fail, runTest, startServer} = require('./harness');

readArguments([]);
const serve = path.join(__dirname, '..', '..', 'web', 'serve.js');

// A site with a page, a wasm file, a folder with an index and a file no one
// may read, and beside it a secret that links from inside the site point at.
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'mouselib-serve-'));
const site = path.join(work, 'site');
fs.mkdirSync(path.join(site, 'sub'), {recursive: true});
fs.writeFileSync(path.join(site, 'page.html'), '<p>page</p>');
fs.writeFileSync(path.join(site, 'prog.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d]));
fs.writeFileSync(path.join(site, 'sub', 'index.html'), 'index');
fs.writeFileSync(path.join(work, 'secret.txt'), 'secret');
fs.symlinkSync(path.join(work, 'secret.txt'), path.join(site, 'link.txt'));
fs.symlinkSync(work, path.join(site, 'up'));
fs.writeFileSync(path.join(site, 'locked.html'), 'locked', {mode: 0o000});
fs.chmodSync(work, 0o755);   // for a server that runs as nobody (below)

// serve.js on the site, started with spawn's options: the port it listens
// on, 0 when it printed no address as its first line (what it printed or
// why it did not start, if anything).
async function serveSite(options) {
  try {
    const {server, address} = await startServer(site, options);
    const m = /^http:\/\/127\.0\.0\.1:([0-9]+)\/$/.exec(address);
    return {server, port: m ? Number(m[1]) : 0, address};
  } catch (e) {
    return {server: null, port: 0, address: `(${e.message})`};
  }
}

// Each request of cases, [method, path, status, content type (start), body
// or null for any], on the server at port.
async function check(port, cases) {
  for (const [method, target, status, type, body] of cases) {
    const got = await request(port, method, target);
    if (got.status !== status || !got.type.startsWith(type) || (body !== null && got.body !== body)) {
      fail(`${method} ${target}: expected ${status} ${type}${body !== null ? ` "${body}"` : ''}, ` +
           `got ${got.status} ${got.type} "${got.body.slice(0, 40)}"`);
    }
  }
}

function request(port, method, target) {
  return new Promise((resolve) => {
    const r = http.request({host: '127.0.0.1', port, method, path: target}, (response) => {
      let body = '';
      response.on('data', (d) => { body += d; });
      response.on('end', () => resolve({status: response.statusCode, type: response.headers['content-type'] || '', body}));
      // An answer broken off (a server that died in it): what came, and why it ended.
      response.on('error', (e) => resolve({status: response.statusCode, type: response.headers['content-type'] || '',
                                            body: `${body} (${e.message})`}));
    });
    r.on('error', (e) => resolve({status: 0, type: '', body: e.message}));
    r.end();
  });
}

async function main() {
  // Bad arguments: what was wrong, the usage and exit code 2.
  const badArguments = [
    [[], 'usage'],
    [[site, 'eighty'], 'usage'],
    [[site, '70000'], 'usage'],
    [[path.join(work, 'absent')], 'absent: no such folder'],
    [[path.join(site, 'page.html')], 'page.html: not a folder']
  ];
  for (const [args, message] of badArguments) {
    // A server that took the arguments would listen for ever: killed after 10 s.
    const r = spawnSync(process.execPath, [serve, ...args], {encoding: 'utf8', timeout: 10000});
    if (r.status !== 2 || !r.stderr.includes(message) || !/^usage: /m.test(r.stderr)) {
      fail(`serve.js ${args.join(' ')}: expected exit code 2, "${message}" and the usage, ` +
           `got ${r.status}: ${r.stderr.trim()}`);
    }
  }

  const {server, port, address} = await serveSite({});
  if (!port) {
    fail(`expected the address "http://127.0.0.1:PORT/" as the first line, got "${address}"`);
    if (server) server.kill();
    return;
  }
  try {
    await check(port, [
      ['GET', '/page.html', 200, 'text/html', '<p>page</p>'],
      ['GET', '/prog.wasm', 200, 'application/wasm', null],
      ['GET', '/sub/', 200, 'text/html', 'index'],
      ['HEAD', '/page.html', 200, 'text/html', ''],
      ['GET', '/missing.html', 404, 'text/plain', null],
      ['GET', '/sub', 404, 'text/plain', null],                // a folder is no file
      ['GET', '/../secret.txt', 404, 'text/plain', null],
      ['GET', '/%2e%2e/secret.txt', 404, 'text/plain', null],
      ['GET', '/sub/%2e%2e/%2e%2e/secret.txt', 404, 'text/plain', null],
      ['GET', '/link.txt', 404, 'text/plain', null],           // a link out of the folder
      ['GET', '/up/secret.txt', 404, 'text/plain', null],
      ['GET', '/%ZZ', 404, 'text/plain', null],                // no address at all
      ['POST', '/page.html', 405, '', null]
    ]);
  } finally {
    server.kill();
  }

  // A file the server may not open is refused, and the server goes on.
  // Root opens any file, so under root the server runs as nobody; where it
  // cannot start so, only this case is skipped.
  const asRoot = process.getuid() === 0;
  const locked = await serveSite(asRoot ? {uid: 65534, gid: 65534} : {});
  if (!locked.port) {
    if (asRoot) console.log(`SKIPPED: a file without read permission: serve.js did not start as nobody (uid 65534), its message is above ${locked.address}`);
    else fail(`expected the address "http://127.0.0.1:PORT/" as the first line, got "${locked.address}"`);
    return;
  }
  try {
    await check(locked.port, [
      ['GET', '/locked.html', 403, 'text/plain', 'forbidden\n'],
      ['HEAD', '/locked.html', 403, 'text/plain', ''],
      ['GET', '/page.html', 200, 'text/html', '<p>page</p>']
    ]);
  } finally {
    locked.server.kill();
  }
}

runTest(async () => {
  try {
    await main();
  } finally {
    fs.rmSync(work, {recursive: true, force: true});
  }
  return 'serve.js: all cases passed';
});
