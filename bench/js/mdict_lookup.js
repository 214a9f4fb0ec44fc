// mdict_lookup.js -- the js-mdict reference of bench/mdict_vs_js.sh: opens
// an .mdx with js-mdict 7 and times, in this process, an exact lookup with
// the record read for each word of a list (one a line), twice over (the
// first pass finds every block cold, the second as its caches leave it).
// Prints "open_ms N", "pass1_us N", "pass2_us N" and "found N".
// Usage: node mdict_lookup.js <file.mdx> <words.txt>
'use strict';
const fs = require('fs');
const { MDX } = require('js-mdict');

const [mdxPath, wordsPath] = process.argv.slice(2);
const words = fs.readFileSync(wordsPath, 'utf8').split('\n').filter((w) => w.length > 0);
let t0 = process.hrtime.bigint();
const dict = new MDX(mdxPath);
const openMs = Number(process.hrtime.bigint() - t0) / 1e6;
function pass() {
  let found = 0;
  const start = process.hrtime.bigint();
  for (const w of words) {
    const r = dict.lookup(w);
    if (r && r.definition) found += 1;
  }
  return [Number(process.hrtime.bigint() - start) / 1e3 / words.length, found];
}
const [p1, found] = pass();
const [p2] = pass();
console.log(`open_ms ${openMs.toFixed(3)}`);
console.log(`pass1_us ${p1.toFixed(2)}`);
console.log(`pass2_us ${p2.toFixed(2)}`);
console.log(`found ${found}`);
