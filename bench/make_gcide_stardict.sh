#!/bin/sh
# make_gcide_stardict.sh -- converts Debian's dict-gcide (the dictd files
# /usr/share/dictd/gcide.index and gcide.dict.dz) into a StarDict dictionary
# with stardict-tools' dictd2dic, for bench/stardict_bench.cpp.
# Usage: make_gcide_stardict.sh <output folder>
# Writes <output folder>/gcide.{ifo,idx,dict.dz}; does nothing when they
# exist already; exits 1 when the packages are missing.
set -eu
out=${1:?usage: make_gcide_stardict.sh <output folder>}
src=/usr/share/dictd
tool=/usr/lib/stardict-tools/dictd2dic
if [ -f "$out/gcide.ifo" ] && [ -f "$out/gcide.idx" ]; then
    exit 0
fi
if [ ! -f "$src/gcide.index" ] || [ ! -f "$src/gcide.dict.dz" ] || [ ! -x "$tool" ]; then
    echo "needs the Debian packages dict-gcide and stardict-tools" >&2
    exit 1
fi
mkdir -p "$out"
work=$(mktemp -d "$out/convert.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$src/gcide.index" "$work/gcide.index"
gzip -dc "$src/gcide.dict.dz" > "$work/gcide.dict"
# dictd2dic writes dictd_www.freedict.de_<name>.* files into the current folder.
(cd "$work" && "$tool" gcide > /dev/null)
for ext in ifo idx dict.dz dict; do
    for f in "$work"/dictd_*."$ext"; do
        [ -f "$f" ] && mv "$f" "$out/gcide.$ext"
    done
done
# dictd2dic built for 64-bit systems stores each index number as a C long:
# 8 bytes holding the 4 big-endian bytes and then 4 zero bytes. Rewrite such
# an index into the real layout (4 + 4 bytes after each word) and correct
# idxfilesize, so that this and every other StarDict reader can read it.
python3 - "$out/gcide.ifo" "$out/gcide.idx" <<'PY'
import re, sys
ifo_path, idx_path = sys.argv[1], sys.argv[2]
ifo = open(ifo_path, encoding="utf-8").read()
count = int(re.search(r"^wordcount=(\d+)", ifo, re.M).group(1))
data = open(idx_path, "rb").read()
out, pos, n = bytearray(), 0, 0
while pos < len(data):
    end = data.index(b"\0", pos)
    tail = data[end + 1:end + 17]
    if len(tail) < 16 or tail[4:8] != b"\0" * 4 or tail[12:16] != b"\0" * 4:
        sys.exit(0)  # not the long layout: leave the index as it is
    out += data[pos:end + 1] + tail[0:4] + tail[8:12]
    pos, n = end + 17, n + 1
if n != count:
    sys.exit(0)
open(idx_path, "wb").write(out)
ifo = re.sub(r"^idxfilesize=\d+", "idxfilesize=%d" % len(out), ifo, flags=re.M)
open(ifo_path, "w", encoding="utf-8").write(ifo)
PY
[ -f "$out/gcide.ifo" ] && [ -f "$out/gcide.idx" ]
