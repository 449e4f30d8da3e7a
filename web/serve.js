// serve.js - a static web server of one folder on 127.0.0.1, for trying the
// site and for its tests: node serve.js FOLDER [PORT]. PORT 0 (the default)
// takes a free one. It prints the address ("http://127.0.0.1:PORT/") as its
// first line once it listens. GET and HEAD of the folder's files only:
// a path that leaves the folder, or names no file, is 404; a file that
// cannot be opened is 403 (no permission) or 500, and the server goes on.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const Types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm', '.png': 'image/png'
};

function usage(problem) {
  if (problem) console.error(`serve.js: ${problem}`);
  console.error('usage: node serve.js FOLDER [PORT]   (PORT 0..65535; 0: a free one)');
  process.exit(2);
}

const [folderArg, portArg = '0'] = process.argv.slice(2);
if (!folderArg || !/^[0-9]+$/.test(portArg) || Number(portArg) > 65535) usage();
let root;
try {
  root = fs.realpathSync(folderArg);
} catch (e) {
  usage(`${folderArg}: ${e.code === 'ENOENT' ? 'no such folder' : e.message}`);
}
if (!fs.statSync(root).isDirectory()) usage(`${folderArg}: not a folder`);

function fileOf(url) {
  let name;
  try {
    name = decodeURIComponent(new URL(url, 'http://localhost').pathname);
  } catch (e) {
    return null;
  }
  if (name.endsWith('/')) name += 'index.html';
  const file = path.resolve(root, '.' + name);
  if (file !== root && !file.startsWith(root + path.sep)) return null;
  try {
    const real = fs.realpathSync(file);
    if (!real.startsWith(root + path.sep) || !fs.statSync(real).isFile()) return null;
    return real;
  } catch (e) {
    return null;
  }
}

const server = http.createServer((request, response) => {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, {Allow: 'GET, HEAD'});
    response.end();
    return;
  }
  const file = fileOf(request.url);
  if (!file) {
    response.writeHead(404, {'Content-Type': 'text/plain; charset=utf-8'});
    response.end('not found\n');
    return;
  }
  // Opened before the answer, so a file that cannot be read is refused
  // with a status of its own rather than cut off after a 200.
  fs.open(file, 'r', (error, fd) => {
    if (error) {
      const status = error.code === 'EACCES' || error.code === 'EPERM' ? 403 : 500;
      response.writeHead(status, {'Content-Type': 'text/plain; charset=utf-8'});
      response.end(status === 403 ? 'forbidden\n' : `cannot read it: ${error.code}\n`);
      return;
    }
    const stream = fs.createReadStream(null, {fd});
    // A read that fails once the answer has begun can only end the connection.
    stream.on('error', () => response.destroy());
    response.writeHead(200, {
      'Content-Type': Types[path.extname(file)] || 'application/octet-stream',
      'Content-Length': fs.fstatSync(fd).size,
      'Cache-Control': 'no-cache'
    });
    if (request.method === 'HEAD') {
      stream.destroy();
      response.end();
      return;
    }
    stream.pipe(response);
  });
});
server.on('error', (e) => { console.error(`serve.js: ${e.message}`); process.exit(1); });
server.listen(Number(portArg), '127.0.0.1', () => {
  console.log(`http://127.0.0.1:${server.address().port}/`);
});
