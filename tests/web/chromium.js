// chromium.js - Debian's chromium for the browser tests, the benchmark and
// the README's picture: where it is, and the flags it starts with.
'use strict';
const fs = require('fs');
const path = require('path');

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

module.exports = {onPath, chromiumPath, chromiumFlags};
