#!/bin/sh
# gen_startup_order.sh -- writes cli/startup.order, the functions the quillex
# tool runs in its common one-shot commands (a lookup in one dictionary and
# in a hundred, list, show, --version), for the linker to place together:
# a run then faults in fewer pages of the program. Each function that runs
# is named once (mangled), in the order of the names; the list only places
# code, so a stale one costs speed, never a result. Needs valgrind
# (callgrind) and python3; run it on a Release build after larger changes.
# Usage: gen_startup_order.sh <quillex> <gcide folder (bench-data/gcide)>
set -eu
tool=${1:?usage: gen_startup_order.sh <quillex> <gcide folder>}
src=${2:?usage: gen_startup_order.sh <quillex> <gcide folder>}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/dic" "$work/home"
cp "$src"/gcide.ifo "$src"/gcide.idx "$src"/gcide.dict* "$work/dic/"
python3 "$here/bench/make_many_stardicts.py" "$work/many" 100 > /dev/null
export HOME="$work/home" XDG_CACHE_HOME="$work/cache"
n=0
run() {
    n=$((n + 1))
    "$tool" "$@" > /dev/null 2>&1 || true   # the first run writes the offset and index files
    valgrind --tool=callgrind --demangle=no --callgrind-out-file="$work/cg.$n" "$tool" "$@" > /dev/null 2>&1 || true
}
run --version
run search --dict "$work/dic/gcide.ifo" --method exact apple
run search --dict "$work/dic/gcide.ifo" --method exact Mineralizer
run search --dict "$work/dic/gcide.ifo" --method exact --no-deinflect apple
run search --dict "$work/dic/gcide.ifo" apple
run show --dict "$work/dic/gcide.ifo" apple
run list --dicts "$work/many"
run search --dicts "$work/many" --all --method exact --no-deinflect apple
for f in "$work"/cg.*; do
    callgrind_annotate --threshold=100 "$f" 2>/dev/null | grep '???:' | sed 's/.*???:\([^ ]*\) .*/\1/'
done | grep -v '^0x\|^(below' | sort -u > "$here/cli/startup.order"
wc -l "$here/cli/startup.order"
