// markdown.js - the Markdown of the project's documents as HTML, for the
// site's pages (site.js). It reads what the documents use and nothing more:
// headings, paragraphs, fenced and indented code, lists of "- " items,
// tables, HTML comments (dropped), and inline code, links, images, *em* and
// **strong**. Anything else is text, escaped.
//
//   renderMarkdown(text, {link, code}) -> html
//
// link(url, isImage) gives the href (or src) for a link's target, or throws
// when the site has no such page; code(text) gives an href for an inline
// code span (a name of the reference) or null.
'use strict';

function escapeHtml(text) {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

// A heading's id: its text in lower case, each run of other characters one
// hyphen.
function slug(text) {
  return text.toLowerCase().replace(/[^a-z0-9]+/g, '-').replace(/^-+|-+$/g, '');
}

// Code spans, images, links, strong and em, leftmost first; the rest escaped.
const InlinePattern = new RegExp([
  '(`+)([^`][\\s\\S]*?)\\1(?!`)',          // 1, 2: code
  '!\\[([^\\]]*)\\]\\(([^)\\s]+)\\)',       // 3, 4: image
  '\\[([^\\]]+)\\]\\(([^)\\s]+)\\)',        // 5, 6: link
  '\\*\\*([^*]+)\\*\\*',                    // 7: strong
  '\\*([^*\\s][^*]*)\\*'                    // 8: em
].join('|'));

function renderInline(text, options) {
  let html = '';
  for (;;) {
    const m = InlinePattern.exec(text);
    if (!m) return html + escapeHtml(text);
    html += escapeHtml(text.slice(0, m.index));
    text = text.slice(m.index + m[0].length);
    if (m[2] !== undefined) {
      const inner = m[2].replace(/^ (.*) $/, '$1');
      const href = options.code ? options.code(inner) : null;
      const code = `<code>${escapeHtml(inner)}</code>`;
      html += href ? `<a href="${escapeHtml(href)}">${code}</a>` : code;
    } else if (m[4] !== undefined) {
      html += `<img src="${escapeHtml(options.link(m[4], true))}" alt="${escapeHtml(m[3])}">`;
    } else if (m[6] !== undefined) {
      html += `<a href="${escapeHtml(options.link(m[6], false))}">${renderInline(m[5], options)}</a>`;
    } else if (m[7] !== undefined) {
      html += `<strong>${renderInline(m[7], options)}</strong>`;
    } else {
      html += `<em>${renderInline(m[8], options)}</em>`;
    }
  }
}

// A table row's cells: split at the bars outside code spans.
function tableCells(line) {
  const cells = [];
  let cell = '', inCode = false;
  for (const c of line.trim().replace(/^\|/, '').replace(/\|$/, '')) {
    if (c === '`') inCode = !inCode;
    if (c === '|' && !inCode) {
      cells.push(cell.trim());
      cell = '';
    } else {
      cell += c;
    }
  }
  cells.push(cell.trim());
  return cells;
}

const Heading = /^(#{1,6})\s+(.*?)\s*#*\s*$/;
const Fence = /^```\s*([\w+-]*)\s*$/;
const TableRule = /^\|?\s*:?-+:?\s*(\|\s*:?-+:?\s*)*\|?\s*$/;
const ListItem = /^[-*] +(.*)$/;
const Indented = /^ {4}/;

// Lines that end a paragraph: a heading, a fence, a list item or an HTML
// comment.
function startsBlock(line) {
  return Heading.test(line) || Fence.test(line) || ListItem.test(line) || /^\s*<!--/.test(line);
}

function renderMarkdown(text, options) {
  const lines = text.replace(/\r\n/g, '\n').split('\n');
  const ids = new Set();
  let html = '';
  let i = 0;
  while (i < lines.length) {
    const line = lines[i];
    let m;
    if (/^\s*$/.test(line)) {
      i++;
    } else if (/^\s*<!--/.test(line)) {
      while (i < lines.length && !lines[i].includes('-->')) i++;
      if (i === lines.length) throw new Error(`line ${lines.length}: an HTML comment that never ends`);
      i++;
    } else if ((m = Heading.exec(line))) {
      const level = m[1].length;
      const base = slug(m[2].replace(/[`*]/g, '')) || 'section';
      let id = base;
      for (let n = 2; ids.has(id); n++) id = `${base}-${n}`;
      ids.add(id);
      html += `<h${level} id="${id}">${renderInline(m[2], options)}</h${level}>\n`;
      i++;
    } else if ((m = Fence.exec(line))) {
      const start = i++;
      const code = [];
      while (i < lines.length && !/^```\s*$/.test(lines[i])) code.push(lines[i++]);
      if (i === lines.length) throw new Error(`line ${start + 1}: a code block that never ends`);
      i++;
      const language = m[1] ? ` class="language-${escapeHtml(m[1])}"` : '';
      html += `<pre><code${language}>${escapeHtml(code.join('\n'))}</code></pre>\n`;
    } else if (Indented.test(line)) {
      const code = [];
      while (i < lines.length && (Indented.test(lines[i]) || /^\s*$/.test(lines[i]))) code.push(lines[i++].slice(4));
      while (code.length && code[code.length - 1].trim() === '') code.pop();
      html += `<pre><code>${escapeHtml(code.join('\n'))}</code></pre>\n`;
    } else if (line.startsWith('|') && i + 1 < lines.length && TableRule.test(lines[i + 1])) {
      const head = tableCells(line);
      i += 2;
      html += '<table>\n<thead><tr>' + head.map((c) => `<th>${renderInline(c, options)}</th>`).join('') + '</tr></thead>\n<tbody>\n';
      while (i < lines.length && lines[i].startsWith('|')) {
        html += '<tr>' + tableCells(lines[i++]).map((c) => `<td>${renderInline(c, options)}</td>`).join('') + '</tr>\n';
      }
      html += '</tbody>\n</table>\n';
    } else if (ListItem.test(line)) {
      // Items run on over lines indented or not (but for a new item, a
      // heading, a fence or a comment), and end at a blank line not followed by an item.
      const items = [];
      while (i < lines.length) {
        if ((m = ListItem.exec(lines[i]))) {
          items.push(m[1]);
        } else if (/^\s*$/.test(lines[i])) {
          if (i + 1 < lines.length && ListItem.test(lines[i + 1])) { i++; continue; }
          break;
        } else if (startsBlock(lines[i])) {
          break;
        } else {
          items[items.length - 1] += ' ' + lines[i].trim();
        }
        i++;
      }
      html += '<ul>\n' + items.map((item) => `<li>${renderInline(item, options)}</li>\n`).join('') + '</ul>\n';
    } else {
      const words = [];
      while (i < lines.length && !/^\s*$/.test(lines[i]) && !(words.length && startsBlock(lines[i]))) words.push(lines[i++].trim());
      html += `<p>${renderInline(words.join(' '), options)}</p>\n`;
    }
  }
  return html;
}

module.exports = {renderMarkdown, renderInline, escapeHtml, slug};
