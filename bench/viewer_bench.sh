#!/bin/sh
# viewer_bench.sh -- `quillex serve` under 1, 8 and 64 concurrent clients of
# its API (an exact search of all dictionaries, then the entry of its first
# hit) over the sample and test corpus: the sample books and glossary of
# the build tree and the real dictionaries of ../shared/fixtures (DSL
# sources indexed first), over thirty dictionaries in all. Prints lookups
# per second and latency for each, the ratio of 8 clients to 1 (target at
# least 4x) and the 99th percentile at 64 (target at most 20 ms), and the
# memory each further engine of the pool costs (resident size of the
# server with its engines against one with a single engine, after the same
# load). Then the same at 8 clients over a large StarDict (Debian's
# dict-gcide converted by bench/make_gcide_stardict.sh) when it can be made.
# Usage: viewer_bench.sh BUILD_FOLDER [LOOKUPS]
set -eu
build=${1:?usage: viewer_bench.sh BUILD_FOLDER [LOOKUPS]}
lookups=${2:-4000}
here=$(cd "$(dirname "$0")" && pwd)
fixtures="$here/../../shared/fixtures"
work=$(mktemp -d)
pid=""
trap 'kill $pid 2>/dev/null; rm -rf "$work"' EXIT

# The corpus: copies, since the engine writes offset files beside some.
corpus="$work/corpus"
mkdir -p "$corpus"
cp -r "$build/samples/glossary" "$build/samples/books" "$corpus/"
if [ -d "$fixtures" ]; then
    for f in epwing stardict pdic mdict dsl; do cp -r "$fixtures/$f" "$corpus/fixture-$f"; done
fi
find "$corpus" -name '*.dsl' -o -name '*.dsl.dz' | while read -r f; do
    "$build/quillex" dsl index "$f" > /dev/null 2>&1 || true
done

# Words: the glossary's and some of the test dictionaries'.
{ cut -f1 "$here/../samples/glossary.tsv" | grep -v '^#'
  printf '%s\n' able logist amo aqua Japan Africa test color colour ness proof
} > "$work/words"

start() {   # name, engines, serve arguments...
    name=$1; n=$2; shift 2
    "$build/quillex" serve --port 0 --engines "$n" --data "$work/data-$name" "$@" > "$work/$name.out" 2>&1 &
    pid=$!
    port=""
    for i in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20; do
        port=$(sed -n 's/.*127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/$name.out" 2>/dev/null || true)
        [ -n "$port" ] && break
        sleep 1
    done
    [ -n "$port" ] || { echo "viewer_bench: the server did not start: $(cat "$work/$name.out")" >&2; exit 1; }
}
stop() { kill $pid; wait $pid 2>/dev/null || true; pid=""; }
rss() { awk '/^VmRSS/ { print $2 }' "/proc/$pid/status"; }
field() { sed -n "s/.*$1 \([0-9.]*\).*/\1/p"; }

cores=$(nproc)
engines=$((cores < 16 ? cores : 16))
start corpus "$engines" --dicts "$corpus"
echo "corpus: $(sed -n 's/.*serving \([0-9]*\) dictionaries.*(\([0-9]*\) engines).*/\1 dictionaries, \2 engines/p' "$work/corpus.out"), $cores cores"
# Warm-up: every engine opens every dictionary and builds its folded
# indexes on first use; 64 clients reach every engine.
"$build/viewer_bench" "$port" "$work/words" 4000 64 > /dev/null || true
r1=$("$build/viewer_bench" "$port" "$work/words" $((lookups / 4)) 1)
r8=$("$build/viewer_bench" "$port" "$work/words" "$lookups" 8)
r64=$("$build/viewer_bench" "$port" "$work/words" "$lookups" 64)
rssN=$(rss)
stop
echo " 1 client:  $r1"
echo " 8 clients: $r8"
echo "64 clients: $r64"
t1=$(echo "$r1" | sed -n 's/.*: \([0-9]*\) lookups\/s.*/\1/p')
t8=$(echo "$r8" | sed -n 's/.*: \([0-9]*\) lookups\/s.*/\1/p')
p99=$(echo "$r64" | field "p99")
awk -v a="$t8" -v b="$t1" -v p="$p99" 'BEGIN {
    printf "throughput 8 clients / 1 client: %.2fx (target >= 4x: %s)\n", a / b, (a / b >= 4) ? "met" : "NOT met"
    printf "p99 at 64 clients: %.2f ms (target <= 20 ms: %s)\n", p, (p <= 20) ? "met" : "NOT met" }'

start single 1 --dicts "$corpus"
"$build/viewer_bench" "$port" "$work/words" 200 8 > /dev/null || true
"$build/viewer_bench" "$port" "$work/words" "$lookups" 8 > "$work/single.txt" || true
rss1=$(rss)
stop
echo "one engine, 8 clients: $(cat "$work/single.txt")"
awk -v n="$rssN" -v o="$rss1" -v e="$engines" 'BEGIN {
    printf "memory: %d engines %.1f MiB, 1 engine %.1f MiB: %.1f MiB per further engine\n", e, n / 1024, o / 1024, (n - o) / 1024 / ((e > 1) ? e - 1 : 1) }'

if sh "$here/make_gcide_stardict.sh" "$build/bench-data/gcide" 2>/dev/null; then
    cut -f1 /usr/share/dictd/gcide.index | grep -v '^00' | grep -v '[^A-Za-z -]' | awk 'NR % 1777 == 0' | head -100 > "$work/gcide-words"
    start gcide "$engines" --dict "$build/bench-data/gcide/gcide.ifo"
    echo "gcide, 8 clients: $("$build/viewer_bench" "$port" "$work/gcide-words" "$lookups" 8)"
    stop
fi
