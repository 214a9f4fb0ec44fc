#!/bin/sh
# viewer_bench.sh -- `quillex serve` under 8 concurrent clients of its API,
# over the sample glossary and over a large StarDict (Debian's dict-gcide
# converted by bench/make_gcide_stardict.sh): exact lookups with their
# entries, requests per second and the 99th percentile latency.
# Usage: viewer_bench.sh BUILD_FOLDER [LOOKUPS]
set -eu
build=${1:?usage: viewer_bench.sh BUILD_FOLDER [LOOKUPS]}
lookups=${2:-4000}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pid=""
trap 'kill $pid 2>/dev/null; rm -rf "$work"' EXIT
run() {   # name, words file, quillex serve arguments...
    name=$1; words=$2; shift 2
    "$build/quillex" serve --port 0 --data "$work/data-$name" "$@" > "$work/$name.out" 2>&1 &
    pid=$!
    for i in 1 2 3 4 5 6 7 8 9 10; do
        port=$(sed -n 's/.*127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/$name.out")
        [ -n "$port" ] && break
        sleep 1
    done
    echo "$name: $("$build/viewer_bench" "$port" "$words" "$lookups" 8)"
    kill $pid; wait $pid 2>/dev/null || true; pid=""
}
cut -f1 "$here/../samples/glossary.tsv" | grep -v '^#' > "$work/glossary-words"
run glossary "$work/glossary-words" --dicts "$build/samples/glossary"
if sh "$here/make_gcide_stardict.sh" "$build/bench-data/gcide" 2>/dev/null; then
    cut -f1 /usr/share/dictd/gcide.index | grep -v '^00' | grep -v '[^A-Za-z -]' | awk 'NR % 1777 == 0' | head -100 > "$work/gcide-words"
    run gcide "$work/gcide-words" --dict "$build/bench-data/gcide/gcide.ifo"
fi
