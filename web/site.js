// site.js - the site's documents: each Markdown document and each header of
// the list as a page of its own, beside the programs' pages (the web
// build's web/CMakeLists.txt runs it; scripts/web-build).
//
//   node site.js SOURCE SITE PAGE...
//
// SOURCE is the project's folder, SITE the site's folder; each PAGE is
// FILE|DOCUMENT|LABEL: the page FILE made from DOCUMENT (a path in SOURCE:
// .md through markdown.js, .h through reference.js), LABEL its name in the
// bar of every page. A document's links to another document of the list go
// to its page, its images are copied beside the pages; a link to anything
// else the site does not hold stops the build with the document's name.
// Names of the headers' interface link to their reference, from the headers'
// comments and from the documents' `code`. Exit codes: 0 done, 1 a document
// the site cannot show, 2 bad arguments.
'use strict';
const fs = require('fs');
const path = require('path');
const {renderMarkdown, escapeHtml} = require('./markdown');
const {readHeader, headerNames, renderHeader} = require('./reference');

function usage(text) {
  console.error(`site.js: ${text}`);
  console.error('usage: node site.js SOURCE SITE FILE|DOCUMENT|LABEL...');
  process.exit(2);
}

const [source, site, ...pageArgs] = process.argv.slice(2);
if (!source || !site || pageArgs.length === 0) usage('expected a source folder, a site folder and at least one page');
const pages = pageArgs.map((arg) => {
  const parts = arg.split('|');
  if (parts.length !== 3 || !/^[\w.-]+\.html$/.test(parts[0]) || !/\.(md|h)$/.test(parts[1]) || !parts[2]) {
    usage(`expected FILE.html|DOCUMENT.md or .h|LABEL, got '${arg}'`);
  }
  return {file: parts[0], document: parts[1], label: parts[2]};
});
for (const folder of [source, site]) {
  if (!fs.existsSync(folder) || !fs.statSync(folder).isDirectory()) usage(`${folder}: no such folder`);
}

// The bar at the top of every page: the front page and each document.
function bar(current) {
  const links = [['index.html', 'mouselib']].concat(pages.map((p) => [p.file, p.label]));
  return '<nav class="site" aria-label="The site">' + links.map(([file, label]) =>
    `<a href="${file}"${file === current ? ' aria-current="page"' : ''}>${escapeHtml(label)}</a>`).join(' ') + '</nav>';
}

function pageHtml(page, body) {
  return `<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>${escapeHtml(page.label)} - mouselib</title>
<link rel="stylesheet" href="site.css">
<link rel="icon" href="data:,">
</head>
<body>
${bar(page.file)}
<main>
${body}</main>
</body>
</html>
`;
}

// Where a document's link goes: another document's page, or a picture it
// shows, copied into the site (copied: its name there -> the document);
// links out of the site stay as they are.
function documentLink(page, copied) {
  return (url, isImage) => {
    if (/^[a-z]+:/i.test(url) || url.startsWith('#')) return url;
    const [target, fragment] = url.split('#');
    const document = path.posix.normalize(path.posix.join(path.posix.dirname(page.document), target));
    const other = pages.find((p) => p.document === document);
    if (other && !isImage) return other.file + (fragment ? `#${fragment}` : '');
    if (isImage && /\.(png|jpe?g|gif|svg)$/i.test(document) && fs.existsSync(path.join(source, document))) {
      const name = path.posix.basename(document);
      if (copied.has(name) && copied.get(name) !== document) {
        throw new Error(`${page.document}: two images named ${name} (${copied.get(name)}, ${document})`);
      }
      copied.set(name, document);
      return name;
    }
    throw new Error(`${page.document}: a link to ${url} (${document}), which the site does not hold`);
  };
}

function main() {
  const text = (page) => fs.readFileSync(path.join(source, page.document), 'utf8');
  // Every header read first: each name of theirs and the page it is on.
  const headers = new Map();
  const where = new Map();   // name -> "FILE#ID", or null when two headers declare it
  for (const page of pages.filter((p) => p.document.endsWith('.h'))) {
    const header = readHeader(text(page), page.document);
    headers.set(page, header);
    for (const [name, id] of headerNames(header)) where.set(name, where.has(name) ? null : `${page.file}#${id}`);
  }
  const linkFor = (page) => (name) => {
    const at = where.get(name);
    if (!at) return null;
    return at.startsWith(`${page.file}#`) ? at.slice(page.file.length) : at;
  };
  const copied = new Map();  // image file in the site -> its document's file
  const written = [];        // [file, html]: written once every page is made
  for (const page of pages) {
    let body;
    if (headers.has(page)) {
      body = renderHeader(headers.get(page), linkFor(page));
    } else {
      try {
        body = renderMarkdown(text(page), {link: documentLink(page, copied), code: linkFor(page)});
      } catch (e) {
        throw new Error(e.message.startsWith(page.document) ? e.message : `${page.document}, ${e.message}`);
      }
    }
    written.push([page.file, pageHtml(page, body)]);
  }
  for (const [file, html] of written) fs.writeFileSync(path.join(site, file), html);
  for (const [name, document] of copied) fs.copyFileSync(path.join(source, document), path.join(site, name));
}

try {
  main();
} catch (e) {
  console.error(`site.js: ${e.message}`);
  process.exit(1);
}
