#!/bin/sh
# cli_vs_sdcv.sh -- whole-process exact lookups: `quillex search --dict
# gcide.ifo --method exact WORD` against `sdcv -n -e WORD` on the same 100
# headwords of GCIDE as StarDict (made by make_gcide_stardict.sh), in the
# same run. Each tool first looks every word up once (its offset or cache
# file is written then, and the files are in the page cache), then three
# rounds alternate between the tools; the best round of each counts.
# Prints milliseconds per lookup, the hits each gave, and the ratio.
# Usage: cli_vs_sdcv.sh <quillex> <folder of gcide.ifo>
set -eu
tool=${1:?usage: cli_vs_sdcv.sh <quillex> <gcide folder>}
src=${2:?usage: cli_vs_sdcv.sh <quillex> <gcide folder>}
command -v sdcv > /dev/null || { echo "needs sdcv" >&2; exit 1; }
[ -f "$src/gcide.ifo" ] || { echo "no $src/gcide.ifo (build stardict_bench_data)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/dic" "$work/home"
cp "$src"/gcide.ifo "$src"/gcide.idx "$src"/gcide.dict* "$work/dic/"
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
# Each pass writes every answer to one file; the hits are counted after it.
run_quillex() {
    : > "$work/out.q"
    while IFS= read -r w; do
        "$tool" search --dict "$ifo" --method exact "$w" >> "$work/out.q" 2> /dev/null || true
    done < "$work/words"
    wc -l < "$work/out.q"
}
run_sdcv() {
    : > "$work/out.s"
    while IFS= read -r w; do
        sdcv -n -e --data-dir "$work/dic" "$w" >> "$work/out.s" 2> /dev/null || true
    done < "$work/words"
    # Each article starts with the dictionary's name and the headword, each after "-->".
    echo $(( $(grep -c '^-->' "$work/out.s") / 2 ))
}
# Milliseconds of one pass (the count of words found goes to $2).
timed() {
    t0=$(date +%s%N)
    found=$($1)
    t1=$(date +%s%N)
    echo "$(( (t1 - t0) / 1000000 )) $found"
}
nwords=$(wc -l < "$work/words")
run_quillex > /dev/null
run_sdcv > /dev/null
best_q=999999999 best_s=999999999 found_q=0 found_s=0
for round in 1 2 3; do
    set -- $(timed run_quillex); [ "$1" -lt "$best_q" ] && best_q=$1; found_q=$2
    set -- $(timed run_sdcv); [ "$1" -lt "$best_s" ] && best_s=$1; found_s=$2
done
echo "words: $nwords (GCIDE as StarDict); best of 3 rounds; each lookup a whole process"
awk -v q="$best_q" -v s="$best_s" -v n="$nwords" -v fq="$found_q" -v fs="$found_s" 'BEGIN {
    printf "%-40s %10s %8s\n", "tool", "ms/lookup", "hits";
    printf "%-40s %10.2f %8d\n", "quillex search --method exact", q / n, fq;
    printf "%-40s %10.2f %8d\n", "sdcv -n -e (reference)", s / n, fs;
    printf "quillex is %.2fx faster than sdcv (target: at least 3x): %s\n", s / q, (s >= 3 * q) ? "met" : "NOT met";
}'
