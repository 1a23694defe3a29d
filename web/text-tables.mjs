// The character tables of the engine's text layout (engine/text/text_tables.hpp) as the data
// file the browser build reads instead of carrying them in its code: the line-break classes
// and wide characters (the generated line_break_table.inc) and the font advances
// (engine/text/font_advances.inc), read from the same sources the desktop build compiles.
import fs from 'node:fs';
import { pathToFileURL } from 'node:url';

function leb(out, n) {
  do {
    let b = n & 0x7f;
    n >>>= 7;
    if (n) b |= 0x80;
    out.push(b);
  } while (n);
}

// The entries of `name`'s array in a table source: [first, last, third] per entry.
function entries(text, name) {
  const start = text.indexOf(' ' + name + '[]');
  if (start < 0) throw new Error('no table ' + name);
  const body = text.slice(start, text.indexOf('};', start));
  return [...body.matchAll(/\{(0x[0-9a-fA-F]+|\d+),\s*(0x[0-9a-fA-F]+|\d+)(?:,\s*([A-Za-z0-9_:]+))?\}/g)]
    .map((m) => [Number(m[1]), Number(m[2]), m[3]]);
}

export function textTables({ lineBreakHeader, lineBreakTable, fontAdvances }) {
  const header = fs.readFileSync(lineBreakHeader, 'utf8');
  const enumBody = /enum class LineBreakClass[^{]*\{([^}]*)\}/.exec(header)[1];
  const classes = enumBody.split(',').map((s) => s.trim()).filter(Boolean);
  const breaks = fs.readFileSync(lineBreakTable, 'utf8');
  const advances = fs.readFileSync(fontAdvances, 'utf8');
  const out = [...Buffer.from('RET1')];
  const table = (rows, third) => {
    leb(out, rows.length);
    let end = 0;
    for (const [first, last, value] of rows) {
      if (first < end || last < first) throw new Error('the table is not sorted at ' + first);
      leb(out, first - end);
      leb(out, last - first);
      if (third) leb(out, third(value));
      end = last + 1;
    }
  };
  table(entries(breaks, 'kLineBreakRanges'), (v) => {
    const i = classes.indexOf(v.replace('LineBreakClass::', ''));
    if (i < 0) throw new Error('unknown line-break class ' + v);
    return i;
  });
  table(entries(breaks, 'kEastAsianWideRanges'));
  table(entries(breaks, 'kUnassignedPictographRanges'));
  for (const name of ['kRegularAdvances', 'kRegularChineseAdvances', 'kBoldAdvances', 'kBoldChineseAdvances'])
    table(entries(advances, name), Number);
  return Buffer.from(out);
}

// node web/text-tables.mjs LINE_BREAK_HPP LINE_BREAK_TABLE_INC FONT_ADVANCES_INC OUT
if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [lineBreakHeader, lineBreakTable, fontAdvances, out] = process.argv.slice(2);
  fs.writeFileSync(out, textTables({ lineBreakHeader, lineBreakTable, fontAdvances }));
}
