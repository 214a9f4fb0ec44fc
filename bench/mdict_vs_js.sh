#!/bin/sh
# mdict_vs_js.sh -- MDict exact lookups with the record read: the MDict
# reader (bench/mdict_bench) against js-mdict 7 (bench/js, installed by
# bench/js/install.sh), both timed inside their own process on the same
# generated dictionary and the same 20,000 random words, in the same run.
# Prints each tool's microseconds per lookup for a first pass (blocks cold)
# and a second pass, and the ratios (target: at most 1.2).
# Usage: mdict_vs_js.sh <mdict_bench> [entries, default 267000]
set -eu
bench=${1:?usage: mdict_vs_js.sh <mdict_bench> [entries]}
entries=${2:-267000}
here=$(cd "$(dirname "$0")" && pwd)
command -v node > /dev/null || { echo "needs node (Debian package nodejs)" >&2; exit 1; }
[ -d "$here/js/node_modules/js-mdict" ] || "$here/js/install.sh" > /dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" "$entries" "$work" > "$work/q.txt" || { cat "$work/q.txt"; exit 1; }
grep -v '^\(open_ms\|pass1_us\|pass2_us\|cache_bytes\) ' "$work/q.txt"
node "$here/js/mdict_lookup.js" "$work/bench.mdx" "$work/words.txt" > "$work/js.txt"
awk '
    FNR == NR { q[$1] = $2; next }
    { j[$1] = $2 }
    END {
        printf "%-28s %12s %12s %12s\n", "20,000 exact lookups", "open ms", "pass 1 us", "pass 2 us";
        printf "%-28s %12.3f %12.2f %12.2f\n", "quillex MDict reader", q["open_ms"], q["pass1_us"], q["pass2_us"];
        printf "%-28s %12.3f %12.2f %12.2f\n", "js-mdict 7 (reference)", j["open_ms"], j["pass1_us"], j["pass2_us"];
        r1 = q["pass1_us"] / j["pass1_us"]; r2 = q["pass2_us"] / j["pass2_us"];
        printf "ratio quillex/js-mdict: pass 1 %.2f, pass 2 %.2f (target: at most 1.2): %s\n", r1, r2,
               (r1 <= 1.2 && r2 <= 1.2) ? "met" : "NOT met";
        printf "quillex block caches after the passes: %d bytes; js-mdict found %d of 20000\n", q["cache_bytes"], j["found"];
    }' "$work/q.txt" "$work/js.txt"
