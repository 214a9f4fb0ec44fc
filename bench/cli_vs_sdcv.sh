#!/bin/sh
# cli_vs_sdcv.sh -- whole-process exact lookups: `quillex search --dict
# gcide.ifo --method exact WORD` against `sdcv -n -e WORD` on the same 100
# headwords of GCIDE as StarDict (made by make_gcide_stardict.sh), in the
# same run: one pair of processes per word, the median of the pairs' ratios
# (bench/process_pairs.cpp). Prints milliseconds per lookup, how many
# lookups exited 0 (found), and the ratio.
# Usage: cli_vs_sdcv.sh <quillex> <folder of gcide.ifo> <process_pairs>
set -eu
tool=${1:?usage: cli_vs_sdcv.sh <quillex> <gcide folder> <process_pairs>}
src=${2:?usage: cli_vs_sdcv.sh <quillex> <gcide folder> <process_pairs>}
pairs=${3:?usage: cli_vs_sdcv.sh <quillex> <gcide folder> <process_pairs>}
command -v sdcv > /dev/null || { echo "needs sdcv" >&2; exit 1; }
[ -f "$src/gcide.ifo" ] || { echo "no $src/gcide.ifo (build stardict_bench_data)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/dic" "$work/home" "$work/bin"
cp "$src"/gcide.ifo "$src"/gcide.idx "$src"/gcide.dict* "$work/dic/"
# The tool runs from a copy, as an installed one does (as sdcv is): the file
# the linker has just written starts measurably slower from the page cache
# than a copy of it (its page faults cost more; a quarter of a lookup's
# time on this kind of machine), which says nothing of the tool.
cp "$tool" "$work/bin/quillex"
tool="$work/bin/quillex"
ifo="$work/dic/gcide.ifo"
# 100 headwords spread over the index (UTF-8, one a line).
python3 - "$work/dic/gcide.idx" > "$work/words" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
words, pos = [], 0
while pos < len(data):
    end = data.index(b"\0", pos)
    words.append(data[pos:end])
    pos = end + 9
step = max(1, len(words) // 100)
for w in words[::step][:100]:
    if b"\n" not in w:
        sys.stdout.buffer.write(w + b"\n")
PY
export HOME="$work/home"
# Each tool looks every word up once first (its offset or cache file is
# written then, and the files are in the page cache); then the pairs.
"$pairs" --target 3 --words "$work/words" \
    --label-a "quillex search --method exact" --label-b "sdcv -n -e (reference)" \
    -- "$tool" search --dict "$ifo" --method exact {} \
    -- sdcv -n -e --data-dir "$work/dic" {}
