// reference.js - a header's interface as a reference page, from the
// header's own comments (site.js makes mouse.h.html and graph.h.html).
//
// What it reads, in the headers' own style: the opening comment ("NAME -
// what it is", then paragraphs; its "Index of this header" is left out: the
// page has its contents), "// [SECTION] Title" lines, each starting a
// section, comment paragraphs (lines indented four blanks are code), and the
// declarations: functions, extern variables, structs and enums with their
// members, #define constants and #includes, each with the comment at its
// end of line. The include guard and static_asserts are checks, not
// interface: left out. Anything else stops the build with its line.
//
//   readHeader(text, file) -> header (the model below)
//   headerNames(header) -> [[name, id], ...]: what other pages may link to
//   renderHeader(header, linkFor) -> html; linkFor(name) -> href or null
'use strict';
const {escapeHtml, slug} = require('./markdown');

function fail(file, line, text) {
  throw new Error(`${file}, line ${line}: ${text}`);
}

// A line's code and its end-of-line comment (a "//" outside a string).
function splitComment(line) {
  let inString = false;
  for (let i = 0; i < line.length; i++) {
    if (line[i] === '"' && line[i - 1] !== '\\') inString = !inString;
    if (!inString && line.startsWith('//', i)) return [line.slice(0, i).trimEnd(), line.slice(i + 2).trim()];
  }
  return [line.trimEnd(), ''];
}

// Comment lines (without "//" and one blank) as paragraphs: runs of text
// lines and runs of code lines (indented four blanks), split at empty lines.
function paragraphs(lines) {
  const out = [];
  let current = null;
  for (const line of lines) {
    if (line.trim() === '') { current = null; continue; }
    const code = /^ {4}/.test(line);
    if (!current || current.code !== code) out.push(current = {code, lines: []});
    current.lines.push(code ? line.slice(4) : line.trim());
  }
  return out;
}

const SectionLine = /^\[SECTION\] (.+)$/;

// The names a declarator list declares: "int16_t X, Y" -> X, Y;
// "const CursorShape GraphicsCursors[19]" -> GraphicsCursors.
function declaratorNames(code) {
  return code.split(',').map((part) => {
    const m = /(\w+)\s*(\[[^\]]*\]\s*)*$/.exec(part.trim());
    return m ? m[1] : null;
  });
}

// How much deeper in braces and parentheses a line of code ends than it
// starts (string literals left out).
function depthChange(code) {
  const bare = code.replace(/"(\\.|[^"\\])*"/g, '""');
  return (bare.match(/[{(]/g) || []).length - (bare.match(/[})]/g) || []).length;
}

// A line of enumerators ("A = 1, B,") as a member of its enum.
function enumeratorLine(file, code, comment, line) {
  const enumerators = code.split(',').map((e) => e.trim().replace(/\s+/g, ' ')).filter(Boolean);
  for (const e of enumerators) if (!/^\w+( = [-\w]+)?$/.test(e)) fail(file, line, `cannot read the enumerator: ${e}`);
  return {enumerators, names: enumerators.map((e) => /^\w+/.exec(e)[0]), comment, line};
}

// One statement (its lines: {code, comment, line}) as an item of the model.
function readStatement(file, lines) {
  const code = lines.map((l) => l.code.trim()).join(' ').replace(/\s+/g, ' ');
  const at = lines[0].line;
  const comment = lines.map((l) => l.comment).filter(Boolean).join(' ');
  let m;
  if (/^static_assert\s*\(/.test(code)) return null;
  if ((m = /^(struct|enum)\s*(\w*)\s*\{.*\}\s*;$/.exec(code))) {
    const [, keyword, name] = m;
    if (keyword === 'struct' && !name) fail(file, at, 'a struct without a name');
    const members = [];
    for (const l of lines.slice(1, -1)) {
      if (!l.code.trim()) {
        members.push({group: l.comment.replace(/^-+\s*/, '')});
      } else if (keyword === 'struct') {
        if (!/;$/.test(l.code.trim())) fail(file, l.line, `expected one member a line, ending in ';': ${l.code.trim()}`);
        const declared = l.code.trim().replace(/;$/, '').replace(/\s+/g, ' ');
        const names = declaratorNames(declared);
        if (names.includes(null)) fail(file, l.line, `cannot read the member's name: ${l.code.trim()}`);
        members.push({code: declared, names, comment: l.comment, line: l.line});
      } else {
        members.push(enumeratorLine(file, l.code, l.comment, l.line));
      }
    }
    // A one-line enum: its enumerators are on the opening line.
    if (lines.length === 1 && keyword === 'enum') {
      members.push(enumeratorLine(file, /\{(.*)\}/.exec(code)[1], '', at));
    } else if (lines.length === 1 || /\{\s*\S/.test(lines[0].code) || /\S\s*\}/.test(lines[lines.length - 1].code)) {
      fail(file, at, `expected the members between the lines of "${keyword} {" and "};"`);
    }
    return {kind: 'type', keyword, name, caption: lines[0].comment, members, line: at};
  }
  if ((m = /^extern (.+);$/.exec(code))) {
    const names = declaratorNames(m[1]);
    if (names.length !== 1 || !names[0]) fail(file, at, `cannot read the variable: ${code}`);
    return {kind: 'row', code: m[1], names, comment, line: at};
  }
  if ((m = /^[\w\s*&:]*?\b(\w+)\s*\(([^()]*)\)\s*;$/.exec(code)) && !/^(return|typedef)\b/.test(code)) {
    return {kind: 'row', code: code.replace(/;$/, ''), names: [m[1]], comment, line: at};
  }
  fail(file, at, `cannot read this declaration: ${code}`);
}

function readHeader(text, file) {
  const lines = text.replace(/\r\n/g, '\n').split('\n');
  let n = 0;
  // The opening comment: "NAME - summary" and its paragraphs and sections.
  const opening = [];
  while (n < lines.length && /^\/\//.test(lines[n])) opening.push(lines[n++].replace(/^\/\/ ?/, ''));
  const first = /^(\S+) - (.*)$/.exec(opening[0] || '');
  if (!first) fail(file, 1, 'expected the opening comment "NAME - what it is"');
  // The summary: the opening's first paragraph after "NAME - ".
  let summaryEnd = 1;
  while (summaryEnd < opening.length && opening[summaryEnd].trim() !== '' && !SectionLine.test(opening[summaryEnd])) summaryEnd++;
  const summary = [first[2]].concat(opening.slice(1, summaryEnd).map((l) => l.trim())).join(' ');
  const header = {file, summary, intro: [], sections: []};
  let section = null;
  let prose = [];
  const add = (item) => (section ? section.items : header.intro).push(item);
  const flushProse = () => {
    const kept = paragraphs(prose).filter((p) => !isIndex(p));
    if (kept.length) add({kind: 'prose', paragraphs: kept});
    prose = [];
  };
  const startSection = (title, line) => {
    flushProse();
    section = {title, id: slug(title), items: [], line};
    if (header.sections.some((s) => s.id === section.id)) fail(file, line, `a second section "${title}"`);
    header.sections.push(section);
  };
  for (let i = summaryEnd; i < opening.length; i++) {
    const m = SectionLine.exec(opening[i]);
    if (m) startSection(m[1], i + 1); else prose.push(opening[i]);
  }
  flushProse();

  // The declarations: statements, and the comment lines before each.
  let statement = [];
  let depth = 0;
  let guard = null;
  for (; n < lines.length; n++) {
    const [code, comment] = splitComment(lines[n]);
    const line = n + 1;
    if (statement.length) {
      statement.push({code, comment, line});
      depth += depthChange(code);
      if (depth === 0 && /;$/.test(code.trim())) {
        flushStatement();
      }
      continue;
    }
    if (!code && !comment) {
      flushProse();
      continue;
    }
    if (!code) {
      const m = SectionLine.exec(lines[n].replace(/^\/\/ ?/, ''));
      if (m) startSection(m[1], line); else prose.push(lines[n].replace(/^\/\/ ?/, ''));
      continue;
    }
    if (code.startsWith('#')) {
      readDirective(code, comment, line);
      continue;
    }
    statement = [{code, comment, line}];
    depth = depthChange(code);
    if (depth === 0 && /;$/.test(code.trim())) flushStatement();
  }
  if (statement.length) fail(file, statement[0].line, 'a declaration that never ends');
  flushProse();
  return header;

  function flushStatement() {
    const item = readStatement(file, statement);
    statement = [];
    if (!item) { prose = []; return; }
    // The comment just above a struct or an enum is its description.
    if (item.kind === 'type') {
      item.lead = paragraphs(prose);
      prose = [];
    } else {
      flushProse();
    }
    if (item.kind === 'row') addRow(item); else add(item);
  }
  // Rows one after another make one list.
  function addRow(row) {
    const items = section ? section.items : header.intro;
    const last = items[items.length - 1];
    if (last && last.kind === 'rows') last.rows.push(row); else items.push({kind: 'rows', rows: [row]});
  }

  // The include guard (#ifndef G, #define G, #endif) is left out; a
  // constant and an include are rows.
  function readDirective(code, comment, line) {
    let m;
    if ((m = /^#ifndef (\w+)$/.exec(code)) && guard === null) { guard = m[1]; return; }
    if (code === `#define ${guard}` || code === '#endif') return;
    if ((m = /^#define (\w+)( .+)?$/.exec(code)) || (m = /^#include ([<"].+[>"])$/.exec(code))) {
      flushProse();
      addRow({kind: 'row', code, names: code.startsWith('#define') ? [m[1]] : [], comment, line});
      return;
    }
    fail(file, line, `cannot read this directive: ${code}`);
  }
  // The header's own index: a first line, then "[SECTION] Title" lines.
  function isIndex(p) {
    return !p.code && p.lines.length > 1 && p.lines.slice(1).every((l) => SectionLine.test(l));
  }
}

// [SECTION] What other pages may link to

function allItems(header) {
  return header.intro.concat(...header.sections.map((s) => s.items));
}

// Each declared name and its id: functions, variables, constants, types and
// enumerators by their names, a struct's members as STRUCT.MEMBER.
function headerNames(header) {
  const names = [];
  for (const item of allItems(header)) {
    if (item.kind === 'rows') {
      for (const row of item.rows) for (const name of row.names) names.push([name, name]);
    } else if (item.kind === 'type') {
      if (item.name) names.push([item.name, item.name]);
      for (const member of item.members) {
        for (const name of member.names || []) {
          names.push([item.keyword === 'struct' ? `${item.name}.${name}` : name, item.keyword === 'struct' ? `${item.name}.${name}` : name]);
        }
      }
    }
  }
  const seen = new Set();
  for (const [name] of names) {
    if (seen.has(name)) throw new Error(`${header.file}: "${name}" is declared twice`);
    seen.add(name);
  }
  return names;
}

// [SECTION] The page

// Escaped text with every name linkFor knows (a whole word) made a link,
// but for the names in `own`.
function linkNames(text, linkFor, own = []) {
  return escapeHtml(text).replace(/\b[A-Za-z_]\w*\b/g, (word) => {
    const href = own.includes(word) ? null : linkFor(word);
    return href ? `<a href="${escapeHtml(href)}">${word}</a>` : word;
  });
}

// A comment's text: `code` in back quotes, names linked.
function proseHtml(text, linkFor) {
  return text.split(/(`[^`]+`)/).map((part) =>
    /^`.*`$/.test(part) ? `<code>${linkNames(part.slice(1, -1), linkFor)}</code>` : linkNames(part, linkFor)).join('');
}

function paragraphsHtml(list, linkFor) {
  return list.map((p) => p.code
    ? `<pre><code>${linkNames(p.lines.join('\n'), linkFor)}</code></pre>\n`
    : `<p>${proseHtml(p.lines.join(' '), linkFor)}</p>\n`).join('');
}

// A declaration's code with its own names as anchors, the others linked.
function declarationHtml(code, names, ids, linkFor) {
  return escapeHtml(code).replace(/\b[A-Za-z_]\w*\b/g, (word) => {
    const at = names.indexOf(word);
    if (at >= 0) return `<span class="name" id="${escapeHtml(ids[at])}">${word}</span>`;
    const href = linkFor(word);
    return href ? `<a href="${escapeHtml(href)}">${word}</a>` : word;
  });
}

function rowsHtml(rows, linkFor, idOf = (name) => name) {
  return '<dl class="declarations">\n' + rows.map((row) => {
    const code = row.enumerators ? row.enumerators.join(', ') : row.code;
    return `<dt><code>${declarationHtml(code, row.names, row.names.map(idOf), linkFor)}</code></dt>` +
           (row.comment ? `<dd>${proseHtml(row.comment, linkFor)}</dd>` : '') + '\n';
  }).join('') + '</dl>\n';
}

function typeHtml(type, linkFor) {
  const title = type.name
    ? `<h3 id="${escapeHtml(type.name)}"><code>${type.keyword} ${escapeHtml(type.name)}</code></h3>\n`
    : `<h3><code>${type.keyword}</code></h3>\n`;
  let html = `<div class="type">\n${title}`;
  if (type.caption) html += `<p>${proseHtml(type.caption, linkFor)}</p>\n`;
  html += paragraphsHtml(type.lead, linkFor);
  const idOf = type.keyword === 'struct' ? (name) => `${type.name}.${name}` : (name) => name;
  let rows = [];
  const flush = () => { if (rows.length) html += rowsHtml(rows, linkFor, idOf); rows = []; };
  for (const member of type.members) {
    if (member.group !== undefined) {
      flush();
      html += `<h4>${proseHtml(member.group, linkFor)}</h4>\n`;
    } else {
      rows.push(member);
    }
  }
  flush();
  return html + '</div>\n';
}

function itemsHtml(items, linkFor) {
  return items.map((item) => item.kind === 'prose' ? paragraphsHtml(item.paragraphs, linkFor)
    : item.kind === 'rows' ? rowsHtml(item.rows, linkFor)
    : typeHtml(item, linkFor)).join('');
}

function renderHeader(header, linkFor) {
  let html = `<h1><code>${escapeHtml(header.file)}</code></h1>\n`;
  html += `<p>${proseHtml(header.summary.charAt(0).toUpperCase() + header.summary.slice(1), linkFor)}</p>\n`;
  html += itemsHtml(header.intro, linkFor);
  html += '<nav class="contents" aria-label="Sections"><ul>\n' +
          header.sections.map((s) => `<li><a href="#${s.id}">${escapeHtml(s.title)}</a></li>\n`).join('') + '</ul></nav>\n';
  for (const s of header.sections) {
    html += `<section>\n<h2 id="${s.id}">${escapeHtml(s.title)}</h2>\n${itemsHtml(s.items, linkFor)}</section>\n`;
  }
  return html;
}

module.exports = {readHeader, headerNames, renderHeader};
