// site_render_test.js - the site's own readers (web/markdown.js,
// web/reference.js) on small inputs, each with the HTML it must give, and
// web/site.js on a small project: its pages, its links between documents,
// and a link the site cannot hold stopping it. No browser:
//
//   node site_render_test.js
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {spawnSync} = require('child_process');
const {readArguments, fail, runTest} = require('./harness');
const web = path.join(__dirname, '..', '..', 'web');
const {renderMarkdown} = require(path.join(web, 'markdown.js'));
const {readHeader, renderHeader} = require(path.join(web, 'reference.js'));

readArguments([]);

function check(name, expected, got) {
  if (got !== expected) fail(`${name}: expected ${JSON.stringify(expected)}, got ${JSON.stringify(got)}`);
}

// [SECTION] Markdown: [name, input, HTML]. Links go to "to:URL" (images
// "img:URL"); the code span `ResetMouse` is a name of the reference.
const Markdown = [
  ['a heading with code, its id from its text', '## The `snap` command',
   '<h2 id="the-snap-command">The <code>snap</code> command</h2>\n'],
  ['the same heading twice: the second id numbered', '# A\n\n# A',
   '<h1 id="a">A</h1>\n<h1 id="a-2">A</h1>\n'],
  ['a paragraph: its lines joined, the text escaped', 'a < b &\n"c"',
   '<p>a &lt; b &amp; &quot;c&quot;</p>\n'],
  ['a fenced block: escaped, its language a class', '```cpp\nif (a < b) {}\n\n  x;\n```',
   '<pre><code class="language-cpp">if (a &lt; b) {}\n\n  x;</code></pre>\n'],
  ['an indented block: the blank line inside kept, the last one left out', 'text\n\n    one\n\n    two\n\nafter',
   '<p>text</p>\n<pre><code>one\n\ntwo</code></pre>\n<p>after</p>\n'],
  ['a list: an item over two lines, a blank line between items', '- one\n  two\n\n- three\nafter\n\npara',
   '<ul>\n<li>one two</li>\n<li>three after</li>\n</ul>\n<p>para</p>\n'],
  ['a list ends a paragraph, a heading ends a list', 'para\n- item\n# H',
   '<p>para</p>\n<ul>\n<li>item</li>\n</ul>\n<h1 id="h">H</h1>\n'],
  ['a table: a bar inside code is no cell', '| a | b |\n|---|:-:|\n| `x|y` | *e* |',
   '<table>\n<thead><tr><th>a</th><th>b</th></tr></thead>\n<tbody>\n' +
   '<tr><td><code>x|y</code></td><td><em>e</em></td></tr>\n</tbody>\n</table>\n'],
  ['a line of bars without its rule is text', '| a |\nb',
   '<p>| a | b</p>\n'],
  ['links and images through the site, their text inline', '[the `x` doc](../d/x.md) ![a < b](p.png)',
   '<p><a href="to:../d/x.md">the <code>x</code> doc</a> <img src="img:p.png" alt="a &lt; b"></p>\n'],
  ['a code span that is a name links to the reference, others do not', '`ResetMouse` and `Reset`',
   '<p><a href="#ResetMouse"><code>ResetMouse</code></a> and <code>Reset</code></p>\n'],
  ['strong and em; a lone star and back quotes in double ones stay', '**bold** *it* 2 * 3 `` a`b ``',
   '<p><strong>bold</strong> <em>it</em> 2 * 3 <code>a`b</code></p>\n'],
  ['HTML comments left out, also over lines', '<!-- guide file: main.cpp -->\ntext\n<!-- one\ntwo -->',
   '<p>text</p>\n']
];

// Markdown the reader refuses: [name, input, message].
const BadMarkdown = [
  ['a fence never closed', 'a\n\n```\ncode', 'line 3: a code block that never ends'],
  ['a comment never closed', '<!-- open\ntext', 'line 2: an HTML comment that never ends']
];

const markdownOptions = {
  link: (url, isImage) => `${isImage ? 'img' : 'to'}:${url}`,
  code: (text) => (text === 'ResetMouse' ? '#ResetMouse' : null)
};
for (const [name, input, html] of Markdown) {
  try {
    check(`markdown, ${name}`, html, renderMarkdown(input, markdownOptions));
  } catch (e) {
    fail(`markdown, ${name}: expected ${JSON.stringify(html)}, got the error ${e.message}`);
  }
}
for (const [name, input, message] of BadMarkdown) {
  let got = 'no error';
  try { renderMarkdown(input, markdownOptions); } catch (e) { got = e.message; }
  check(`markdown, ${name}`, message, got);
}

// [SECTION] Headers: [name, header, HTML of its page]. Names link to
// "ref:NAME" when they are Go, Stop or Pair (a name of another header).
const Contents = (...sections) => '<nav class="contents" aria-label="Sections"><ul>\n' +
  sections.map(([id, title]) => `<li><a href="#${id}">${title}</a></li>\n`).join('') + '</ul></nav>\n';
const Headers = [
  ['the opening, a section, functions with and without a comment; the include guard left out',
   '// a.h - the thing: it does\n// things.\n//\n// More of it.\n#ifndef A_H\n#define A_H\n\n' +
   '// [SECTION] Calls\nvoid Go(int16_t N);  // go N steps; see Stop\nvoid Stop();\n#endif\n',
   '<h1><code>a.h</code></h1>\n<p>The thing: it does things.</p>\n<p>More of it.</p>\n' + Contents(['calls', 'Calls']) +
   '<section>\n<h2 id="calls">Calls</h2>\n<dl class="declarations">\n' +
   '<dt><code>void <span class="name" id="Go">Go</span>(int16_t N)</code></dt><dd>go N steps; see <a href="ref:Stop">Stop</a></dd>\n' +
   '<dt><code>void <span class="name" id="Stop">Stop</span>()</code></dt>\n</dl>\n</section>\n'],
  ['a struct: the comment above it, a group of members, two names in one line; a static_assert left out',
   '// s.h - s\n#ifndef S_H\n// [SECTION] Types\n// Two points.\nstruct Pair {\n    // -- the first\n    int16_t  X, Y;   // where\n' +
   '    Pair*    Next;\n};\nstatic_assert(sizeof(Pair) == 6, "Pair (6 bytes)");\n',
   '<h1><code>s.h</code></h1>\n<p>S</p>\n' + Contents(['types', 'Types']) +
   '<section>\n<h2 id="types">Types</h2>\n<div class="type">\n<h3 id="Pair"><code>struct Pair</code></h3>\n' +
   '<p>Two points.</p>\n<h4>the first</h4>\n<dl class="declarations">\n' +
   '<dt><code>int16_t <span class="name" id="Pair.X">X</span>, <span class="name" id="Pair.Y">Y</span></code></dt><dd>where</dd>\n' +
   '<dt><code><a href="ref:Pair">Pair</a>* <span class="name" id="Pair.Next">Next</span></code></dt>\n</dl>\n</div>\n</section>\n'],
  ['enums: named, a line each; anonymous with its caption; on one line',
   '// e.h - e\n// [SECTION] Numbers\nenum Colour {\n    Red   = 1,   // warm\n    Blue  = 2\n};\n\n' +
   'enum {  // sizes\n    Small = 0, Large = 9\n};\nenum { Only = 32767 };\n',
   '<h1><code>e.h</code></h1>\n<p>E</p>\n' + Contents(['numbers', 'Numbers']) +
   '<section>\n<h2 id="numbers">Numbers</h2>\n' +
   '<div class="type">\n<h3 id="Colour"><code>enum Colour</code></h3>\n<dl class="declarations">\n' +
   '<dt><code><span class="name" id="Red">Red</span> = 1</code></dt><dd>warm</dd>\n' +
   '<dt><code><span class="name" id="Blue">Blue</span> = 2</code></dt>\n</dl>\n</div>\n' +
   '<div class="type">\n<h3><code>enum</code></h3>\n<p>sizes</p>\n<dl class="declarations">\n' +
   '<dt><code><span class="name" id="Small">Small</span> = 0, <span class="name" id="Large">Large</span> = 9</code></dt>\n</dl>\n</div>\n' +
   '<div class="type">\n<h3><code>enum</code></h3>\n<dl class="declarations">\n' +
   '<dt><code><span class="name" id="Only">Only</span> = 32767</code></dt>\n</dl>\n</div>\n</section>\n'],
  ['prose: code lines, `quotes`, the header\'s own index left out; extern, #define and #include rows, but the guard',
   '// p.h - p\n//\n// Index of this header\n//   [SECTION] Use\n//\n// [SECTION] Use\n//\n// Call Go first:\n//\n' +
   '//     Go(1);\n//\n// Then `Stop` < all.\n#ifndef P_H\n#define P_H\n#include "x.h"\n#define P_MAX 3\n#define P_FLAG\nextern const Pair Table[4]; // the pairs\n',
   '<h1><code>p.h</code></h1>\n<p>P</p>\n' + Contents(['use', 'Use']) +
   '<section>\n<h2 id="use">Use</h2>\n<p>Call <a href="ref:Go">Go</a> first:</p>\n' +
   '<pre><code><a href="ref:Go">Go</a>(1);</code></pre>\n<p>Then <code><a href="ref:Stop">Stop</a></code> &lt; all.</p>\n' +
   '<dl class="declarations">\n<dt><code>#include &quot;x.h&quot;</code></dt>\n' +
   '<dt><code>#define <span class="name" id="P_MAX">P_MAX</span> 3</code></dt>\n' +
   '<dt><code>#define <span class="name" id="P_FLAG">P_FLAG</span></code></dt>\n' +
   '<dt><code>const <a href="ref:Pair">Pair</a> <span class="name" id="Table">Table</span>[4]</code></dt><dd>the pairs</dd>\n' +
   '</dl>\n</section>\n']
];

// Headers the reader refuses: [name, header, message].
const BadHeaders = [
  ['no opening comment', '#ifndef X_H\n', 'x.h, line 1: expected the opening comment "NAME - what it is"'],
  ['a declaration it cannot read', '// x.h - x\nint Strange = 3;\n', 'x.h, line 2: cannot read this declaration: int Strange = 3;'],
  ['a declaration that never ends', '// x.h - x\nstruct S {\n    int A;\n', 'x.h, line 2: a declaration that never ends'],
  ['two members on one line', '// x.h - x\nstruct S {\n    int A; int B\n};\n', "x.h, line 3: expected one member a line, ending in ';': int A; int B"],
  ['a directive it cannot read', '// x.h - x\n#if FOO\n', 'x.h, line 2: cannot read this directive: #if FOO'],
  ['a struct on one line', '// x.h - x\nstruct S { int A; };\n', 'x.h, line 2: expected the members between the lines of "struct {" and "};"'],
  ['an enumerator it cannot read', '// x.h - x\nenum { A = (1 << 2) };\n', 'x.h, line 2: cannot read the enumerator: A = (1 << 2)'],
  ['a section twice', '// x.h - x\n// [SECTION] A\n// [SECTION] A\n', 'x.h, line 3: a second section "A"']
];

const linkFor = (name) => (['Go', 'Stop', 'Pair'].includes(name) ? `ref:${name}` : null);
for (const [name, text, html] of Headers) {
  try {
    const header = readHeader(text, /\/\/ (\S+)/.exec(text)[1]);
    check(`header, ${name}`, html, renderHeader(header, linkFor));
  } catch (e) {
    fail(`header, ${name}: expected ${JSON.stringify(html)}, got the error ${e.message}`);
  }
}
for (const [name, text, message] of BadHeaders) {
  let got = 'no error';
  try { readHeader(text, 'x.h'); } catch (e) { got = e.message; }
  check(`header, ${name}`, message, got);
}

// [SECTION] site.js on a small project: [name, documents, PAGE arguments,
// exit code, what it writes to standard error (a part), files it must
// make and a part of each].
const Sites = [
  ['a guide linking the script language and showing a picture, names linked to the reference',
   {'g/README.md': '# Guide\n\nSee [the scripts](../d/s.md#keys), `Go`.\n\n![pic](../d/p.png)\n',
    'd/s.md': '# Scripts\n\n## Keys\n', 'd/p.png': 'png', 'a.h': '// a.h - a\nvoid Go();   // go\n'},
   ['guide.html|g/README.md|Guide', 'scripts.html|d/s.md|Scripts', 'a.h.html|a.h|a.h'], 0, '',
   {'guide.html': '<p>See <a href="scripts.html#keys">the scripts</a>, <a href="a.h.html#Go"><code>Go</code></a>.</p>',
    'p.png': 'png', 'a.h.html': '<a href="index.html">mouselib</a> <a href="guide.html">Guide</a>'}],
  ['a link to a file the site does not hold stops it, naming the document',
   {'g.md': '# G\n\n[licence](LICENSE)\n'}, ['g.html|g.md|G'], 1,
   'site.js: g.md: a link to LICENSE (LICENSE), which the site does not hold', {}],
  ['a header it cannot read stops it, naming the line',
   {'b.h': '// b.h - b\nint X = 1;\n'}, ['b.h.html|b.h|b.h'], 1, 'site.js: b.h, line 2: cannot read this declaration', {}],
  ['a page argument without its label', {}, ['g.html|g.md'], 2, "expected FILE.html|DOCUMENT.md or .h|LABEL, got 'g.html|g.md'", {}]
];

for (const [name, documents, pageArgs, code, message, made] of Sites) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'mouselib-site-'));
  try {
    const source = path.join(work, 'source'), site = path.join(work, 'site');
    fs.mkdirSync(site, {recursive: true});
    for (const [file, text] of Object.entries(documents)) {
      fs.mkdirSync(path.dirname(path.join(source, file)), {recursive: true});
      fs.writeFileSync(path.join(source, file), text);
    }
    fs.mkdirSync(source, {recursive: true});
    const run = spawnSync(process.execPath, [path.join(web, 'site.js'), source, site, ...pageArgs], {encoding: 'utf8'});
    if (run.status !== code || !run.stderr.includes(message)) {
      fail(`site.js, ${name}: expected exit code ${code} and "${message}", got ${run.status} and "${run.stderr.trim()}"`);
    }
    for (const [file, part] of Object.entries(made)) {
      const got = fs.existsSync(path.join(site, file)) ? fs.readFileSync(path.join(site, file), 'utf8') : null;
      if (got === null || !got.includes(part)) fail(`site.js, ${name}: expected ${file} with "${part}", got ${got === null ? 'no such file' : got}`);
    }
    if (code !== 0 && fs.readdirSync(site).length) fail(`site.js, ${name}: expected no page written, got ${fs.readdirSync(site).join(', ')}`);
  } finally {
    fs.rmSync(work, {recursive: true, force: true});
  }
}

const cases = Markdown.length + BadMarkdown.length + Headers.length + BadHeaders.length + Sites.length;
runTest(async () => `ok   ${cases} cases`);
