#!/bin/sh
# stardict_vs_sdcv.sh -- whole-process figures of StarDict lookups on a
# generated dictionary of 3,000,000 entries (bench/make_big_stardict.py),
# the StarDict reader alone (`stardict_lookup big.ifo WORD`, built beside
# the benchmarks) against `sdcv -n -e WORD`, in the same run, alternating
# between the two:
#   first open: each tool's offset cache removed before every run;
#   the offset cache each writes (.idx.ebi against sdcv's .idx.oft);
#   a lookup with the cache present: time and peak resident memory.
# Each figure is the median of the runs. Prints the ratios against the
# targets (first open at most sdcv's; cache at most 2x; memory at most
# sdcv's + 2 MB). Then the in-process figures of stardict_bench.
# Usage: stardict_vs_sdcv.sh <stardict_lookup> [stardict_bench] [folder, kept between runs]
set -eu
tool=${1:?usage: stardict_vs_sdcv.sh <stardict_lookup> [stardict_bench] [folder]}
inproc=${2:-}
dir=${3:-${TMPDIR:-/tmp}/quillex-stardict-3m}
here=$(cd "$(dirname "$0")" && pwd)
command -v sdcv > /dev/null || { echo "needs sdcv (Debian package sdcv)" >&2; exit 1; }
[ -f "$dir/big.ifo" ] || python3 "$here/make_big_stardict.py" "$dir" 3000000
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home"
word=$(sed -n 50p "$dir/words.txt")
runs=9
[ -f "$dir/tiny/big.ifo" ] || python3 "$here/make_big_stardict.py" "$dir/tiny" 10
tiny=$(sed -n 5p "$dir/tiny/words.txt")
# Milliseconds of one run of the command given (timed alone), and its peak
# KiB (a second run under /usr/bin/time).
measure() {
    t0=$(date +%s%N)
    "$@" > /dev/null 2>&1 || true
    t1=$(date +%s%N)
    [ -z "${MEASURE_MEMORY:-}" ] || /usr/bin/time -f "%M" -o "$home/t" "$@" > /dev/null 2>&1 || true
    echo "$(( (t1 - t0) / 1000 )) $(cat "$home/t" 2> /dev/null || echo 0)" | awk '{ printf "%.3f %d\n", $1 / 1000, $2 }'
}
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
cold_q() { rm -f "$dir/big.idx.ebi"; measure "$tool" "$dir/big.ifo" "$word"; }
cold_s() { rm -f "$dir/big.idx.oft"; rm -rf "$home/.cache"; measure sdcv -n -e --data-dir "$dir" "$word"; }
warm_q() { measure "$tool" "$dir/big.ifo" "$word"; }
warm_s() { measure sdcv -n -e --data-dir "$dir" "$word"; }
tiny_q() { measure "$tool" "$dir/tiny/big.ifo" "$tiny"; }
tiny_s() { measure sdcv -n -e --data-dir "$dir/tiny" "$tiny"; }
: > "$home/cq"; : > "$home/cs"; : > "$home/wq"; : > "$home/ws"; : > "$home/tq"; : > "$home/ts"
cold_q > /dev/null; cold_s > /dev/null   # the files in the page cache
i=0
while [ $i -lt $runs ]; do
    cold_q >> "$home/cq"; cold_s >> "$home/cs"
    i=$((i + 1))
done
export MEASURE_MEMORY=1
i=0
while [ $i -lt $runs ]; do
    warm_q >> "$home/wq"; warm_s >> "$home/ws"; tiny_q >> "$home/tq"; tiny_s >> "$home/ts"
    i=$((i + 1))
done
oft=$(find "$dir" "$home/.cache" -maxdepth 3 -path "$dir/tiny" -prune -o -name 'big.idx.oft' -print 2> /dev/null | head -1)
ebi_bytes=$(stat -c %s "$dir/big.idx.ebi")
oft_bytes=$(stat -c %s "$oft")
cq=$(cut -d' ' -f1 "$home/cq" | median); cs=$(cut -d' ' -f1 "$home/cs" | median)
wq=$(cut -d' ' -f1 "$home/wq" | median); ws=$(cut -d' ' -f1 "$home/ws" | median)
mq=$(cut -d' ' -f2 "$home/wq" | median); ms=$(cut -d' ' -f2 "$home/ws" | median)
tq=$(cut -d' ' -f1 "$home/tq" | median); ts=$(cut -d' ' -f1 "$home/ts" | median)
bq=$(cut -d' ' -f2 "$home/tq" | median); bs=$(cut -d' ' -f2 "$home/ts" | median)
echo "3,000,000 entries (index $(stat -c %s "$dir/big.idx") bytes); word \"$word\"; median of $runs runs each, alternating"
awk -v cq="$cq" -v cs="$cs" -v wq="$wq" -v ws="$ws" -v mq="$mq" -v ms="$ms" -v eb="$ebi_bytes" -v ob="$oft_bytes" \
    -v tq="$tq" -v ts="$ts" -v bq="$bq" -v bs="$bs" 'BEGIN {
    printf "%-44s %12s %12s %8s\n", "", "reader", "sdcv (ref)", "ratio";
    printf "%-44s %12.3f %12.3f %8.2f\n", "first open and lookup, no offset cache (ms)", cq, cs, cq / cs;
    printf "%-44s %12d %12d %8.2f\n", "offset cache (bytes)", eb, ob, eb / ob;
    printf "%-44s %12.3f %12.3f %8.2f\n", "lookup with the cache (ms)", wq, ws, wq / ws;
    printf "%-44s %12d %12d %8.2f\n", "lookup with the cache, peak memory (KiB)", mq, ms, mq / ms;
    printf "%-44s %12.3f %12.3f %8.2f\n", "lookup in a 10-entry dictionary (ms)", tq, ts, tq / ts;
    printf "%-44s %12d %12d %8.2f\n", "  its peak memory: the program alone (KiB)", bq, bs, bq / bs;
    printf "%-44s %12.3f %12.3f %8.2f\n", "first open over the 10-entry lookup (ms)", cq - tq, cs - ts, (cq - tq) / (cs - ts);
    printf "%-44s %12d %12d\n", "3 million entries over 10 (KiB)", mq - bq, ms - bs;
    printf "target: first open at most sdcv'\''s: %s\n", cq <= cs ? "met" : "NOT met";
    printf "target: offset cache at most 2x sdcv'\''s: %s\n", eb <= 2 * ob ? "met" : "NOT met";
    printf "target: lookup memory at most sdcv'\''s + 2 MB: %s (%+d KiB; the dictionary'\''s part %+d KiB)\n",
           mq <= ms + 2048 ? "met" : "NOT met", mq - ms, (mq - bq) - (ms - bs);
}'
[ -z "$inproc" ] || "$inproc" "$dir/big.ifo"
