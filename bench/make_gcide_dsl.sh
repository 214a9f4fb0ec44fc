#!/bin/sh
# make_gcide_dsl.sh -- turns Debian's dict-gcide (the dictd files
# /usr/share/dictd/gcide.index and gcide.dict.dz) into a DSL source for
# bench/dsl_bench.cpp: one card per index line (about 200,000), the
# headword on its own line and the definition's lines indented by a TAB,
# DSL's special characters escaped and the first line in bold.
# Usage: make_gcide_dsl.sh <output folder>
# Writes <output folder>/gcide.dsl (UTF-8); does nothing when it exists;
# exits 1 when the package is missing.
set -eu
out=${1:?usage: make_gcide_dsl.sh <output folder>}
src=/usr/share/dictd
if [ -f "$out/gcide.dsl" ]; then
    exit 0
fi
if [ ! -f "$src/gcide.index" ] || [ ! -f "$src/gcide.dict.dz" ]; then
    echo "needs the Debian package dict-gcide" >&2
    exit 1
fi
mkdir -p "$out"
python3 - "$src/gcide.index" "$src/gcide.dict.dz" "$out/gcide.dsl.tmp" <<'PY'
import gzip, sys
index_path, dict_path, out_path = sys.argv[1:4]
alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
def b64(s):
    n = 0
    for ch in s:
        n = n * 64 + alphabet.index(ch)
    return n
def escape(s):
    for ch in "\\[]{}@<>~^#":
        s = s.replace(ch, "\\" + ch)
    return s
data = gzip.open(dict_path).read()
with open(out_path, "w", encoding="utf-8", newline="\n") as out:
    out.write('#NAME "GCIDE"\n#INDEX_LANGUAGE "English"\n#CONTENTS_LANGUAGE "English"\n\n')
    for line in open(index_path, encoding="utf-8", errors="replace"):
        parts = line.rstrip("\n").split("\t")
        if len(parts) < 3 or parts[0].startswith("00-database"):
            continue
        word = parts[0].strip()
        if not word:
            continue
        text = data[b64(parts[1]):b64(parts[1]) + b64(parts[2])].decode("utf-8", "replace")
        lines = [l.strip() for l in text.split("\n") if l.strip()]
        if not lines:
            continue
        out.write(escape(word) + "\n")
        out.write("\t[b]" + escape(lines[0]) + "[/b]\n")
        for l in lines[1:]:
            out.write("\t" + escape(l) + "\n")
PY
mv "$out/gcide.dsl.tmp" "$out/gcide.dsl"
